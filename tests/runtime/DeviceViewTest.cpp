#include <gtest/gtest.h>

#include "runtime/app/DeviceView.hpp"

namespace {

TEST(DeviceView, EachDeviceShowsItsPartOfTheStage) {
  struct Case {
    const char* os;
    int screenHeight;
    rt::Rect view;
  } cases[] = {
      {"iOS", 1136, {-128, 0, 1280, 768}},  // iPhone 5: wide, reaching left of the stage
      {"iOS", 1024, {0, 0, 1024, 768}},     // iPad: narrow
      {"iOS", 0, {0, 0, 1024, 768}},        // no height told: not a 1136 screen
      {"iOS", 1334, {0, 0, 1024, 768}},
      {"Android", 1136, {0, 0, 1280, 768}},
      {"Android", 0, {0, 0, 1280, 768}},
      {"", 1136, {0, 0, 1280, 768}},
      {"ios", 1136, {0, 0, 1280, 768}},  // the option parser writes names as "iOS"; anything else is not iOS
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.screenHeight));
    EXPECT_EQ(rt::deviceView(c.os, c.screenHeight), c.view);
  }
}

}  // namespace
