#pragma once
#include <cstdint>
#include <functional>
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
/// "QuizA", "Education", "MoreApps", "Find", "Category", "ComingSoon", "StickerBook"). The next screen is built before
/// anything else happens: a destination that leads nowhere, has no maker, or whose maker returns nothing or
/// throws logs one line and changes nothing (the current screen stays, nothing is logged or moved).
class ZOVa_SceneMain : public StageListenerSP {
 public:
  /// The unit, 1 to 11, that the unit map shows first.
  static inline int Map_PackNum = 1;

  static void registerScreen(const std::string& screenName, ScreenFactory factory);
  /// Forgets one screen's maker: keys that lead to it are refused from now on.
  static void unregisterScreen(const std::string& screenName);
  /// While the screen is shown, the art library decodes the pictures of these symbols in idle time, so that
  /// the screen it most likely leads to opens without decoding. A screen without them decodes nothing ahead;
  /// the pictures of the screen left go as it goes. `sounds` (paths) are decoded ahead the same way.
  static void preloadFrom(const std::string& screenName, std::vector<std::string> classNames,
                          std::vector<std::string> sounds = {});
  /// Forgets every maker and every preload.
  static void unregisterAll();
  static bool hasScreen(const std::string& screenName);

  /// Whether "changePack" with this key would lead to a screen now: the key routes to a screen key whose
  /// maker is registered. Nothing is built or changed.
  bool canChange(const std::string& key) const;

  /// What became of a screen's request to leave.
  enum class Leave { Gone, Refused, Stayed };
  /// How a screen leaves. The switcher holding it builds the screen for `key` first; when it cannot, nothing
  /// else happens (Refused). Otherwise `tearDown` runs and "changePack" `key` is sent: Gone when the screen
  /// was taken away, Stayed when it is still the current screen and must make itself interactive again. A
  /// screen that no switcher holds just tears down and sends (Gone).
  static Leave leave(rt::DisplayObject& screen, const std::string& key, const std::function<void()>& tearDown);
  /// The switcher whose current screen `screen` is, or null.
  static ZOVa_SceneMain* holding(const rt::DisplayObject& screen);

  int unitNum = 1;
  int unitPage = 0;
  std::vector<std::string> aryFindPage;
  std::shared_ptr<rt::Container> secondLayerContainer;
  std::shared_ptr<rt::DisplayObject> tempContainer;
  std::string keyboardPrev;
  std::string keybaordPPrev;

  /// Unit number to its category frame label (index 0 unused).
  static inline const std::string CATEGORY_LETTER[10] = {"", "A", "B", "C", "D", "E", "F", "G", "H", "I"};

  std::string className() const override { return "ZOVa_SceneMain"; }

 protected:
  void initial() override;

 private:
  /// Where a "changePack" key leads from here: the screen key and the state that go with it.
  struct Route {
    std::string next;
    int page = 0, unit = 1;
    std::string prevAfter;
    bool walks = false;    // "Next", "Prev", "Again": the unit follows the page
    bool backKey = false;  // "Keyboard": also remembered as the last Back key's screen
  };
  /// The route of a key, or nothing when it leads nowhere. Changes nothing.
  std::optional<Route> route(const std::string& data) const;
  /// What building a screen key takes: the maker's name and its arguments, or nothing for an unknown key.
  std::optional<std::pair<std::string, ScreenArgs>> plan(const std::string& key) const;
  /// Calls the maker of a screen key; null, with one line logged, when it cannot be built.
  std::shared_ptr<rt::DisplayObject> build(const std::string& key) const;
  /// Builds ahead the screen that "changePack" `data` is about to ask for; false when it cannot be built.
  bool prepare(const std::string& data);
  /// Builds the screen for a key, and only then drops the current one and does what goes with the key;
  /// false (and nothing changed) when it cannot be built.
  bool createContent(const std::string& key);
  void changePack(rt::Event& event);
  void removeQuiz(rt::Event& event);
  void changeUnitNum();
  /// Takes the current screen out; it stays alive until the navigation that removed it has returned.
  void removeCurrent();

  rt::Connection changePackListener_, removeQuizListener_;
  /// A screen built by leave() for the dispatch it is about to make.
  struct Prepared {
    std::string key;
    std::shared_ptr<rt::DisplayObject> screen;
    std::uint64_t pictures = 0;  // the art library's number of the screen, whose pictures it asked for
  } prepared_;
  /// The art library's number of the screen build() made last.
  mutable std::uint64_t builtPictures_ = 0;
};

}  // namespace durar
