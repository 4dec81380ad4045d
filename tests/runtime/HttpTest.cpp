#include "runtime/net/Http.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "runtime/anim/Clock.hpp"
#include "runtime/app/App.hpp"
#include "runtime/net/UrlOpener.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/LoopbackServer.hpp"
#include "tests/support/TestApp.hpp"
#include "tests/support/SmallWindow.hpp"

namespace {

using rt::Http;
using rt::HttpRequest;
using rt::HttpResponse;

HttpRequest requestFor(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

/// Polls until nothing is in flight or a real-time bound passes; returns false on the bound.
bool settle(Http& http, double boundMs = 10000) {
  double until = rt::Clock::wallMs() + boundMs;
  while (http.poll() > 0) {
    if (rt::Clock::wallMs() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class HttpLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server;
    s.Get("/list.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<ads count=\"1\"/>", "text/xml");
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200 * 1024, 'x'), "text/plain");
    });
    s.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
      ++redirects;
      res.set_redirect("/loop");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Post("/Connections/TaloAD.php", [this](const httplib::Request& req, httplib::Response& res) {
      posted = req.body;
      field = req.has_param("button_name") ? req.get_param_value("button_name") : "<none>";
      fields = req.params.size();
      res.set_content("ok", "text/plain");
    });
    server.start();
  }

  HttpResponse fetch(HttpRequest r) {
    HttpResponse got;
    bool called = false;
    auto handle = http.request(std::move(r), [&](const HttpResponse& resp) {
      got = resp;
      called = true;
    });
    EXPECT_TRUE(settle(http)) << "the transfer did not end within its bound";
    EXPECT_TRUE(called);
    return got;
  }

  rt::test::LoopbackServer server;
  Http http;
  std::atomic<int> redirects{0};
  std::string posted, field;
  size_t fields = 0;
};

TEST_F(HttpLoopback, GetsADocument) {
  HttpResponse r = fetch(requestFor(server.url("/list.xml")));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<ads count=\"1\"/>");
  ASSERT_EQ(http.history().size(), 1u);
  EXPECT_EQ(http.history()[0]["status"], 200);
}

