#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/ScreenArgs.hpp"
#include "game/shell/StageListener.hpp"

namespace durar {

/// The root scene switcher. It owns exactly one screen at a time in its content layer, builds the next one
/// when a screen sends "changePack" (or "removeQuiz") on the shared dispatcher, and remembers which screen
/// the Back key opens next. It never calls into a screen: it only adds it (which starts it) and takes it out.
///
/// Screens register their makers by screen name ("Copyright", "ChooseLanguage", "TitlePage", "SceneUnit",
/// "QuizA", "Education", "MoreApps", "Find", "Category", "ComingSoon"). A destination whose screen has no
/// maker yet logs one line and leaves the current screen in place.
class ZOVa_SceneMain : public StageListenerSP {
 public:
  /// The unit, 1 to 11, that the unit map shows first.
  static inline int Map_PackNum = 1;

  static void registerScreen(const std::string& screenName, ScreenFactory factory);
  static void unregisterAll();
  static bool hasScreen(const std::string& screenName);

  int unitNum = 1;
  int unitPage = 0;
  std::vector<std::string> aryFindPage;
  std::shared_ptr<rt::Container> secondLayerContainer;
  std::shared_ptr<rt::DisplayObject> tempContainer;
  std::string keyboardPrev;
  std::string keybaordPPrev;

  /// Unit number to the find-page index of its first level (index 0 unused).
  static constexpr int UNIT_FIRST_PAGE[11] = {0, 1, 2, 3, 4, 7, 9, 10, 12, 13, 15};
  /// Unit number to its category frame label (index 0 unused).
  static inline const std::string CATEGORY_LETTER[10] = {"", "A", "B", "C", "D", "E", "F", "G", "H", "I"};

  std::string className() const override { return "ZOVa_SceneMain"; }

 protected:
  void initial() override;

 private:
  /// What building a screen key takes: the maker's name and its arguments, or nothing for an unknown key.
  std::optional<std::pair<std::string, ScreenArgs>> plan(const std::string& key) const;
  /// Builds the screen for a key; false (and the current screen stays) when it cannot be built.
  bool createContent(const std::string& key);
  void changePack(rt::Event& event);
  void removeQuiz(rt::Event& event);
  void changeUnitNum();
  static int unitOfPage(const std::string& entry);
  /// Takes the current screen out; it stays alive until the navigation that removed it has returned.
  void removeCurrent();

  rt::Connection changePackListener_, removeQuizListener_;
};

}  // namespace durar
