#include "runtime/analytics/Analytics.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/app/BuildInfo.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using nlohmann::json;
using rt::Analytics;
using rt::test::TempDir;

std::vector<json> readLines(const std::filesystem::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(Analytics, WritesOneLinePerCallWithTypedParameters) {
  TempDir dir;
  auto file = dir.path() / "analytics.jsonl";
  double now = 0;
  Analytics analytics(std::make_unique<rt::JsonLinesBackend>(file), [&] { return now; });
  analytics.startSession("ABCDEFGHIJ0123456789");
  analytics.logEvent("QuizScoreboard", {{"LV", std::string("2")}, {"Right", std::int64_t{3}}});
  analytics.logEvent("ComingSoon");
  analytics.startTimedEvent("QuizTime");
  now = 1500;
  analytics.endTimedEvent("QuizTime");
  analytics.endSession();

  auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["call"], "startSession");
  EXPECT_EQ(lines[0]["key"], "ABCDEFGHIJ0123456789");
  EXPECT_EQ(lines[1]["params"], json({{"LV", "2"}, {"Right", 3}}));
  EXPECT_TRUE(lines[1]["params"]["Right"].is_number_integer());
  EXPECT_TRUE(lines[1]["params"]["LV"].is_string());
  EXPECT_FALSE(lines[2].contains("params"));
  EXPECT_EQ(lines[4]["durationMs"], 1500.0);
  EXPECT_EQ(lines[4]["time"], 1500.0);
  EXPECT_EQ(lines[5]["call"], "endSession");
}

TEST(Analytics, KeyIsMaskedEverywhereButTheBackend) {
  Analytics analytics(nullptr, nullptr);
  analytics.startSession("ABCDEFGHIJ0123456789");
  EXPECT_EQ(analytics.history()[0]["key"], rt::BuildInfo::masked("ABCDEFGHIJ0123456789"));
  EXPECT_EQ(analytics.history().dump().find("0123456789"), std::string::npos);
}

TEST(Analytics, FileStartsAfreshPastItsSize) {
  TempDir dir;
  auto file = dir.path() / "analytics.jsonl";
  Analytics analytics(std::make_unique<rt::JsonLinesBackend>(file, 200), nullptr);
  for (int i = 0; i < 20; ++i) analytics.logEvent("FindPage", {{"FindPage", std::string("D2")}});
  auto old = file;
  old += ".1";
  EXPECT_TRUE(std::filesystem::exists(old));
  EXPECT_LT(std::filesystem::file_size(file), 300u);
  EXPECT_LT(std::filesystem::file_size(old), 300u);
}

TEST(Analytics, HistoryKeepsTheNewestCallsAndTheFileKeepsThemAll) {
  TempDir dir;
  auto file = dir.path() / "analytics.jsonl";
  Analytics analytics(std::make_unique<rt::JsonLinesBackend>(file, 64 * 1024 * 1024), nullptr);
  const std::int64_t calls = Analytics::HISTORY_LIMIT + 10;
  for (std::int64_t i = 0; i < calls; ++i) analytics.logEvent("FindPage", {{"n", i}});
  json history = analytics.history();
  ASSERT_EQ(history.size(), Analytics::HISTORY_LIMIT);
  EXPECT_EQ(analytics.droppedHistory(), 10u);
  EXPECT_EQ(history.front()["params"]["n"], 10);
  EXPECT_EQ(history.back()["params"]["n"], calls - 1);
  auto lines = readLines(file);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(calls));
  EXPECT_EQ(lines.front()["params"]["n"], 0);
}

class AnalyticsInApp : public rt::test::TestApp {};

TEST_F(AnalyticsInApp, AppendsToTheDataFolderOnVirtualTime) {
  auto& analytics = app->service<Analytics>();
  waitMs(1000);
  analytics.logEvent("ChooseLanguage", {{"Language", std::string("tc")}});
  auto lines = readLines(std::filesystem::path(app->dataDir()) / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]["time"].get<double>(), 1000.0, rt::Clock::FRAME_MS);
  EXPECT_EQ(app->dumpSections()["analytics"].size(), 1u);
}

}  // namespace
