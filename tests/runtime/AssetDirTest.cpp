#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/AssetDir.hpp"
#include "tests/support/TestApp.hpp"

namespace {

namespace fs = std::filesystem;

struct Layout {
  const char* label;
  std::vector<const char*> folders;  // made under PREFIX
  const char* expected;              // relative to PREFIX
};

class AssetDirLayouts : public ::testing::TestWithParam<Layout> {};

// The program is PREFIX/bin/durar in every case.
TEST_P(AssetDirLayouts, FindsTheAssetsFromTheProgramsFolder) {
  rt::test::TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  for (const char* f : GetParam().folders) fs::create_directories(prefix.path() / f);
  const fs::path found = fs::path(rt::AssetDir::find((prefix.path() / "bin").string() + "/")).lexically_normal();
  EXPECT_EQ(found, (prefix.path() / GetParam().expected).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    AssetDir, AssetDirLayouts,
    ::testing::Values(Layout{"BuildTree", {"bin/assets/library"}, "bin/assets"},
                      Layout{"Installed", {"share/durar/library", "share/durar/art"}, "share/durar"},
                      // A build tree that happens to sit in a prefix keeps its own assets.
                      Layout{"BothPreferTheBuildTree", {"bin/assets/library", "share/durar/library"}, "bin/assets"},
                      // Another program's share/durar, or a half-removed install, is not taken for ours.
                      Layout{"InstalledWithoutLibrary", {"share/durar/art"}, "bin/assets"},
                      Layout{"Neither", {}, "bin/assets"}),
    [](const auto& layout) { return std::string(layout.param.label); });

TEST(AssetDir, TakesAFolderWithoutTrailingSlash) {
  rt::test::TempDir prefix;
  fs::create_directories(prefix.path() / "share/durar/library");
  fs::create_directories(prefix.path() / "bin");
  EXPECT_EQ(fs::path(rt::AssetDir::find((prefix.path() / "bin").string())).lexically_normal(),
            (prefix.path() / "share/durar").lexically_normal());
}

}  // namespace
