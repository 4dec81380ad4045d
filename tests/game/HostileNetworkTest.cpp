// The real game, headless, against house-ads servers on loopback that misbehave: each stalls, trickles, sends
// far more than the reader takes, redirects in a loop or closes early, on the list or on a picture. The game
// must run every frame of its script while the server holds the transfer, show no banner, and show one as
// soon as the same address answers well.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/display/BitmapData.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"

namespace durar {
namespace {

enum class Fault { Stall, Trickle, Endless, HugeLength, Inflates, RedirectLoop, CloseEarly };
enum class Where { List, Picture };

struct Case {
  const char* what;
  Where where;
  Fault fault;
};

const Case CASES[] = {
    {"list_stalls", Where::List, Fault::Stall},
    {"list_trickles_a_byte_at_a_time", Where::List, Fault::Trickle},
    {"list_streams_without_end", Where::List, Fault::Endless},
    {"list_declares_a_gibibyte", Where::List, Fault::HugeLength},
    {"list_inflates_far_past_its_bound", Where::List, Fault::Inflates},
    {"list_redirects_in_a_loop", Where::List, Fault::RedirectLoop},
    {"list_closes_early", Where::List, Fault::CloseEarly},
    {"picture_stalls", Where::Picture, Fault::Stall},
    {"picture_trickles_a_byte_at_a_time", Where::Picture, Fault::Trickle},
    {"picture_streams_without_end", Where::Picture, Fault::Endless},
    {"picture_declares_a_gibibyte", Where::Picture, Fault::HugeLength},
    {"picture_inflates_far_past_its_bound", Where::Picture, Fault::Inflates},
    {"picture_redirects_in_a_loop", Where::Picture, Fault::RedirectLoop},
    {"picture_closes_early", Where::Picture, Fault::CloseEarly},
};

/// Start, chooser, title page, the map (whose banner asks for the list), then a dump while the server still
/// misbehaves. The server turns good once that dump is on disk; the script waits in real time for the
/// transfers to end, goes back to the title page and into the map again, which fetches the list anew.
constexpr const char* SCRIPT =
    "wait 1500\n"
    "tap main/sceneMain/content/chooseLanguage/en_btn\n"
    "wait 2000\n"
    "tap main/sceneMain/content/titlePage/btnEnter_mc\n"
    "wait 3000\n"
    "dump during.json\n"
    "idle 30000\n"
    "key back\n"
    "wait 2000\n"
    "tap main/sceneMain/content/titlePage/btnEnter_mc\n"
    "wait 1000\n"
    "idle 10000\n"
    "wait 500\n"
    "dump after.json\n";
/// Frames before the first dump: the three waits, and two frames for each tap.
constexpr int FRAMES_BEFORE_DUMP = 90 + 2 + 120 + 2 + 180;

/// The list and pictures of one case. Until the game has written `during.json` the faulty address misbehaves
/// (the list's, or its one picture's); from then on everything answers well, and the list names two other
/// pictures, so that its count changes and the loading starts again after a failed picture.
class HostileAdServer {
 public:
  HostileAdServer(Case c, std::filesystem::path runFolder) : case_(c), folder_(std::move(runFolder)) {
    rt::BitmapData data(520, 110);
    SDL_FillRect(data.surface(), nullptr, 0xFFF5C400u);
    rt::savePng(data, (folder_ / "good.png").string());
    png_ = rt::test::readFile((folder_ / "good.png").string());

    auto& s = server_.server;
    s.Get("/zovAD.xml", [this](const httplib::Request&, httplib::Response& res) {
      if (case_.where == Where::List && !turnedGood()) return misbehave(res, "text/xml");
      res.set_content(turnedGood() ? list(2, "/ad1.png") : list(1, "/ad0.png"), "text/xml");
    });
    for (const char* path : {"/ad0.png", "/ad1.png", "/ad2.png"}) {
      const bool faulty = std::string(path) == "/ad0.png";
      s.Get(path, [this, faulty](const httplib::Request&, httplib::Response& res) {
        if (faulty && case_.where == Where::Picture && !turnedGood()) return misbehave(res, "image/png");
        res.set_content(png_, "image/png");
      });
    }
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.start();
  }
  ~HostileAdServer() {
    stopping_ = true;
    server_.stop();
  }
  HostileAdServer(const HostileAdServer&) = delete;
  HostileAdServer& operator=(const HostileAdServer&) = delete;

