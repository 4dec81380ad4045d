#pragma once
#include <memory>
#include <string>

#include "game/browse/Category_BitmapScroller.hpp"
#include "game/shell/StageListener.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"
#include "runtime/events/Event.hpp"

namespace durar {

/// The gallery of one species category ("A" to "I", units 1 to 9 of the map): the creatures of its group
/// with their names and facts in the player's language, scrolled by dragging anywhere. A close button leads
/// back to the map ("Menu"), and a banner offers the full edition: on Android a tap on it asks the grown-ups'
/// question and opens the full edition's store page; on iOS it only moves. Taps on the banner and the close
/// button are presses and releases close together: a swipe that starts on either only scrolls.
class Category : public StageListenerMC {
 public:
  /// What the build configures: the full edition's store page ("fullEditionLink") and whether it waits for
  /// the grown-ups' question ("parentGate").
  struct Settings {
    std::string fullEditionLink;
    bool parentGate = true;
    static Settings ofBuild();
  };

  static constexpr int DIS_Y = 65;
  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;
  /// Where a tap moves the banner.
  static constexpr double BANNER_Y_ANDROID = 667, BANNER_Y_IOS = 683;
  /// A press on the banner or the close button that travels this far is a swipe, not a tap.
  static constexpr double TAP_SLOP = 80;

  /// The screen of a category letter, built from the art library's "Category" with the build's settings.
  static std::shared_ptr<Category> create(const std::string& letter);
  static std::shared_ptr<Category> create(const std::string& letter, Settings settings);

  /// Use create(); public for the library's createAs.
  Category(std::string letter, Settings settings);
  ~Category() override;

  /// The gallery: one frame per category letter, its words in the frame's txt_mc, one frame per language.
  std::shared_ptr<rt::Clip> editable_mc;
  /// The banner for the full edition, on top of everything, one frame per language.
  std::shared_ptr<rt::Clip> banner_mc;
  /// The category letter, "A" to "I".
  std::string frameLabel;
  /// The close button "close_btn", back to the map.
  std::shared_ptr<rt::SimpleButton> btnClose;
  /// Scrolls the gallery; gone once the screen leaves.
  std::shared_ptr<Category_BitmapScroller> scroller;
  /// The background picture and the bitmap that shows it, under everything.
  std::shared_ptr<rt::BitmapData> bgBd;
  std::shared_ptr<rt::Bitmap> bg;

  std::string className() const override { return "Category"; }

 protected:
  void initial() override;

 private:
  void makeScroller();
  void listen();
  void pressed(rt::Event& event);
  /// Whether the click that ends the current press is a tap: the pointer never went TAP_SLOP from the press.
  bool tapped(rt::Event& click) const;
  void bannerHandler(rt::Event& click);
  void backtoMenu(rt::Event& click);
  void removeScroller();

  Settings settings_;
  double galleryY_ = DIS_Y;
  rt::Point pressAt_{};
  double farthest_ = 0;
  bool pressing_ = false;
  rt::Connection press_, moves_, release_, closeClick_, bannerClick_, removed_;
};

}  // namespace durar
