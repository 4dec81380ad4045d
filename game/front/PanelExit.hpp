#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The panel that asks whether to leave the app, opened over the title page (Android only). Yes ends the
/// app at once; No closes the panel through the title page's removeTopContainer().
class PanelExit : public rt::Clip {
 public:
  static constexpr double YES_X = 300, NO_X = 450, BUTTONS_Y = 500;
  /// Width of each answer's hit area, face and word.
  static constexpr double HIT_WIDTH = 124;

  /// Builds the panel from the art library's "PanelExit", in the current language.
  PanelExit();

  std::shared_ptr<rt::Clip> areYouSureExit_mc;
  /// "btnYes" (a ButtonOpen) and "btnNo" (a ButtonClose), each with its word hanging under it.
  std::shared_ptr<rt::SimpleButton> exitYes_btn, exitNo_btn;

  std::string className() const override { return "PanelExit"; }

 private:
  std::shared_ptr<rt::SimpleButton> addAnswer(const std::string& buttonClass, const std::string& wordClass,
                                              const std::string& buttonName, double buttonX);
  void clickHandler(const std::string& buttonName);

  rt::Connections clicks_;
};

}  // namespace durar
