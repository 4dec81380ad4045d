// Zoom without a pinch and the glide, played by the real game at the three views by the script
// tests/e2e/find-gestures.txt: a double tap, a wheel notch, a fling and a double tap at full zoom.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Executable.hpp"

namespace {

using nlohmann::json;

struct View {
  const char* name;
  const char* options;
};

void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

/// The picture view as a dump shows it: its origin and scale in scene coordinates, and its photograph's
/// box on the stage.
struct Picture {
  double x = 0, y = 0, scale = 0, left = 0, top = 0;
  /// The photograph's own pixel under a stage point.
  double pixelX(double stageX) const { return (stageX - left) / scale; }
  double pixelY(double stageY) const { return (stageY - top) / scale; }
};

class FindGesturesE2E : public rt::test::Executable, public ::testing::WithParamInterface<View> {
 protected:
  Picture picture(const std::string& dumpName) {
    const json d = rt::test::readJson(path(dumpName));
    const json* view = rt::test::findNamed(d["stage"], "imageContainer");
    const json* photo = view ? rt::test::findNamed(*view, "bp") : nullptr;
    if (!photo) {
      ADD_FAILURE() << "no picture in " << dumpName;
      return {};
    }
    return {(*view)["x"], (*view)["y"], (*view)["scaleX"], (*photo)["bounds"]["x"], (*photo)["bounds"]["y"]};
  }
};

TEST_P(FindGesturesE2E, DoubleTapWheelAndFling) {
  const std::string script = rt::test::sourceDir() + "/tests/e2e/find-gestures.txt";
  Result r = durar("--headless --script " + quote(script) + " --data-dir data " + GetParam().options);
  ASSERT_EQ(r.status, 0) << r.err;

  const Picture start = picture("gestures_start.json");
  EXPECT_DOUBLE_EQ(start.scale, 0.85);
  EXPECT_EQ(start.x, 384);
  EXPECT_EQ(start.y, 376);

  // The double tap at (640, 384): one step of 1.5, the photograph's pixel under the finger the same.
  const Picture doubled = picture("gestures_double.json");
  EXPECT_NEAR(doubled.scale, 0.85 * 1.5, 1e-9);
  EXPECT_NEAR(doubled.pixelX(640), start.pixelX(640), 1e-6);
  EXPECT_NEAR(doubled.pixelY(384), start.pixelY(384), 1e-6);

  // The wheel notch at (900, 250), about that point.
  const Picture wheeled = picture("gestures_wheel.json");
  EXPECT_NEAR(wheeled.scale, doubled.scale * 1.25, 1e-9);
  EXPECT_NEAR(wheeled.pixelX(900), doubled.pixelX(900), 1e-6);
  EXPECT_NEAR(wheeled.pixelY(250), doubled.pixelY(250), 1e-6);

  // The fling of (+140, +70) over 100 ms: 150 ms later the picture has gone on past the finger's travel,
  // and it stops inside its bounds, where it still covers the screen area.
  const Picture gliding = picture("gestures_gliding.json"), glided = picture("gestures_glided.json");
  EXPECT_GT(gliding.x - wheeled.x, 140 + 50);
  EXPECT_GT(gliding.y - wheeled.y, 70 + 25);
  EXPECT_GT(glided.x, gliding.x);
  EXPECT_GT(glided.y, gliding.y);
  const double w = std::trunc(1280 * glided.scale), h = std::trunc(874 * glided.scale);
  EXPECT_GE(glided.x, 1024 - w / 2 - 1e-6);
  EXPECT_LE(glided.x, w / 2 - 256 + 1e-6);
  EXPECT_GE(glided.y, 752 - h / 2 - 1e-6);
  EXPECT_LE(glided.y, h / 2 + 1e-6);

  // Full zoom, and a double tap there back to the start view.
  EXPECT_NEAR(picture("gestures_full.json").scale, 1.95, 1e-9);
  const Picture back = picture("gestures_back.json");
  EXPECT_NEAR(back.scale, 0.85, 1e-9);
  EXPECT_NEAR(back.x, 384, 1e-9);
  EXPECT_NEAR(back.y, 376, 1e-9);

  const json end = rt::test::readJson(path("gestures_back.json"));
  for (const json& e : end["analytics"]) EXPECT_NE(e.value("event", ""), "FindPagePass") << "nothing was found";
  for (const json& e : end["sound"]["log"])
    EXPECT_NE(e.value("path", "").rfind("sound/common/Effect_Snore", 0), 0u) << "no wrong taps piled up";
}

INSTANTIATE_TEST_SUITE_P(Views, FindGesturesE2E,
                         ::testing::Values(View{"android", ""}, View{"ios1136", "--os iOS --screen-height 1136"},
                                           View{"ios1536", "--os iOS --screen-height 1536"}),
                         [](const ::testing::TestParamInfo<View>& run) { return std::string(run.param.name); });

}  // namespace
