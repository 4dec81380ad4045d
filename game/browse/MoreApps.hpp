#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

class BitmapScroller;

/// The list of the maker's three other apps, Glenmoor, Pirrup and Wendal, scrolled with the finger. On Android
/// a tap on an app's button asks the grown-ups' question, then logs the tap and opens the app's store page; on
/// iOS the buttons do nothing. Its close button leads back to the title page.
class MoreApps : public StageListenerMC {
 public:
  static constexpr double LIST_X = -72;
  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;
  /// In the narrow layout the background's sun stands where the close button would be: the button goes below
  /// the sun, and the list with its window moves left so that the button stands clear of it.
  static constexpr double CLOSE_Y_NARROW = 196, LIST_X_NARROW = -140;
  /// Where the list and its window start in the layout in force.
  static double listX();

  /// One row of the list: its button, the build setting with its store link, the logged "Url".
  struct App {
    const char* button;
    const char* linkSetting;
    const char* analytics;
  };
  static constexpr std::array<App, 3> APPS = {{{"app1_btn", "glenmoorLink", "Android_Glenmoor"},
                                               {"app2_btn", "pirrupLink", "Android_Pirrup"},
                                               {"app3_btn", "wendalLink", "Android_Wendal"}}};

  /// Made from the art library's "MoreApps".
  static std::shared_ptr<MoreApps> create();
  MoreApps();
  ~MoreApps() override;

  std::shared_ptr<rt::Clip> editable_mc;
  std::shared_ptr<rt::SimpleButton> btnClose;
  std::shared_ptr<BitmapScroller> scroller;
  std::array<std::shared_ptr<rt::SimpleButton>, 3> appButtons;

  std::string className() const override { return "MoreApps"; }

 protected:
  void initial() override;

 private:
  void startScroller();
  void listen();
  void linkToAppStore(const App& app);
  void backtoMenu();

  rt::Connections clicks_;
};

}  // namespace durar