  std::string url(const std::string& path) const { return server_.url(path); }
  /// Whether a held transfer was still held when the game wrote its first dump.
  bool heldPastTheDump() const { return heldPastTheDump_; }
  /// Whether a stalled transfer is being held right now.
  bool holding() const { return holding_ > 0; }
  /// Bytes sent by the endless stream before the game hung up.
  std::size_t streamed() const { return streamed_; }

 private:
  bool turnedGood() const { return std::filesystem::exists(folder_ / "during.json"); }

  /// Waits until the game's first dump is written (or the server stops, or a bound passes); true when the
  /// dump ended the wait.
  bool holdUntilDumped() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ++holding_;
    while (!turnedGood() && !stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --holding_;
    const bool dumped = turnedGood();
    if (dumped) heldPastTheDump_ = true;
    return dumped;
  }

  std::string list(int count, const std::string& firstPicture) const {
    std::string xml = "<zovAD><count>" + std::to_string(count) + "</count><network>Networking</network><listImg>";
    for (int k = 0; k < count; ++k)
      xml += "<img" + std::to_string(k) + ">" + url(k == 0 ? firstPicture : "/ad" + std::to_string(k + 1) + ".png") +
             "</img" + std::to_string(k) + ">";
    xml += "</listImg><listUrl><url0>https://example.org/0</url0><url1>https://example.org/1</url1></listUrl>"
           "<listSql><sql0>Map</sql0><sql1>Map</sql1></listSql></zovAD>";
    return xml;
  }

  void misbehave(httplib::Response& res, const std::string& type) {
    // Plain bytes, which the server sends as they are, except where inflating is the fault.
    const std::string raw = "application/octet-stream";
    switch (case_.fault) {
      case Fault::Stall:
        // Nothing at all, not even the status line, until the game has dumped; then a promise of 1000 bytes
        // and the connection closed.
        holdUntilDumped();
        res.set_content_provider(1000, raw, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        break;
      case Fault::Trickle: {
        // The head of a good answer, a byte every 20 ms, without end; closed once the game has dumped.
        const std::string head = type == "text/xml" ? list(1, "/ad1.png") : png_;
        res.set_chunked_content_provider(raw, [this, head](std::size_t offset, httplib::DataSink& sink) {
          if (turnedGood() || stopping_) {
            heldPastTheDump_ = true;
            return false;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          const char byte = offset < head.size() - 1 ? head[offset] : ' ';
          return sink.write(&byte, 1);
        });
        break;
      }
      case Fault::Endless:
        // 64 KiB chunks until the game hangs up (or 512 MiB, far past any bound).
        res.set_chunked_content_provider(raw, [this](std::size_t offset, httplib::DataSink& sink) {
          static const std::string chunk(64 * 1024, 'x');
          if (stopping_ || offset >= 512u * 1024 * 1024) return false;
          if (!sink.write(chunk.data(), chunk.size())) return false;
          streamed_ += chunk.size();
          return true;
        });
        break;
      case Fault::HugeLength:
        res.set_content_provider(std::size_t{1} << 30, raw,
                                 [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                   static const std::string chunk(64 * 1024, 'y');
                                   if (offset >= (std::size_t{8} << 20)) return false;
                                   return sink.write(chunk.data(), std::min(length, chunk.size()));
                                 });
        break;
      case Fault::Inflates:
        // 64 MiB of blanks as text, which the server gzips to well under the bound on the wire.
        res.set_content(std::string(64u * 1024 * 1024, ' '), "text/plain");
        break;
      case Fault::RedirectLoop:
        res.set_redirect("/loop");
        break;
      case Fault::CloseEarly: {
        // Half of a good answer of a promised length, then the connection closed.
        const std::string whole = type == "text/xml" ? list(1, "/ad1.png") : png_;
        res.set_content_provider(whole.size(), raw,
                                 [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;
                                   return sink.write(whole.data(), whole.size() / 2);
                                 });
        break;
      }
    }
  }

  const Case case_;
  const std::filesystem::path folder_;
  std::string png_;
  std::atomic<bool> stopping_{false}, heldPastTheDump_{false};
  std::atomic<std::size_t> streamed_{0};
  std::atomic<int> holding_{0};
  rt::test::LoopbackServer server_;
};

class HostileNetwork : public rt::test::Executable, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileNetwork, FramesRunOnTheBannerStaysAwayAndTheNextGoodAnswerShowsIt) {
  const Case& c = GetParam();
  HostileAdServer ads(c, dir.path());
  write("hostile.txt", SCRIPT);
  const Result r = durar("--headless --script hostile.txt --data-dir data --ads-url " + ads.url("/zovAD.xml"));
  ASSERT_EQ(r.status, 0) << r.err;

