#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/library/SymbolSpec.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// Whether two button states would draw the same: the same symbol or picture in the same pose.
bool looksTheSame(const rt::DisplayObject& a, const rt::DisplayObject& b) {
  if (a.symbolName != b.symbolName || a.x != b.x || a.y != b.y || a.scaleX != b.scaleX || a.scaleY != b.scaleY ||
      a.alpha != b.alpha)
    return false;
  auto* pa = dynamic_cast<const rt::Bitmap*>(&a);
  auto* pb = dynamic_cast<const rt::Bitmap*>(&b);
  if (pa && pb) return pa->bitmapData() == pb->bitmapData();
  return pa == pb;
}

class ButtonArt : public rt::test::TestApp {};

TEST_F(ButtonArt, EveryButtonThatTakesTapsHasItsOwnPressedState) {
  // The dimmed languages of the chooser are never pressed: they take no taps.
  const std::set<std::string> inert{"ChooserSmallButtonEs", "ChooserSmallButtonRu", "ChooserSmallButtonFr",
                                    "ChooserSmallButtonPtBr", "ChooserSmallButtonNl"};
  auto& library = app->service<rt::Library>();
  int buttons = 0;
  for (const std::string& name : library.classNames()) {
    const rt::SymbolSpec* spec = library.find(name);
    if (!spec || spec->kind != rt::SymbolSpec::Kind::Button || inert.count(name)) continue;
    SCOPED_TRACE(name);
    ++buttons;
    auto button = library.createButton(name);
    ASSERT_NE(button->downState(), nullptr) << "a pressed button shows a down state";
    ASSERT_NE(button->upState(), nullptr);
    EXPECT_FALSE(looksTheSame(*button->downState(), *button->upState())) << "the down state looks pressed";
  }
  EXPECT_GT(buttons, 0) << "the library's buttons were found";
}

}  // namespace
}  // namespace durar
