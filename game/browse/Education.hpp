#pragma once
#include <memory>
#include <string>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

class BitmapScroller;

/// The lessons page: a long strip of lessons about the garden's creatures in the player's language, scrolled
/// with the finger in a window under a title that stays put. Its close button leads back to the title page.
class Education : public StageListenerMC {
 public:
  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;

  /// Made from the art library's "Education" over the given background picture.
  static std::shared_ptr<Education> create(std::shared_ptr<rt::BitmapData> background);
  /// Use create(); public for the library's createAs.
  explicit Education(std::shared_ptr<rt::BitmapData> background);
  ~Education() override;

  std::shared_ptr<rt::Clip> title_mc;
  std::shared_ptr<rt::Clip> editable_mc;
  std::shared_ptr<rt::SimpleButton> btnClose;
  std::shared_ptr<BitmapScroller> scroller;
  std::shared_ptr<rt::BitmapData> bgBd;
  std::shared_ptr<rt::Bitmap> bg;

  std::string className() const override { return "Education"; }

 protected:
  void initial() override;

 private:
  void startScroller();
  void backtoMenu();

  rt::Connection closeClick_;
};

}  // namespace durar