  const nlohmann::json during = rt::test::readJson(path("during.json"));
  EXPECT_NEAR(during["time"].get<double>(), FRAMES_BEFORE_DUMP * 1000.0 / 60, 0.01) << "every frame ran";
  EXPECT_EQ(during["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
  EXPECT_EQ(during["ads"]["loaded"], 0);
  EXPECT_EQ(rt::test::findNamed(during["stage"], "adPicture"), nullptr) << "no banner while the server misbehaves";
  if (c.fault == Fault::Stall || c.fault == Fault::Trickle) {
    // The frames ran while the transfer was held open: the loop never waited for it.
    EXPECT_TRUE(ads.heldPastTheDump());
    const std::string faulty = ads.url(c.where == Where::List ? "/zovAD.xml" : "/ad0.png");
    bool open = false;
    for (const auto& entry : during["http"]) open = open || (entry["url"] == faulty && !entry.contains("ended"));
    EXPECT_TRUE(open) << "the held transfer is still in flight at the dump: " << during["http"].dump();
  }
  if (c.fault == Fault::Endless) {
    EXPECT_LT(ads.streamed(), 64u * 1024 * 1024) << "the game hung up long before the end";
  }

  const nlohmann::json after = rt::test::readJson(path("after.json"));
  EXPECT_EQ(after["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit");
  EXPECT_GE(after["ads"]["loaded"].get<int>(), 1) << r.err;
  EXPECT_NE(rt::test::findNamed(after["stage"], "adPicture"), nullptr) << "the next good answer shows the banner";
  const std::string said = c.where == Where::List ? "did not arrive" : "is left out";
  EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
}

class HostileNetworkExit : public rt::test::Executable {};

TEST_F(HostileNetworkExit, TheGameEndsWhileAServerStillHoldsItsAnswer) {
  // A script that never dumps "during.json": the list stays stalled until the game has gone.
  HostileAdServer ads({"list_stalls", Where::List, Fault::Stall}, dir.path());
  write("stalled.txt",
        "wait 1500\ntap main/sceneMain/content/chooseLanguage/en_btn\nwait 2000\n"
        "tap main/sceneMain/content/titlePage/btnEnter_mc\nwait 1000\ndump end.json\n");
  const Result r = durar("--headless --script stalled.txt --data-dir data --ads-url " + ads.url("/zovAD.xml"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ads.holding()) << "the game ended without waiting for the stalled list";
  EXPECT_EQ(rt::test::readJson(path("end.json"))["ads"]["loaded"], 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileNetwork, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace durar
