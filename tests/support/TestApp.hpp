#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/app/App.hpp"

namespace rt::test {

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

/// A headless app on a virtual clock with its own data folder and the built assets, for one test.
class TestApp : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Runs `frames` frames of virtual time.
  void frames(int frames);
  /// Runs virtual time for at least `ms` milliseconds, in whole frames.
  void waitMs(double ms);

  rt::Options options;  // adjust in a derived SetUp before calling TestApp::SetUp
  std::unique_ptr<TempDir> dataDir;
  std::unique_ptr<rt::App> app;
};

/// A house-ads list address on a closed port of this machine: tests never reach beyond it.
inline constexpr const char* kNoAds = "http://127.0.0.1:1/zovAD.xml";

/// The folder of the built assets and of the source tree.
std::string assetDir();
std::string sourceDir();

}  // namespace rt::test
