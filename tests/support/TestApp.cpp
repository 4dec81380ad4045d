#include "tests/support/TestApp.hpp"

#include <cmath>
#include <random>

namespace rt::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("durar-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string assetDir() { return DURAR_TEST_ASSET_DIR; }
std::string sourceDir() { return DURAR_SOURCE_DIR; }

void TestApp::SetUp() {
  dataDir = std::make_unique<TempDir>();
  options.headless = true;
  if (options.dataDir.empty()) options.dataDir = dataDir->str();
  if (options.assetDir.empty()) options.assetDir = assetDir();
  if (options.adsUrl.empty()) options.adsUrl = kNoAds;
  app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
}

void TestApp::TearDown() {
  app.reset();
  dataDir.reset();
}

void TestApp::frames(int n) {
  for (int i = 0; i < n; ++i) app->step();
}

void TestApp::waitMs(double ms) { frames(static_cast<int>(std::ceil(ms / rt::Clock::FRAME_MS - 1e-9))); }

}  // namespace rt::test