TEST_F(HttpLoopback, FailuresComeBackAsErrorsNotBodies) {
  struct Case {
    const char* what;
    std::string url;
    long totalTimeoutMs = 15000;
  };
  Case cases[] = {
      {"larger than its cap", server.url("/huge")},
      {"an endless redirect", server.url("/loop")},
      {"a status that is not 2xx", server.url("/missing")},
      {"slower than the total timeout", server.url("/slow"), 300},
      {"a redirect to another protocol", server.url("/to-file")},
      {"a protocol other than http", "file:///etc/passwd"},
      {"nobody listening", "http://127.0.0.1:1/none"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpRequest request = requestFor(c.url);
    request.totalTimeoutMs = c.totalTimeoutMs;
    HttpResponse r = fetch(request);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_LE(redirects.load(), 4) << "redirects are capped at 3";
}

TEST_F(HttpLoopback, PostsAnEncodedFormFieldThatArrivesWhole) {
  HttpRequest r = requestFor(server.url("/Connections/TaloAD.php"));
  r.method = "POST";
  r.body = Http::formBody({{"button_name", "a&b=c d"}});
  HttpResponse resp = fetch(r);
  EXPECT_TRUE(resp.ok) << resp.error;
  EXPECT_EQ(posted, "button_name=a%26b%3Dc%20d");
  EXPECT_EQ(field, "a&b=c d");
  EXPECT_EQ(fields, 1u);
}

TEST_F(HttpLoopback, DroppingTheHandleCancelsAndNeverCallsBack) {
  bool called = false;
  {
    auto handle = http.get(server.url("/slow"), 1024, [&](const HttpResponse&) { called = true; });
    http.poll();
  }
  EXPECT_EQ(http.poll(), 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(http.history()[0]["error"], "cancelled");
}

TEST_F(HttpLoopback, TheLogKeepsTheNewestTransfersAndOutlivesTheirEntries) {
  // The first transfer is still in flight when its entry is pushed out of the log.
  bool slowDone = false;
  auto slow = http.get(server.url("/slow"), 1024, [&](const HttpResponse& r) { slowDone = r.ok; });
  const std::size_t quick = Http::HISTORY_LIMIT + 5;
  int failed = 0;
  std::vector<rt::Connection> handles;
  for (std::size_t i = 0; i < quick; ++i) {
    // Refused by protocol on the first poll: no socket, no waiting.
    handles.push_back(http.get("file:///quick/" + std::to_string(i), 1024, [&](const HttpResponse&) { ++failed; }));
    if (handles.size() % 100 == 0) http.poll();
  }
  ASSERT_TRUE(settle(http));
  EXPECT_TRUE(slowDone) << "a transfer whose entry was dropped still completes";
  EXPECT_EQ(failed, static_cast<int>(quick));

  nlohmann::json log = http.history();
  ASSERT_EQ(log.size(), Http::HISTORY_LIMIT);
  EXPECT_EQ(http.droppedHistory(), 6u);
  EXPECT_EQ(log.front()["url"], "file:///quick/5");
  EXPECT_EQ(log.back()["url"], "file:///quick/" + std::to_string(quick - 1));
  for (const auto& entry : log) {
    ASSERT_TRUE(entry.contains("error")) << entry.dump();
    ASSERT_NE(entry["status"], 200) << "the dropped transfer's outcome landed on another entry: " << entry.dump();
  }
}

TEST_F(HttpLoopback, ACompletionMayStartAnotherTransfer) {
  std::vector<std::string> bodies;
  rt::Connection second;
  auto first = http.get(server.url("/list.xml"), 1024, [&](const HttpResponse& r) {
    bodies.push_back(r.body);
    second = http.get(server.url("/list.xml"), 1024, [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
  });
  ASSERT_TRUE(settle(http));
  EXPECT_EQ(bodies.size(), 2u);
}

// In a window the network library is opened once a frame is shown: what was asked before waits, then goes.
TEST(HttpInAWindow, ARequestMadeBeforeTheFirstFrameGoesOutOnceAFrameIsShown) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL and EGL libraries behind SDL's offscreen driver leak on unload; the plain build runs this";
#endif
  rt::test::LoopbackServer server;
  server.server.Get("/list.xml", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<ads/>", "text/xml");
  });
  server.start();
  rt::test::TempDir dir;
  std::unique_ptr<rt::App> app;
  try {
    rt::test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    app = std::make_unique<rt::App>(rt::App::Mode::Window, rt::test::smallWindowOptions(dir));
  } catch (const rt::WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  Http http(*app);
  HttpResponse got;
  int calls = 0;
  auto handle = http.request(requestFor(server.url("/list.xml")), [&](const HttpResponse& r) {
    got = r;
    ++calls;
  });
  double until = rt::Clock::wallMs() + 300;
  while (rt::Clock::wallMs() < until) {
    EXPECT_EQ(http.poll(), 1) << "waiting, not lost";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(calls, 0) << "nothing is sent before a frame is shown";
  EXPECT_EQ(app->presentedFrames(), 0u);
  app->invalidate();
  ASSERT_TRUE(app->presentIfChanged());
  EXPECT_TRUE(settle(http));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body, "<ads/>");
  ASSERT_EQ(http.history().size(), 1u);
  EXPECT_EQ(http.history()[0]["status"], 200);
}

TEST(Http, UrlEncodingEscapesAllButUnreserved) {
  EXPECT_EQ(Http::urlEncode("AZaz09-_.~"), "AZaz09-_.~");
  EXPECT_EQ(Http::urlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(Http::formBody({{"a", "1"}, {"b c", "2&3"}}), "a=1&b%20c=2%263");
}

TEST(UrlOpener, OpensOnlyWebAndStoreLinks) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.org/app", true}, {"http://example.org", true},
      {"market://details?id=org.example.app", true}, {"HTTPS://EXAMPLE.ORG", true},
      {"", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"https:", false}, {"example.org", false}, {"https://example.org/\n--flag", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::UrlOpener::allowed(c.url), c.allowed) << '"' << c.url << '"';
}

class UrlOpenerInApp : public rt::test::TestApp {};

TEST_F(UrlOpenerInApp, RecordsEveryRequestForTheDump) {
  auto& opener = app->service<rt::UrlOpener>();
  EXPECT_TRUE(opener.open("https://example.org"));
  EXPECT_FALSE(opener.open("file:///x"));
  auto urls = app->dumpSections()["urls"];
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0]["opened"], true);
  EXPECT_EQ(urls[1]["opened"], false);
}

}  // namespace
