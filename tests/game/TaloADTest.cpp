#include "game/lib/ad/TaloAD.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/lib/ad/TaloADList.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/game/GateTaps.hpp"
#include "tests/game/PictureBytes.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

/// A loopback server whose documents can be changed while it runs, recording the list fetches and the
/// click reports it gets.
class AdServer {
 public:
  struct Document {
    Document(std::string b = {}, std::string t = "text/xml", int delay = 0, std::string to = {})
        : body(std::move(b)), type(std::move(t)), delayMs(delay), redirect(std::move(to)) {}
    std::string body, type;
    int delayMs;
    std::string redirect;  // answered with a redirect there instead
  };

  AdServer() {
    server_.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      Document doc;
      {
        std::lock_guard lock(mutex_);
        ++gets_[req.path];
        auto it = documents_.find(req.path);
        if (it == documents_.end()) {
          res.status = 404;
          return;
        }
        doc = it->second;
      }
      if (doc.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(doc.delayMs));
      if (!doc.redirect.empty()) return res.set_redirect(doc.redirect);
      res.set_content(doc.body, doc.type.c_str());
    });
    server_.server.Post("/Connections/TaloAD.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      reports_.push_back({req.body, req.has_param("button_name") ? req.get_param_value("button_name") : "<none>",
                          req.params.size()});
      res.set_content("ok=1", "application/x-www-form-urlencoded");
    });
    server_.start();
  }

  void serve(const std::string& path, Document doc) {
    std::lock_guard lock(mutex_);
    documents_[path] = std::move(doc);
  }
  int gets(const std::string& path) {
    std::lock_guard lock(mutex_);
    return gets_[path];
  }
  struct Report {
    std::string body, buttonName;
    std::size_t fields;
  };
  std::vector<Report> reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  std::string url(const std::string& path) const { return server_.url(path); }

 private:
  std::mutex mutex_;
  std::map<std::string, Document> documents_;
  std::map<std::string, int> gets_;
  std::vector<Report> reports_;
  rt::test::LoopbackServer server_;
};

/// The fields of one list, written out as "zovAD.xml".
struct ListSpec {
  std::string count = "1";
  std::string network = "Networking";
  std::vector<std::string> img, url, sql;
  std::string extra;  // more elements inside the root
};

std::string listXml(const ListSpec& s) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zovAD>\n  <count>" << s.count << "</count>\n  <network>"
      << s.network << "</network>\n  <listImg>";
  for (std::size_t k = 0; k < s.img.size(); ++k) out << "<img" << k << ">" << s.img[k] << "</img" << k << ">";
  out << "</listImg>\n  <listUrl>";
  for (std::size_t k = 0; k < s.url.size(); ++k) out << "<url" << k << ">" << s.url[k] << "</url" << k << ">";
  out << "</listUrl>\n  <listSql>";
  for (std::size_t k = 0; k < s.sql.size(); ++k) out << "<sql" << k << ">" << s.sql[k] << "</sql" << k << ">";
  out << "</listSql>\n" << s.extra << "</zovAD>\n";
  return out.str();
}

/// XML-escapes a value for the list (the reader turns &amp; back into &).
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? std::string("&amp;") : std::string(1, c);
  return out;
}

class HouseAds : public rt::test::TestApp {
 protected:
  void SetUp() override {
    AppData::reset();
    options.adsUrl = ads.url("/zovAD.xml");
    TestApp::SetUp();
    for (int k = 0; k < 3; ++k) pictures.push_back(png(PICTURE_W + 40 * k, PICTURE_H, 0xFF8FD3F4u + 0x101010u * k));
    for (int k = 0; k < 3; ++k) ads.serve("/ad" + std::to_string(k) + ".png", {pictures[k], "image/png"});
  }
  void TearDown() override {
    TestApp::TearDown();
    AppData::reset();
  }

  /// A fresh app, for a case that must start with no list in use.
  void restartApp() {
    app.reset();
    app = std::make_unique<rt::App>(rt::App::Mode::Headless, options);
  }

