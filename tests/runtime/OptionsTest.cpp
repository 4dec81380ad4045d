#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Options.hpp"

namespace {

using Args = std::vector<std::string>;

struct GoodCase {
  const char* label;
  Args args;
  std::function<void(const rt::Options&)> check;
};

class OptionsGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(OptionsGood, Parses) {
  rt::ParsedOptions parsed = rt::parseOptions(GetParam().args);
  ASSERT_FALSE(parsed.error) << *parsed.error;
  GetParam().check(parsed.options);
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsGood,
    ::testing::Values(
        GoodCase{"Defaults", {},
                 [](const rt::Options& o) {
                   EXPECT_FALSE(o.headless);
                   EXPECT_EQ(o.windowWidth, 1280);
                   EXPECT_EQ(o.windowHeight, 768);
                   EXPECT_EQ(o.seed, 1u);
                   EXPECT_FALSE(o.seedGiven);
                   EXPECT_TRUE(o.os.empty());
                 }},
        GoodCase{"WindowSeparateValue", {"--window", "800x600"},
                 [](const rt::Options& o) {
                   EXPECT_EQ(o.windowWidth, 800);
                   EXPECT_EQ(o.windowHeight, 600);
                 }},
        GoodCase{"WindowInlineCapitalX", {"--window=1024X640"},
                 [](const rt::Options& o) {
                   EXPECT_EQ(o.windowWidth, 1024);
                   EXPECT_EQ(o.windowHeight, 640);
                 }},
        GoodCase{"Fullscreen", {"--fullscreen"}, [](const rt::Options& o) { EXPECT_TRUE(o.fullscreen); }},
        GoodCase{"Folders", {"--data-dir", "/tmp/d", "--assets=/tmp/a b"},
                 [](const rt::Options& o) {
                   EXPECT_EQ(o.dataDir, "/tmp/d");
                   EXPECT_EQ(o.assetDir, "/tmp/a b");
                 }},
        GoodCase{"ScriptBeforeHeadless", {"--script=run.txt", "--headless"},
                 [](const rt::Options& o) {
                   EXPECT_TRUE(o.headless);
                   EXPECT_EQ(o.script, "run.txt");
                 }},
        GoodCase{"SeedLargest", {"--seed", "18446744073709551615"},
                 [](const rt::Options& o) {
                   EXPECT_EQ(o.seed, std::numeric_limits<std::uint64_t>::max());
                   EXPECT_TRUE(o.seedGiven);
                 }},
        GoodCase{"SeedZero", {"--seed=0"},
                 [](const rt::Options& o) {
                   EXPECT_EQ(o.seed, 0u);
                   EXPECT_TRUE(o.seedGiven);
                 }},
        GoodCase{"OsAnyCaseNormalised", {"--os", "ios"}, [](const rt::Options& o) { EXPECT_EQ(o.os, "iOS"); }},
        GoodCase{"OsAndroid", {"--os=ANDROID"}, [](const rt::Options& o) { EXPECT_EQ(o.os, "Android"); }},
        GoodCase{"ScreenHeight", {"--screen-height", "1080"},
                 [](const rt::Options& o) { EXPECT_EQ(o.screenHeight, 1080); }},
        GoodCase{"AdsUrl", {"--ads-url", "https://ads.example/list.xml?x=1"},
                 [](const rt::Options& o) { EXPECT_EQ(o.adsUrl, "https://ads.example/list.xml?x=1"); }},
        GoodCase{"LangLastWins", {"--lang", "en", "--lang=sc"}, [](const rt::Options& o) { EXPECT_EQ(o.lang, "sc"); }},
        GoodCase{"Renderer", {"--renderer", "software"},
                 [](const rt::Options& o) { EXPECT_EQ(o.renderer, "software"); }},
        GoodCase{"HelpShort", {"-h"}, [](const rt::Options& o) { EXPECT_TRUE(o.showHelp); }},
        GoodCase{"HelpAndVersion", {"--help", "--version"},
                 [](const rt::Options& o) {
                   EXPECT_TRUE(o.showHelp);
                   EXPECT_TRUE(o.showVersion);
                 }}),
    [](const auto& test) { return std::string(test.param.label); });

struct BadCase {
  const char* label;
  Args args;
  const char* message;  // a part of the error
};

class OptionsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(OptionsBad, GivesAClearError) {
  rt::ParsedOptions parsed = rt::parseOptions(GetParam().args);
  ASSERT_TRUE(parsed.error) << "accepted a bad command line";
  EXPECT_NE(parsed.error->find(GetParam().message), std::string::npos) << *parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsBad,
    ::testing::Values(
        BadCase{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
        BadCase{"UnknownInline", {"--bogus=1"}, "unknown option '--bogus'"},
        BadCase{"StrayWord", {"--headless", "stray"}, "unexpected argument 'stray'"},
        BadCase{"WindowMissing", {"--window"}, "--window needs a value"},
        BadCase{"WindowNoX", {"--window", "800"}, "WxH"},
        BadCase{"WindowZero", {"--window", "0x600"}, "--window: '0' is not"},
        BadCase{"WindowNegative", {"--window=800x-600"}, "'-600' is not"},
        BadCase{"WindowThreeParts", {"--window", "800x600x2"}, "'600x2' is not"},
        BadCase{"WindowTooWide", {"--window", "99999x600"}, "from 1 to"},
        BadCase{"SeedWord", {"--seed", "abc"}, "--seed: 'abc' is not"},
        BadCase{"SeedNegative", {"--seed=-1"}, "--seed: '-1' is not"},
        BadCase{"SeedFraction", {"--seed", "1.5"}, "'1.5' is not"},
        BadCase{"SeedOverflow", {"--seed", "18446744073709551616"}, "is not a whole number"},
        BadCase{"ScreenHeightZero", {"--screen-height", "0"}, "--screen-height: '0' is not"},
        BadCase{"ScreenHeightWord", {"--screen-height=tall"}, "'tall' is not"},
        BadCase{"OsUnknown", {"--os", "Windows"}, "not one of Android, iOS"},
        BadCase{"LangUnknown", {"--lang", "fr"}, "not one of en, tc, sc"},
        BadCase{"RendererUnknown", {"--renderer=opengl"}, "not one of software, auto"},
        BadCase{"AdsUrlScheme", {"--ads-url", "ftp://x/list.xml"}, "not an http:// or https:// address"},
        BadCase{"AdsUrlBare", {"--ads-url", "http://"}, "not an http"},
        BadCase{"FlagWithValue", {"--fullscreen=yes"}, "--fullscreen takes no value"},
        BadCase{"ValueIsNextOption", {"--data-dir", "--headless"}, "--data-dir needs a value"},
        BadCase{"EmptyInlineValue", {"--data-dir="}, "--data-dir needs a value"},
        BadCase{"ScriptWithoutHeadless", {"--script", "run.txt"}, "--script runs only with --headless"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(Options, UsageNamesEveryOption) {
  std::string usage = rt::usageText();
  for (const char* name : {"--window", "--fullscreen", "--data-dir", "--assets", "--headless", "--script", "--seed",
                           "--os", "--screen-height", "--ads-url", "--lang", "--renderer", "--help", "--version"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

struct MaskCase {
  const char* secret;
  const char* shown;
};

class BuildInfoMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BuildInfoMask, ShowsAtMostTheTail) { EXPECT_EQ(rt::BuildInfo::masked(GetParam().secret), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(BuildInfo, BuildInfoMask,
                         ::testing::Values(MaskCase{"", "(not set)"}, MaskCase{"abc", "****"},
                                           MaskCase{"12345678", "****"}, MaskCase{"abcdefghijkl", "****ijkl"}));

TEST(BuildInfo, VersionTextMasksSecretsAndShowsOverrides) {
  rt::BuildInfo info("DURAR", "9.8.7",
                     {{"os", "Android", false}, {"analyticsKey", "KEY-0123456789", true}, {"webLink", "", false}});
  info.set("os", "iOS");
  std::string text = info.versionText();
  EXPECT_EQ(text.rfind("DURAR 9.8.7\n", 0), 0u) << text;
  EXPECT_NE(text.find("  os: iOS\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  analyticsKey: ****6789\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("KEY-0123"), std::string::npos) << "the key leaked: " << text;
  EXPECT_NE(text.find("  webLink: (not set)\n"), std::string::npos) << text;
  EXPECT_EQ(info.value("analyticsKey"), "KEY-0123456789");
}

TEST(BuildInfo, UndeclaredSettingNamesTheFix) {
  rt::BuildInfo info("DURAR", "1", {});
  try {
    (void)info.value("adsUrl");
    FAIL() << "no error for an undeclared setting";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("durar_setting()"), std::string::npos) << e.what();
  }
  EXPECT_THROW(info.set("adsUrl", "x"), std::logic_error);
}

TEST(BuildInfo, CompiledCarriesTheVersionAndOperatingSystem) {
  const rt::BuildInfo& info = rt::BuildInfo::compiled();
  EXPECT_EQ(info.appName(), "DURAR");
  EXPECT_FALSE(info.version().empty());
  ASSERT_TRUE(info.has("os"));
  EXPECT_TRUE(info.value("os") == "Android" || info.value("os") == "iOS") << info.value("os");
}

}  // namespace
