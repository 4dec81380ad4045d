#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The product information, opened over the title page: the app's name and version, a line about its
/// makers, links to the maker's web page and to a credited person's page (opened on Android only; both
/// logged; opened behind the grown-ups' question), a close button, and three flowers that are code buttons.
/// Tapped in the order of the panel's code, they show a line of system information and ask the grown-ups'
/// question, whose right answer clears the game's stored progress; any other order empties the line. Each
/// flower counts once while the panel is open.
class ProductInfo : public rt::Clip {
 public:
  /// What the build configures: the code (the build setting "clearCode"), the two addresses ("webLink",
  /// "creditLink") and whether links and the clearing wait for the grown-ups' question ("parentGate").
  struct Settings {
    std::string code, webLink, creditLink;
    bool parentGate = true;
    static Settings ofBuild();
  };

  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;

  /// Builds the panel from the art library's "ProductInfo" with the build's settings.
  ProductInfo();
  explicit ProductInfo(Settings settings);

  /// "{  Name:DURAR |  Ver:1.0.3 |  OS:Android |  L:en |    }" from AppData.
  static std::string systemLine();
  /// Whether a code can be tapped at all: the digits 1, 2 and 3, each once.
  static bool validCode(const std::string& code);

  std::shared_ptr<rt::SimpleButton> taloLink_btn, olenLink_btn, btnClose;
  std::shared_ptr<rt::SimpleButton> info_Dp1, info_Dp2, info_Dp3;
  std::shared_ptr<rt::TextField> info_Dp;
  /// The digits tapped so far.
  std::string info_PD;

  std::string className() const override { return "ProductInfo"; }

 private:
  void linkClicked(const std::string& analyticsName, const std::string& url);
  void codeClicked(int index);
  void close();

  Settings settings_;
  rt::Connections clicks_;
  rt::Connection codeClicks_[3];
};

}  // namespace durar
