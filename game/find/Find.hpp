#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/find/Find_Content.hpp"
#include "game/find/Find_Inf_AF.hpp"
#include "game/shell/StageListener.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"

namespace durar {

/// One visit to a hidden-object level, as the switcher holds it: it keeps the level's record and, once on
/// the stage, runs the level controller with it.
class Find : public StageListenerMC {
 public:
  explicit Find(std::shared_ptr<Find_Inf_AF> record);

  /// Leaves with a navigation key: the switcher builds the next screen first; only then the controller
  /// tears down and is dropped and the key is sent. A refused key changes nothing (false). When the switcher
  /// keeps this screen after all, a fresh visit of the same level starts.
  bool backtoMenu(const std::string& key, const std::function<void()>& tearDown = {});

  std::shared_ptr<Find_Inf_AF> findInf;
  std::shared_ptr<Find_Content> content;

  std::string className() const override { return "Find"; }

 protected:
  void initial() override;

 private:
  void startVisit();
  std::string levelKey_;
};

}  // namespace durar
