#pragma once
#include <memory>
#include <string>

#include "game/shell/StageListener.hpp"

namespace durar {

/// The opening clip, made from the art library's "Copyright" symbol. Once on the stage and playing, it stops
/// when frame 60 shows and sends "changePack" with "ChooseLanguage" on the shared dispatcher, once.
class Copyright : public StageListenerMC {
 public:
  /// The frame that hands over to the language chooser.
  static constexpr int HANDOFF_FRAME = 60;

  /// A new opening clip from the App's art library, stopped on frame 1.
  static std::shared_ptr<Copyright> create();

  std::string className() const override { return "Copyright"; }

 protected:
  void initial() override;

 private:
  void handOff();
};

}  // namespace durar