  std::string png(int w, int h, std::uint32_t argb) {
    rt::BitmapData picture(w, h);
    SDL_FillRect(picture.surface(), nullptr, argb);
    std::string path = dataDir->str() + "/made.png";
    EXPECT_TRUE(rt::savePng(picture, path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string jpeg(int w, int h, std::uint32_t argb) {
    rt::BitmapData picture(w, h);
    SDL_FillRect(picture.surface(), nullptr, argb);
    std::string path = dataDir->str() + "/made.jpg";
    EXPECT_EQ(IMG_SaveJPG(picture.surface(), path.c_str(), 90), 0) << IMG_GetError();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  /// Runs frames for `ms` of real time, so that a slow answer has come if it was ever going to.
  void runFor(double ms) {
    double until = rt::Clock::wallMs() + ms;
    runUntil([&] { return rt::Clock::wallMs() > until; }, ms + 1000);
  }

  /// A list of `n` advertisements whose pictures, links and tags tell them apart.
  ListSpec goodList(int n) {
    ListSpec s;
    s.count = std::to_string(n);
    for (int k = 0; k < n; ++k) {
      s.img.push_back(ads.url("/ad" + std::to_string(k) + ".png"));
      s.sql.push_back("tag" + std::to_string(k));
    }
    for (int k = 0; k < 12; ++k)
      s.url.push_back(k < 6 ? "https://example.org/android/" + std::to_string(k)
                            : "https://example.org/ios/" + std::to_string(k - 6));
    return s;
  }

  void serveList(const ListSpec& s) { ads.serve("/zovAD.xml", {listXml(s)}); }

  /// Runs frames until `done` or a real-time bound; false on the bound.
  bool runUntil(const std::function<bool()>& done, double boundMs = 10000) {
    double until = rt::Clock::wallMs() + boundMs;
    while (!done()) {
      if (rt::Clock::wallMs() > until) return false;
      app->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Runs frames until no request is in flight.
  bool settle() {
    return runUntil([this] { return app->pollNetwork() == 0; });
  }

  void init(const std::string& os = "Android", bool reportOn = true, bool gateOn = true) {
    TaloAD::init(os, ads.url("/zovAD.xml"), "DURAR", reportOn,
                 {.language = [this] { return language; }, .parentGate = gateOn});
  }
  void initAndSettle(const std::string& os = "Android", bool reportOn = true, bool gateOn = true) {
    init(os, reportOn, gateOn);
    ASSERT_TRUE(settle()) << "the list and its pictures did not settle";
  }

  /// The gate open over the banner's screen, or null.
  std::shared_ptr<ParentGate> gateOverBanner() {
    auto* host = TaloAD::getInstance()->parent();
    return host ? test::findGate(*host) : nullptr;
  }
  /// A tap on the advertisement on show, and the right answer to the gate that it opens.
  void tapAd() {
    tap(*pictureOnShow());
    auto gate = gateOverBanner();
    ASSERT_NE(gate, nullptr) << "a tap on the banner asks the grown-ups";
    test::typeOnGate(*app, *gate, test::rightAnswer(*gate));
  }

  std::shared_ptr<rt::Container> screenOnStage() {
    auto screen = std::make_shared<rt::Container>();
    app->stage().addChild(screen);
    return screen;
  }

  void tap(rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    app->input().press(centre);
    app->step();
    app->input().release(centre);
    app->step();
  }

  std::shared_ptr<rt::SimpleButton> pictureOnShow() {
    return TaloAD::getInstance()->getChildAs<rt::SimpleButton>("adPicture");
  }
  /// Width of the picture on show, which tells the advertisements apart (PICTURE_W + 40 k).
  int shownWidth() {
    auto picture = pictureOnShow();
    if (!picture) return -1;
    return std::dynamic_pointer_cast<rt::Bitmap>(picture->upState())->bitmapData()->pixelWidth();
  }
  const nlohmann::json& opened() { return app->service<rt::UrlOpener>().history(); }

  static constexpr int PICTURE_W = 480, PICTURE_H = 110;
  std::string language = "en";
  AdServer ads;
  std::vector<std::string> pictures;
};

TEST_F(HouseAds, OnlyInitMakesTheBanner) {
  try {
    auto made = std::make_shared<TaloAD>(nullptr);
    FAIL() << "a banner was made without the marker";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Instantiation failed: Use TaloAD.getInstance() instead of new().");
  }
  EXPECT_THROW(TaloAD::getInstance(), std::logic_error);
  EXPECT_FALSE(TaloAD::initialised());
}

TEST_F(HouseAds, ShowsOneAdvertisementOfTheLoopbackListWithItsMark) {
  serveList(goodList(3));
  initAndSettle();
  auto banner = TaloAD::getInstance();
  ASSERT_TRUE(TaloAD::showing());
  EXPECT_EQ(TaloAD::loadedCount(), 3);
  int k = TaloAD::adRandomNum();
  ASSERT_GE(k, 0);
  ASSERT_LT(k, 3);
  EXPECT_EQ(shownWidth(), PICTURE_W + 40 * k) << "the picture on show is not advertisement " << k;
  EXPECT_EQ(banner->getChildAt(1), pictureOnShow()) << "the picture lies on the frame, under the mark";
  EXPECT_EQ(pictureOnShow()->x, 0);
  EXPECT_EQ(pictureOnShow()->y, 0);

  // The banner is not the game: an "Ad" mark beside the picture and a berry frame around both.
  auto mark = banner->getChildAs<rt::Clip>("adMark");
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->visible);
  EXPECT_EQ(banner->getChildIndex(*mark), banner->numChildren() - 1) << "the mark is on top";
  rt::Rect markBox = mark->getBounds(banner.get());
  EXPECT_LE(markBox.right(), 0) << "the mark stands beside the picture, never over it";
  EXPECT_GE(markBox.y, 0);
  EXPECT_LE(markBox.bottom(), PICTURE_H);
  EXPECT_GE(markBox.height, 40) << "the mark is big enough for a young reader";
  auto frame = banner->getChildByName("adFrame");
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->visible);
  EXPECT_EQ(banner->getChildIndex(*frame), 0) << "the frame lies behind the picture";
  rt::Rect frameBox = frame->getBounds(banner.get());
  EXPECT_LT(frameBox.x, markBox.x);
  EXPECT_LT(frameBox.y, 0);
  EXPECT_GT(frameBox.right(), pictureOnShow()->width());
  EXPECT_GT(frameBox.bottom(), PICTURE_H);

  // The mark and the frame are labels: a tap on them opens nothing and asks nothing.
  auto screen = screenOnStage();
  screen->addChild(TaloAD::getInstance(144, 8));
  EXPECT_EQ(banner->x, 144);
  EXPECT_EQ(banner->y, 8);
  ASSERT_TRUE(settle());
  tap(*mark);
  EXPECT_EQ(gateOverBanner(), nullptr);
  EXPECT_TRUE(opened().empty());
}

TEST_F(HouseAds, TheMarkSpeaksThePlayersLanguage) {
  serveList(goodList(1));
  initAndSettle();
  auto screen = screenOnStage();
  struct Case {
    const char* language;
    const char* words;
  };
  const Case cases[] = {{"en", "Ad"}, {"tc", "廣告"}, {"sc", "广告"}, {"en", "Ad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    language = c.language;
    screen->addChild(TaloAD::getInstance());  // each screen adds the banner once the language is chosen
    auto mark = TaloAD::getInstance()->getChildAs<rt::Clip>("adMark");
    EXPECT_EQ(mark->currentLabel(), c.language);
    auto words = mark->getChildAs<rt::TextField>("mark_txt");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text(), c.words);
    screen->removeChild(*TaloAD::getInstance());
  }
}

TEST_F(HouseAds, ATapOpensTheLinkOfTheAdvertisementOnShowAndReportsItsTag) {
  enum class Gate { Right, Wrong, Closed, Off };
  struct Case {
    const char* what;
    std::string os;
    bool reportOn;
    std::string tag, link;  // of every advertisement; empty link: the list's own links
    std::string expectedLink;
    bool expectedOpened;
    Gate gate = Gate::Right;
  };
  const Case cases[] = {
      {"a wrong answer: nothing opens and nothing is reported", "Android", true, "", "", "", false, Gate::Wrong},
      {"the gate closed: nothing opens and nothing is reported", "Android", true, "", "", "", false, Gate::Closed},
      {"the gate off: the tap opens at once", "Android", true, "", "", "https://example.org/android/", true, Gate::Off},
      {"Android column", "Android", true, "", "", "https://example.org/android/", true},
      {"iOS column: k + 6", "iOS", true, "", "", "https://example.org/ios/", true},
      {"another system reads the Android column", "Windows", true, "", "", "https://example.org/android/", true},
      {"a tag with form characters arrives as one field", "Android", true, "a&b=c d", "", "https://example.org/android/", true},
      {"a store link", "Android", true, "", "market://details?id=org.example.glenmoor", "market://details?id=org.example.glenmoor", true},
      {"a script link is refused but still reported", "Android", true, "", "javascript:alert(1)", "javascript:alert(1)", false},
      {"a file link is refused but still reported", "Android", true, "", "file:///etc/passwd", "file:///etc/passwd", false},
      {"an empty link is refused but still reported", "Android", true, "", " ", "", false},
      {"reports off: the link opens, nothing is sent", "Android", false, "", "", "https://example.org/android/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartApp();
    ListSpec s = goodList(3);
    if (!c.tag.empty())
      for (auto& t : s.sql) t = escaped(c.tag);
    if (!c.link.empty())
      for (auto& u : s.url) u = escaped(c.link);
    serveList(s);
    std::size_t reportsBefore = ads.reports().size();
    initAndSettle(c.os, c.reportOn, c.gate != Gate::Off);
    auto screen = screenOnStage();
    screen->addChild(TaloAD::getInstance());
    ASSERT_TRUE(TaloAD::showing());
    int k = TaloAD::adRandomNum();

    tap(*pictureOnShow());
    if (c.gate != Gate::Off) {
      auto gate = gateOverBanner();
      ASSERT_NE(gate, nullptr);
      ASSERT_TRUE(settle());
      EXPECT_TRUE(opened().empty()) << "nothing opens before the answer";
      EXPECT_EQ(ads.reports().size(), reportsBefore) << "nothing is reported before the answer";
      if (c.gate == Gate::Closed) tap(*gate->close_btn);
      else test::typeOnGate(*app, *gate, c.gate == Gate::Right ? test::rightAnswer(*gate) : test::wrongAnswer(*gate));
      EXPECT_EQ(gateOverBanner(), nullptr);
    }
    ASSERT_TRUE(settle()) << "the report did not end";
    if (c.gate == Gate::Wrong || c.gate == Gate::Closed) {
      EXPECT_TRUE(opened().empty());
      EXPECT_EQ(ads.reports().size(), reportsBefore);
      continue;
    }
    ASSERT_EQ(opened().size(), 1u);
    std::string link = c.expectedLink;
    if (c.link.empty()) link += std::to_string(k);
    EXPECT_EQ(opened()[0]["url"], link);
    EXPECT_EQ(opened()[0]["opened"], c.expectedOpened);

    auto reports = ads.reports();
    if (!c.reportOn) {
      EXPECT_EQ(reports.size(), reportsBefore);
      continue;
    }
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    const auto& report = reports.back();
    std::string tag = c.tag.empty() ? "tag" + std::to_string(k) : c.tag;
    EXPECT_EQ(report.buttonName, "DURAR_" + tag);
    EXPECT_EQ(report.fields, 1u) << report.body;
  }
}

TEST_F(HouseAds, AListWithTheSameCountIsNotTakenAndAnotherCountReplacesTheList) {
  serveList(goodList(2));
  initAndSettle();
  ASSERT_TRUE(TaloAD::showing());

  // Same count, other pictures and links: the banner draws again from the list in use.
  ListSpec same = goodList(2);
  same.img = {ads.url("/ad2.png"), ads.url("/ad2.png")};
  for (auto& u : same.url) u = "https://example.org/other";
  serveList(same);
  auto screen = screenOnStage();
  for (int i = 0; i < 6; ++i) {
    screen->addChild(TaloAD::getInstance(144, 0));
    ASSERT_TRUE(settle());
    EXPECT_NE(shownWidth(), PICTURE_W + 80) << "a picture of the second list is on show";
  }
  tapAd();
  EXPECT_EQ(opened().back()["url"], "https://example.org/android/" + std::to_string(TaloAD::adRandomNum()));
  EXPECT_EQ(ads.gets("/ad2.png"), 0);

  // Another count: the old pictures go and the new list's are loaded.
  ListSpec other = goodList(1);
  other.img = {ads.url("/ad2.png")};
  serveList(other);
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(TaloAD::loadedCount(), 1);
  EXPECT_EQ(TaloAD::adRandomNum(), 0);
  EXPECT_EQ(shownWidth(), PICTURE_W + 80);
}

TEST_F(HouseAds, OnlyANonZeroPositionFetchesTheListAgain) {
  serveList(goodList(1));
  initAndSettle();
  EXPECT_EQ(ads.gets("/zovAD.xml"), 1);
  auto banner = TaloAD::getInstance(0, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ads.gets("/zovAD.xml"), 1);
  EXPECT_EQ(banner->x, 0);
  TaloAD::getInstance(0, 600);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ads.gets("/zovAD.xml"), 2);
  EXPECT_EQ(banner->y, 600);
}

TEST_F(HouseAds, ListsArrivingWhilePicturesLoadDoNotStartThemAgain) {
  for (int k = 0; k < 3; ++k) ads.serve("/ad" + std::to_string(k) + ".png", {pictures[k], "image/png", 150});
  serveList(goodList(3));
  TaloAD::init("Android", ads.url("/zovAD.xml"), "DURAR");
  ASSERT_TRUE(runUntil([&] { return ads.gets("/ad0.png") == 1; })) << "the pictures did not start loading";
  TaloAD::getInstance(144, 0);
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ads.gets("/zovAD.xml"), 2) << "the two asks of one frame share one download";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ads.gets("/ad" + std::to_string(k) + ".png"), 1) << "picture " << k;
  EXPECT_EQ(TaloAD::loadedCount(), 3);
  EXPECT_TRUE(TaloAD::showing());
}

TEST_F(HouseAds, TheBannerIsLentToScreensAndOutlivesThem) {
  serveList(goodList(2));
  initAndSettle();
  std::weak_ptr<TaloAD> weak = TaloAD::getInstance();
  auto first = screenOnStage();
  first->addChild(TaloAD::getInstance(144, 0));
  auto second = screenOnStage();
  second->addChild(TaloAD::getInstance(144, 600));
  EXPECT_FALSE(first->contains(*weak.lock())) << "the banner stays on the first screen too";
  EXPECT_TRUE(second->contains(*weak.lock()));

  // The second screen is dropped with the banner still in it.
  app->stage().removeChild(*second);
  second.reset();
  ASSERT_FALSE(weak.expired()) << "dropping a screen destroyed the banner";
  auto banner = TaloAD::getInstance();
  EXPECT_EQ(banner, weak.lock());
  EXPECT_EQ(banner->parent(), nullptr);

  ASSERT_TRUE(settle());
  first->addChild(banner);
  ASSERT_TRUE(TaloAD::showing());
  tapAd();
  ASSERT_TRUE(settle());
  EXPECT_EQ(opened().size(), 1u);
  EXPECT_EQ(ads.reports().size(), 1u);
}

TEST_F(HouseAds, APictureThatFailsCostsOnlyItsOwnAdvertisement) {
  ads.serve("/text.png", {"this is not a picture", "image/png"});
  ListSpec s = goodList(3);
  s.img[1] = ads.url("/text.png");
  serveList(s);
  initAndSettle();
  EXPECT_EQ(TaloAD::loadedCount(), 2);
  for (int i = 0; i < 8; ++i) {
    TaloAD::getInstance(144, 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(TaloAD::showing());
    EXPECT_NE(TaloAD::adRandomNum(), 1);
  }
}

TEST_F(HouseAds, PicturesWhoseLengthsRunPastTheirEndAreLeftOutAndFramesGoOn) {
  // A good 300 x 80 PNG with a gAMA chunk after its header, and two faults of it that once held the decoder
  // for ever: one byte changed so that the gAMA chunk claims 0x3A000004 bytes, and a bKGD chunk whose length
  // runs past the end.
  const std::string good = test::afterHeader(png(300, 80, 0xFF8FD3F4u), test::pngChunk("gAMA", test::bigEndian32(45455)));
  std::string gamma = good;
  gamma[33] = '\x3A';
  const std::string background =
      test::afterHeader(png(300, 80, 0xFF8FD3F4u), test::pngChunk("bKGD", std::string(6, '\0'), 0x7FFF0000));
  ads.serve("/gamma.png", {gamma, "image/png"});
  ads.serve("/good.png", {good, "image/png"});
  ads.serve("/background.png", {background, "image/png"});
  ListSpec s = goodList(3);
  s.img = {ads.url("/gamma.png"), ads.url("/good.png"), ads.url("/background.png")};
  serveList(s);
  init();
  screenOnStage()->addChild(TaloAD::getInstance());
  std::optional<bool> drawnWhenShown;  // whether the first frame after the banner filled was drawn
  ASSERT_TRUE(runUntil([&] {
    const bool settled = app->pollNetwork() == 0;  // delivers what has arrived
    const bool drawn = app->presentIfChanged();
    if (TaloAD::showing() && !drawnWhenShown) drawnWhenShown = drawn;
    return settled && TaloAD::showing();
  })) << "the frames stopped, or the banner never filled";
  EXPECT_EQ(drawnWhenShown, true) << "the frame with the banner was drawn";
  EXPECT_EQ(TaloAD::loadedCount(), 1) << "only the good picture";
  EXPECT_EQ(TaloAD::adRandomNum(), 1);
  EXPECT_EQ(shownWidth(), 300);
  for (int i = 0; i < 4; ++i) {
    TaloAD::getInstance(144, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(TaloAD::adRandomNum(), 1) << "the other advertisements are left out";
  }
}

TEST_F(HouseAds, ABadListLaterKeepsWhatIsShown) {
  serveList(goodList(2));
  initAndSettle();
  ASSERT_TRUE(TaloAD::showing());
  int loaded = TaloAD::loadedCount();
  const std::string later[] = {"<zovAD><count>7</count></zovAD>", "<zovAD><count>", "", "<zovAD/>"};
  for (const std::string& body : later) {
    SCOPED_TRACE(body);
    ads.serve("/zovAD.xml", {body});
    TaloAD::getInstance(144, 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(TaloAD::showing());
    EXPECT_EQ(TaloAD::loadedCount(), loaded);
  }
}

/// A PNG header that promises a picture far over the caps, in a few bytes.
std::string pngBomb() {
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(head), sizeof head) + std::string(1000, '\0');
}

/// A JPEG whose frame header promises 60000 x 60000, after an APP0 segment, in a few bytes.
std::string jpegBomb() {
  const unsigned char head[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                                0xFF, 0xC0, 0, 17, 8, 0xEA, 0x60, 0xEA, 0x60, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
  return std::string(reinterpret_cast<const char*>(head), sizeof head) + std::string(1000, '\0');
}

TEST_F(HouseAds, BadListsAndPicturesGiveNoBannerAndNeverStopTheLoop) {
  const std::string good = ads.url("/ad0.png");
  std::string deep;
  for (int i = 0; i < 9000; ++i) deep += "<a>";
  for (int i = 0; i < 9000; ++i) deep += "</a>";
  const std::string entities =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE zovAD [\n"
      "  <!ENTITY one \"1\">\n  <!ENTITY pic \"" + good + "\">\n"
      "  <!ENTITY lol \"lollollollollollollollollollol\">\n"
      "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      "  <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
      "  <!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n]>\n";

  struct Case {
    std::string what;
    std::string list;                          // the document served as the list
    std::map<std::string, AdServer::Document> more;  // other documents
  };
  auto withPicture = [&](const std::string& img) {
    ListSpec s;
    s.img = {img};
    s.url = {"https://example.org/"};
    s.sql = {"tag"};
    return listXml(s);
  };
  auto withCount = [&](const std::string& count) {
    ListSpec s;
    s.count = count;
    s.img = {good};
    return listXml(s);
  };
  std::vector<Case> cases = {
      {"malformed XML", "<zovAD><count>1</count><network>Networking</network><listImg><img0>" + good + "</listImg>", {}},
      {"not XML at all", "<html><body>Service unavailable", {}},
      {"an empty answer", "", {}},
      {"only blanks", "  \n\t ", {}},
      {"a root and nothing in it", "<zovAD/>", {}},
      {"a list over 64 KiB", "<zovAD><count>1</count>" + std::string(70 * 1024, ' ') + "</zovAD>", {}},
      {"entities for the count and a billion laughs", entities +
           "<zovAD><count>&one;</count><network>Networking</network><listImg><img0>" + good +
           "</img0></listImg><listSql><sql0>&lol3;</sql0></listSql></zovAD>", {}},
      {"an entity for the picture address", entities +
           "<zovAD><count>1</count><network>Networking</network><listImg><img0>&pic;</img0></listImg></zovAD>", {}},
      {"an external entity", entities +
           "<zovAD><count>1</count><network>Networking</network><listImg><img0>&xxe;</img0></listImg></zovAD>", {}},
      {"deep nesting", "<zovAD>" + deep + "</zovAD>", {}},
      {"deep nesting around the fields", deep.substr(0, 3 * 4000) + withCount("1") + deep.substr(9000 * 3, 4 * 4000), {}},
      {"a very long picture address", withPicture(good + "?" + std::string(5000, 'x')), {}},
      {"a very long link", [&] {
         ListSpec s;
         s.img = {good};
         s.url = {"https://example.org/" + std::string(5000, 'y')};
         return listXml(s);
       }(), {}},
      {"a very long report tag", [&] {
         ListSpec s;
         s.img = {good};
         s.sql = {std::string(500, 't')};
         return listXml(s);
       }(), {}},
      {"a picture that is not a picture", withPicture(ads.url("/text.png")),
       {{"/text.png", {"<html>not found</html>", "image/png"}}}},
      {"a picture whose header promises 60000 x 60000", withPicture(ads.url("/bomb.png")),
       {{"/bomb.png", {pngBomb(), "image/png"}}}},
      {"a small file of a picture over 1024 x 512", withPicture(ads.url("/wide.png")),
       {{"/wide.png", {png(2000, 600, 0xFFF5C400u), "image/png"}}}},
      {"a JPEG whose header promises 60000 x 60000", withPicture(ads.url("/bomb.jpg")),
       {{"/bomb.jpg", {jpegBomb(), "image/jpeg"}}}},
      {"a JPEG cut off after its header", withPicture(ads.url("/cut.jpg")),
       {{"/cut.jpg", {jpeg(400, 100, 0xFF7B4FA0u).substr(0, 400), "image/jpeg"}}}},
      {"a JPEG start with no frame header", withPicture(ads.url("/bare.jpg")),
       {{"/bare.jpg", {std::string("\xFF\xD8\xFF\xD9", 4), "image/jpeg"}}}},
      {"a picture over 2 MiB", withPicture(ads.url("/huge.png")),
       {{"/huge.png", {std::string(3 * 1024 * 1024, 'p'), "image/png"}}}},
      {"a picture that is missing", withPicture(ads.url("/none.png")), {}},
      {"a picture in an endless redirect", withPicture(ads.url("/loop.png")),
       {{"/loop.png", {"", "image/png", 0, "/loop.png"}}}},
      {"a picture address that is a file", withPicture("file:///etc/passwd"), {}},
      {"a picture address with no scheme", withPicture("127.0.0.1/ad0.png"), {}},
      {"network is not Networking", [&] {
         ListSpec s;
         s.network = "networking";
         s.img = {good};
         return listXml(s);
       }(), {}},
      {"count 0", withCount("0"), {}},
      {"count 00", withCount("00"), {}},
      {"count 7", withCount("7"), {}},
      {"count 2.5", withCount("2.5"), {}},
      {"count -1", withCount("-1"), {}},
      {"count 1e0", withCount("1e0"), {}},
      {"count three", withCount("three"), {}},
      {"count 3 4", withCount("3 4"), {}},
      {"an empty count", withCount(""), {}},
      {"no count", "<zovAD><network>Networking</network><listImg><img0>" + good + "</img0></listImg></zovAD>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartApp();
    ads.serve("/zovAD.xml", {c.list});
    for (const auto& [path, doc] : c.more) ads.serve(path, doc);
    initAndSettle();
    EXPECT_FALSE(TaloAD::showing());
    EXPECT_FALSE(pictureOnShow());
    EXPECT_FALSE(TaloAD::getInstance()->getChildByName("adMark")->visible);
  }

  // The same app takes a good list afterwards: nothing was left stuck.
  serveList(goodList(1));
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(TaloAD::showing());
}

TEST_F(HouseAds, SlowAndRedirectingListsNeverHoldTheLoop) {
  struct Case {
    const char* what;
    AdServer::Document list;
  };
  ListSpec s = goodList(1);
  const Case cases[] = {
      {"slower than the total timeout", {listXml(s), "text/xml", 1200}},
      {"an endless redirect", {"", "text/xml", 0, "/zovAD.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartApp();
    ads.serve("/zovAD.xml", c.list);
    TaloADLimits limits;
    limits.totalTimeoutMs = 400;
    TaloAD::setLimits(limits);
    TaloAD::init("Android", ads.url("/zovAD.xml"), "DURAR");
    app->step();
    app->step();
    if (c.list.delayMs) {
      EXPECT_GT(app->pollNetwork(), 0) << "frames waited for the download";
    }
    ASSERT_TRUE(settle());
    EXPECT_FALSE(TaloAD::showing());
  }
  EXPECT_LE(ads.gets("/zovAD.xml"), 1 + 4) << "redirects are followed at most 3 times";
}

TEST_F(HouseAds, ClickReportsGoToTheServerOfTheListGivenForTheRun) {
  EXPECT_EQ(TaloAD::listAddressSetting(), ads.url("/zovAD.xml"));
  EXPECT_EQ(TaloAD::reportAddressSetting(), ads.url("/Connections/TaloAD.php"));
  options.adsUrl.clear();
  restartApp();
  EXPECT_EQ(TaloAD::listAddressSetting(), rt::BuildInfo::compiled().value("adsList"));
  EXPECT_EQ(TaloAD::reportAddressSetting(), rt::BuildInfo::compiled().value("adsReport"));
}

/// The house-ads demo program, run on a free port for one test.
class DemoServer {
 public:
  explicit DemoServer(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {program, "--port", "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The first line names the list: "serving http://127.0.0.1:N/zovAD.xml".
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    if (pid_ && lines && std::fgets(line, sizeof line, lines)) {
      std::string first(line);
      if (first.starts_with("serving ")) listUrl_ = first.substr(8, first.find_last_not_of("\r\n") - 7);
    }
    output_ = lines;
  }
  ~DemoServer() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) std::fclose(output_);
  }
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;
  const std::string& listUrl() const { return listUrl_; }

 private:
  pid_t pid_ = 0;
  FILE* output_ = nullptr;
  std::string listUrl_;
};

TEST_F(HouseAds, TheDemoServerFillsTheBanner) {
  auto program = std::filesystem::path(DURAR_EXECUTABLE).parent_path() / "tools" / "ads-demo" / "ads_demo";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "ads_demo is not built";
  DemoServer demo(program.string());
  ASSERT_FALSE(demo.listUrl().empty()) << "the demo did not start";
  options.adsUrl = demo.listUrl();
  restartApp();
  TaloAD::init("Android", TaloAD::listAddressSetting(), "DURAR", true, {.language = [this] { return language; }});
  ASSERT_TRUE(settle());
  EXPECT_EQ(TaloAD::loadedCount(), 3) << "every demo picture is a banner";
  auto screen = screenOnStage();
  screen->addChild(TaloAD::getInstance(144, 0));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(TaloAD::showing());
  tapAd();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_TRUE(opened()[0]["opened"]);
  EXPECT_TRUE(opened()[0]["url"].get<std::string>().starts_with("market://details?id="));
}

/// The game itself, started headless against a loopback list.
class HouseAdsInTheGame : public rt::test::Executable {
 protected:
  nlohmann::json runAgainst(const std::string& list) {
    ads.serve("/zovAD.xml", {list});
    write("ads.txt", "wait 1000\nidle\nwait 100\ndump ads.json\n");
    Result r = durar("--headless --script ads.txt --data-dir data --ads-url " + ads.url("/zovAD.xml"));
    EXPECT_EQ(r.status, 0) << r.err;
    return rt::test::readJson(path("ads.json"));
  }
  AdServer ads;
};

TEST_F(HouseAdsInTheGame, StartFetchesTheListGivenForTheRunAndItsPictures) {
  std::string picture = [] {
    rt::BitmapData data(560, 120);
    SDL_FillRect(data.surface(), nullptr, 0xFFF5C400u);
    rt::test::TempDir tmp;
    rt::savePng(data, tmp.str() + "/p.png");
    return rt::test::readFile(tmp.str() + "/p.png");
  }();
  ListSpec s;
  s.count = "2";
  for (int k = 0; k < 2; ++k) {
    ads.serve("/p" + std::to_string(k) + ".png", {picture, "image/png"});
    s.img.push_back(ads.url("/p" + std::to_string(k) + ".png"));
  }
  nlohmann::json dump = runAgainst(listXml(s));
  EXPECT_EQ(dump["ads"]["loaded"], 2);
  EXPECT_EQ(dump["ads"]["list"], ads.url("/zovAD.xml"));
  EXPECT_EQ(dump["ads"]["report"], ads.url("/Connections/TaloAD.php"));
  EXPECT_EQ(ads.gets("/zovAD.xml"), 1);
  EXPECT_EQ(ads.gets("/p0.png") + ads.gets("/p1.png"), 2);
}

TEST_F(HouseAdsInTheGame, TheMapsBannerTakesATapNotASwipeAndTheGrownUpsLetTheLinkThrough) {
  std::string picture = [] {
    rt::BitmapData data(560, 120);
    SDL_FillRect(data.surface(), nullptr, 0xFF8FD3F4u);
    rt::test::TempDir tmp;
    rt::savePng(data, tmp.str() + "/p.png");
    return rt::test::readFile(tmp.str() + "/p.png");
  }();
  ads.serve("/p0.png", {picture, "image/png"});
  ListSpec s;
  s.img = {ads.url("/p0.png")};
  s.sql = {"Map"};
  for (int k = 0; k < 12; ++k) s.url.push_back("https://example.org/" + std::string(k < 6 ? "android/" : "ios/") + std::to_string(k % 6));
  ads.serve("/zovAD.xml", {listXml(s)});

  struct Case {
    std::string lang, view, link;
  };
  const Case cases[] = {{"en", "", "https://example.org/android/0"},
                        {"tc", "--os iOS --screen-height 1136", "https://example.org/ios/0"},
                        {"sc", "--os iOS --screen-height 1536", "https://example.org/ios/0"}};
  std::string script = rt::test::readFile(rt::test::sourceDir() + "/tests/e2e/map-banner.txt");
  ASSERT_FALSE(script.empty());
  const std::string answer = std::to_string(ParentGate::sumFor(1, 1).answer());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.view);
    std::string run = script;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@LANG@", c.lang},
                                      {"@G1A@", answer.substr(0, 1)}, {"@G1B@", answer.substr(1, 1)}})
      for (auto at = run.find(mark); at != std::string::npos; at = run.find(mark)) run.replace(at, mark.size(), value);
    write("map-banner.txt", run);
    const std::size_t reportsBefore = ads.reports().size();
    Result r = durar("--headless --script map-banner.txt --data-dir data-" + c.lang + " " + c.view + " --ads-url " +
                     ads.url("/zovAD.xml"));
    ASSERT_EQ(r.status, 0) << r.err;

    auto banner = rt::test::readJson(path("banner.json"));
    const auto* ad = rt::test::findNamed(banner["stage"], "taloAD");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(banner["ads"]["listRequests"], 2) << "the start's fetch, and one for the map's two asks";
    ASSERT_NE(rt::test::findNamed(*ad, "adPicture"), nullptr);
    EXPECT_TRUE((*rt::test::findNamed(*ad, "adFrame"))["visible"].get<bool>());
    const auto& mark = *rt::test::findNamed(*ad, "adMark");
    EXPECT_TRUE(mark["visible"].get<bool>());
    EXPECT_EQ(mark["currentLabel"], c.lang);
    EXPECT_GE(mark["bounds"]["height"].get<double>(), 40);

    auto swipe = rt::test::readJson(path("swipe.json"));
    EXPECT_TRUE(swipe["urls"].empty()) << "a swipe across the banner opens nothing";
    EXPECT_EQ(rt::test::findNamed(swipe["stage"], "parentGate"), nullptr) << "and asks nothing";

    auto gate = rt::test::readJson(path("gate.json"));
    const auto* open = rt::test::findNamed(gate["stage"], "parentGate");
    ASSERT_NE(open, nullptr) << "a tap on the banner asks the grown-ups";
    EXPECT_EQ((*open)["currentLabel"], c.lang);
    EXPECT_TRUE(gate["urls"].empty());

    auto passed = rt::test::readJson(path("passed.json"));
    EXPECT_EQ(rt::test::findNamed(passed["stage"], "parentGate"), nullptr);
    ASSERT_EQ(passed["urls"].size(), 1u);
    EXPECT_EQ(passed["urls"][0]["url"], c.link);
    EXPECT_EQ(passed["state"]["sceneMain"]["screen"], "ZOVa_SceneUnit") << "the map stays";
    auto reports = ads.reports();
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_EQ(reports.back().buttonName, "DURAR_Map");
    for (const char* shot : {"banner.png", "gate.png"}) {
      EXPECT_TRUE(std::filesystem::exists(path(shot))) << shot;
    }
  }
}

TEST_F(HouseAdsInTheGame, AHostileListLeavesTheGameRunning) {
  std::string deep;
  for (int i = 0; i < 9000; ++i) deep += "<a>";
  for (int i = 0; i < 9000; ++i) deep += "</a>";
  nlohmann::json dump = runAgainst(
      "<!DOCTYPE z [<!ENTITY l \"lollollol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">]><z><count>&l2;</count>" +
      deep + "</z>");
  EXPECT_EQ(dump["ads"]["loaded"], 0);
  EXPECT_EQ(dump["ads"]["count"], 0);
}

TEST_F(HouseAds, ListsAndPicturesOfEveryAcceptedForm) {
  struct Case {
    const char* what;
    ListSpec list;
    std::map<std::string, AdServer::Document> more;
    int loaded;
    int width;  // of the picture on show when there is one advertisement; 0: any
    std::string link, tag;  // of the advertisement on show; empty: goodList's
  };
  const std::string jpg = jpeg(520, 100, 0xFF7B4FA0u);
  ListSpec cdata = goodList(1);
  cdata.img = {"<![CDATA[" + ads.url("/ad0.png") + "]]>"};
  cdata.url = {"\n    <![CDATA[https://example.org/a?x=1&y=2]]>\n  "};
  cdata.sql = {"<![CDATA[tag&1]]>"};
  ListSpec jpeg1 = goodList(1);
  jpeg1.img = {ads.url("/ad.jpg")};
  ListSpec mislabelled = goodList(2);
  mislabelled.img = {ads.url("/jpeg-as.png"), ads.url("/png-as.jpg")};
  ListSpec zeros = goodList(3);
  zeros.count = "03";
  const Case cases[] = {
      {"links, tags and pictures in CDATA", cdata, {}, 1, PICTURE_W, "https://example.org/a?x=1&y=2", "tag&1"},
      {"a JPEG picture", jpeg1, {{"/ad.jpg", {jpg, "image/jpeg"}}}, 1, 520, "", ""},
      {"the bytes tell the format, not the name or the type", mislabelled,
       {{"/jpeg-as.png", {jpg, "image/png"}}, {"/png-as.jpg", {pictures[1], "image/jpeg"}}}, 2, 0, "", ""},
      {"a count with a leading zero", zeros, {}, 3, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartApp();
    for (const auto& [path, doc] : c.more) ads.serve(path, doc);
    serveList(c.list);
    std::size_t reportsBefore = ads.reports().size();
    initAndSettle();
    EXPECT_EQ(TaloAD::loadedCount(), c.loaded);
    auto screen = screenOnStage();
    screen->addChild(TaloAD::getInstance());
    ASSERT_TRUE(TaloAD::showing());
    if (c.width) {
      EXPECT_EQ(shownWidth(), c.width);
    }
    int k = TaloAD::adRandomNum();
    tapAd();
    ASSERT_TRUE(settle());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0]["url"], c.link.empty() ? "https://example.org/android/" + std::to_string(k) : c.link);
    auto reports = ads.reports();
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_EQ(reports.back().buttonName, "DURAR_" + (c.tag.empty() ? "tag" + std::to_string(k) : c.tag));
  }
}

TEST_F(HouseAds, AFetchAskedForWhileOneIsInFlightJoinsIt) {
  ListSpec slow = goodList(1);
  ads.serve("/zovAD.xml", {listXml(slow), "text/xml", 300});
  init();
  // The map asks twice while it builds itself, in the same frame as each other.
  TaloAD::getInstance(144, 0);
  TaloAD::getInstance(144, 0);
  EXPECT_EQ(TaloAD::listRequests(), 1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ads.gets("/zovAD.xml"), 1) << "one download served the three asks";
  EXPECT_TRUE(TaloAD::showing());

  // Once that answer is in, the next asks make one new download, whose own answer is taken.
  serveList(goodList(2));
  TaloAD::getInstance(144, 0);
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ads.gets("/zovAD.xml"), 2);
  EXPECT_EQ(TaloAD::listRequests(), 2);
  EXPECT_EQ(TaloAD::loadedCount(), 2) << "the second list replaced the first";

  // A failed download ends too: the ask after it starts afresh.
  ads.serve("/zovAD.xml", {"", "text/xml", 0, "/nowhere.xml"});
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  serveList(goodList(3));
  TaloAD::getInstance(144, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(TaloAD::loadedCount(), 3);
}

TEST_F(HouseAds, APictureOfAReplacedListIsDropped) {
  struct Case {
    const char* what;
    ListSpec replacement;
    int loaded;
    int width;  // of the picture on show; -1: none is
  };
  ListSpec offline = goodList(3);
  offline.network = "Offline";
  ListSpec unusable = goodList(3);
  unusable.img = {"file:///etc/passwd", "ftp://example.org/1.png", ""};
  ListSpec own = goodList(1);
  own.img = {ads.url("/ad2.png")};
  const Case cases[] = {
      {"by a list that loads no pictures", offline, 0, -1},
      {"by a list with no usable advertisement", unusable, 0, -1},
      {"by a list with a picture of its own", own, 1, PICTURE_W + 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartApp();
    const int before = ads.gets("/ad0.png");
    ads.serve("/ad0.png", {pictures[0], "image/png", 500});
    serveList(goodList(2));
    init();
    ASSERT_TRUE(runUntil([&] { return ads.gets("/ad0.png") > before; })) << "the first picture was not asked for";
    serveList(c.replacement);
    auto screen = screenOnStage();
    screen->addChild(TaloAD::getInstance(144, 0));
    // Past the slow picture's answer: it would have arrived by now.
    runFor(800);
    ASSERT_TRUE(settle());
    EXPECT_EQ(TaloAD::loadedCount(), c.loaded);
    EXPECT_EQ(TaloAD::showing(), c.width >= 0);
    EXPECT_EQ(shownWidth(), c.width) << "the old list's first picture is never paired with the new list";
    if (c.width >= 0) {
      EXPECT_EQ(TaloAD::adRandomNum(), 0);
    }
    EXPECT_EQ(ads.gets("/ad1.png"), 0) << "the old list's loading went no further";
  }
}

TEST_F(HouseAds, OnlyATapOnTheBannerCountsNotASwipe) {
  serveList(goodList(1));
  initAndSettle("Android", true, false);
  auto screen = screenOnStage();
  screen->addChild(TaloAD::getInstance(144, 0));
  // The list asked for again comes back before the taps: a list arriving draws the banner afresh.
  ASSERT_TRUE(settle());
  ASSERT_TRUE(TaloAD::showing());
  const rt::Point c{144 + PICTURE_W / 2.0, PICTURE_H / 2.0};
  auto at = [&](double dx, double dy) { return rt::Point{c.x + dx, c.y + dy}; };
  struct Case {
    const char* what;
    std::vector<rt::Point> path;  // press, moves, release
    bool opens;
  };
  const std::vector<Case> cases = {
      {"a tap", {c, c}, true},
      {"a wobble of 79 px", {c, at(79, 0), at(40, 0), c}, true},
      {"a swipe of 80 px that comes back", {c, at(40, 0), at(80, 0), c}, false},
      {"a swipe across, released on the banner", {c, at(-100, 0), at(-200, 0)}, false},
      {"a release 150 px away with no move between", {c, at(150, 0)}, false},
      {"a diagonal of 85 px", {c, at(60, 40), at(60, 60), c}, false},
      {"a tap after a swipe", {c, c}, true},
  };
  std::size_t expected = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    app->input().press(k.path.front());
    app->step();
    for (std::size_t i = 1; i + 1 < k.path.size(); ++i) {
      app->input().move(k.path[i]);
      app->step();
    }
    app->input().release(k.path.back());
    app->step();
    if (k.opens) ++expected;
    EXPECT_EQ(opened().size(), expected);
  }
}

TEST(TaloADList, CountIsAWholeNumberFromOneToSix) {
  struct Case {
    const char* text;
    std::optional<int> count;
  };
  const Case cases[] = {{"1", 1}, {"6", 6}, {" 3\n", 3}, {"03", 3}, {"006", 6}, {"0", {}}, {"00", {}}, {"010", {}}, {"07", {}}, {"7", {}}, {"10", {}}, {"-1", {}},
                        {"2.0", {}}, {"+2", {}}, {"", {}}, {"two", {}}, {"4 4", {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(TaloADList::parseCount(c.text), c.count) << '"' << c.text << '"';
  }
}

TEST(TaloADList, ReadsOnlyTheFieldsItNeedsFromTheRightColumn) {
  const std::string xml =
      "<anything><count>2</count><count>5</count><network>Networking</network>"
      "<listImg><img0> https://a.example/0.png </img0><img1>http://a.example/1.png</img1><img1>x</img1></listImg>"
      "<listUrl><url0>https://a/0</url0><url1>https://a/1</url1><url6>https://i/0</url6><url7>https://i/1</url7>"
      "</listUrl><listSql><sql0>s0</sql0><sql1>s&amp;1</sql1></listSql><!-- a note --><?pi data?></anything>";
  TaloADLimits limits;
  auto android = TaloADList::read(xml, 0, limits);
  ASSERT_TRUE(android);
  EXPECT_EQ(android->count, 2) << "only the first count counts";
  EXPECT_TRUE(android->networking);
  ASSERT_EQ(android->ads.size(), 2u);
  EXPECT_EQ(android->ads[0].img, "https://a.example/0.png");
  EXPECT_EQ(android->ads[1].img, "http://a.example/1.png");
  EXPECT_EQ(android->ads[1].link, "https://a/1");
  EXPECT_EQ(android->ads[1].tag, "s&1");
  auto ios = TaloADList::read(xml, 6, limits);
  ASSERT_TRUE(ios);
  EXPECT_EQ(ios->ads[0].link, "https://i/0");
  EXPECT_EQ(ios->ads[1].link, "https://i/1");

  // CDATA is text like any other; what it holds is taken as written, entities and all.
  const std::string wrapped =
      "<z><count><![CDATA[1]]></count><network><![CDATA[Networking]]></network>"
      "<listImg><img0><![CDATA[https://a.example/0.png]]></img0></listImg>"
      "<listUrl><url0> <![CDATA[https://a/0?x=1&y=<2>]]> </url0></listUrl>"
      "<listSql><sql0><![CDATA[&amp;]]></sql0></listSql></z>";
  auto cdata = TaloADList::read(wrapped, 0, limits);
  ASSERT_TRUE(cdata);
  EXPECT_EQ(cdata->count, 1);
  EXPECT_TRUE(cdata->networking);
  ASSERT_EQ(cdata->ads.size(), 1u);
  EXPECT_EQ(cdata->ads[0].img, "https://a.example/0.png");
  EXPECT_EQ(cdata->ads[0].link, "https://a/0?x=1&y=<2>");
  EXPECT_EQ(cdata->ads[0].tag, "&amp;");
}

TEST(TaloADList, EveryCorpusListIsReadWithinItsCapsOrRefused) {
  namespace fs = std::filesystem;
  const fs::path corpus = fs::path(rt::test::sourceDir()) / "tests/fuzz/corpus/ad-list";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << corpus;
  const TaloADLimits limits;
  // What some files must come to; the rest only stay within the caps.
  const std::map<std::string, int> counts = {{"seed-list.xml", 3}, {"seed-cdata.xml", 3}, {"seed-one.xml", 1},
                                             {"seed-no-network.xml", 3}, {"entity-count.xml", 0},
                                             {"over-64k.xml", 0}, {"count-7.xml", 0}, {"count-long-zeros.xml", 4}};
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const std::string text = rt::test::readFile(file.string());
    for (int column : {0, 6}) {
      const std::optional<TaloADList> list = TaloADList::read(text, column, limits);
      if (auto it = counts.find(name); it != counts.end()) {
        EXPECT_EQ(list ? list->count : 0, it->second);
      }
      if (!list) continue;
      EXPECT_GE(list->count, 1);
      EXPECT_LE(list->ads.size(), static_cast<std::size_t>(list->count));
      for (const TaloADList::Ad& ad : list->ads) {
        EXPECT_TRUE(ad.img.starts_with("http://") || ad.img.starts_with("https://") || ad.img.starts_with("HTTP"))
            << ad.img.substr(0, 80);
        EXPECT_LE(ad.link.size(), limits.addressBytes);
        EXPECT_LE(ad.tag.size(), limits.tagBytes);
      }
      if (name == "seed-list.xml") {
        ASSERT_EQ(list->ads.size(), 3u);
        EXPECT_EQ(list->ads[2].link, column == 0 ? "https://example.org/android/2" : "https://example.org/ios/2");
      }
    }
  }
}

}  // namespace
}  // namespace durar
