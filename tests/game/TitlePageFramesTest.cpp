// The animated title page drawn frame by frame over its kept frame, only where it changed, against whole
// frames of the same moments.
#include <string>

#include <gtest/gtest.h>

#include "game/front/ZOVa_TitlePage.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/HeadlessRenderer.hpp"
#include "tests/game/GameTestApp.hpp"

namespace durar {
namespace {

class TitlePageFrames : public test::GameTestApp {};

TEST_F(TitlePageFrames, ChangedPartsAloneGiveTheWholeFramesPixels) {
  auto page = ZOVa_TitlePage::create();
  page->x = 256;  // where the scene switcher puts screens
  app->stage().addChild(page);
  rt::Stage& stage = app->stage();
  rt::HeadlessRenderer kept(stage.stageWidth(), stage.stageHeight()), whole(stage.stageWidth(), stage.stageHeight());
  int partial = 0, differing = 0;
  // The entrance, then the creatures' idle loops.
  for (int n = 0; n < 150; ++n) {
    frames(1);
    if (n % 2 && n < 120) continue;  // every other frame of the entrance is enough
    SCOPED_TRACE("frame " + std::to_string(n));
    kept.renderChanged(stage);
    whole.renderStage(stage);
    auto a = kept.snapshot(), b = whole.snapshot();
    for (int y = 0; y < a->pixelHeight() && !differing; ++y)
      for (int x = 0; x < a->pixelWidth(); ++x)
        if (a->pixel(x, y) != b->pixel(x, y)) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << a->pixel(x, y) << ", whole "
                        << b->pixel(x, y);
          ++differing;
          break;
        }
    if (differing) return;
    partial += !kept.keptFrame().lastWasWhole();
  }
  EXPECT_GT(partial, 20) << "once it has come in, the page redraws only what moves";
}

}  // namespace
}  // namespace durar
