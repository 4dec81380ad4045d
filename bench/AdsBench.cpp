#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/ad/TaloADPicture.hpp"
#include "game/lib/ad/TaloADPictureCheck.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/LoopbackServer.hpp"

namespace {

/// The bytes of the file at `path`, which is then removed.
std::string takeFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[8192];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) bytes.append(buffer, n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  return bytes;
}

// The server sends every answer in small pieces with pauses, as a poor mobile link would: a picture takes
// a few hundred milliseconds, so frames keep running while transfers are open.
constexpr std::size_t PIECE_BYTES = 2048;
constexpr int PIECE_PAUSE_MS = 3;

void trickle(httplib::Response& res, std::shared_ptr<const std::string> body, const char* type) {
  res.set_content_provider(body->size(), type, [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    std::this_thread::sleep_for(std::chrono::milliseconds(PIECE_PAUSE_MS));
    sink.write(body->data() + offset, std::min(length, PIECE_BYTES));
    return true;
  });
}

/// A slow loopback ads server. Each list has another count than the one before, so each arrival replaces
/// the list in use and loads all its pictures again.
class SlowAdServer {
 public:
  SlowAdServer() {
    // Noisy pictures: PNG cannot squeeze them, so they are big enough to take many pieces.
    for (int k = 0; k < 3; ++k) pictures_[k] = std::make_shared<const std::string>(noisyPicture(k));
    server_.server.Get("/zovAD.xml", [this](const httplib::Request&, httplib::Response& res) {
      int count = 2 + (lists_++ % 2);
      std::string xml = "<zovAD><count>" + std::to_string(count) + "</count><network>Networking</network><listImg>";
      for (int k = 0; k < count; ++k)
        xml += "<img" + std::to_string(k) + ">" + server_.url("/ad" + std::to_string(k) + ".png") + "</img" +
               std::to_string(k) + ">";
      xml += "</listImg></zovAD>";
      trickle(res, std::make_shared<const std::string>(xml), "text/xml");
    });
    server_.server.Get(R"(/ad(\d)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      trickle(res, pictures_[std::stoi(req.matches[1].str()) % 3], "image/png");
    });
    server_.start();
  }
  std::string listUrl() const { return server_.url("/zovAD.xml"); }
  int lists() const { return lists_.load(); }

 private:
  static std::string noisyPicture(int k) {
    rt::BitmapData picture(560, 120);
    auto* pixels = static_cast<std::uint32_t*>(picture.surface()->pixels);
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(k);
    for (int i = 0; i < 560 * 120; ++i) {
      state = state * 1664525u + 1013904223u;
      pixels[i] = 0xFF000000u | (state >> 8);
    }
    std::string path = "/tmp/durar-ads-bench-noise-" + std::to_string(k) + ".png";
    rt::savePng(picture, path);
    return takeFile(path);
  }

  rt::test::LoopbackServer server_;
  std::shared_ptr<const std::string> pictures_[3];
  std::atomic<int> lists_{0};
};

/// A screen of the size the map has: a painted background, forty pictures, a few captions, and tweens that
/// keep part of it moving.
std::shared_ptr<rt::Container> buildScreen() {
  auto screen = std::make_shared<rt::Container>();
  auto bg = std::make_shared<rt::Shape>();
  bg->graphics().beginFill(0x8FD3F4);
  bg->graphics().drawRect(0, 0, 1280, 768);
  bg->graphics().beginFill(0x5FAF4A);
  bg->graphics().drawRoundRect(0, 520, 1280, 248, 40);
  screen->addChild(bg);
  auto card = std::make_shared<rt::BitmapData>(180, 140);
  SDL_FillRect(card->surface(), nullptr, 0xFFFFF3D6u);
  for (int i = 0; i < 40; ++i) {
    auto picture = std::make_shared<rt::Bitmap>(card);
    picture->x = (i % 10) * 128.0;
    picture->y = 160 + (i / 10) * 140.0;
    picture->scaleX = picture->scaleY = 0.6;
    screen->addChild(picture);
    if (i % 4 == 0) rt::tween(picture, {{"y", picture->y + 30}}, {.duration = 100});
  }
  for (int i = 0; i < 4; ++i) {
    rt::TextFormat format;
    format.size = 40;
    format.color = 0x3B2A20;
    auto caption = std::make_shared<rt::TextField>("Unit " + std::to_string(i + 1), format);
    caption->x = 100 + i * 280.0;
    caption->y = 680;
    screen->addChild(caption);
  }
  return screen;
}

/// One frame as the window's loop runs it (network poll, clock, tweens, clips, enterFrame, drawing),
/// on the map-sized screen; with downloads on, the banner keeps fetching lists and pictures from the slow
/// server, and a new list is asked for as soon as the last one has settled.
void BM_FrameWhileAdsDownload(benchmark::State& state) {
  bool downloading = state.range(0) != 0;
  bool drawing = state.range(1) != 0;
  std::unique_ptr<SlowAdServer> server;
  rt::Options options;
  options.headless = true;
  options.dataDir = "/tmp/durar-ads-bench";
  options.assetDir = DURAR_BENCH_ASSET_DIR;
  if (downloading) {
    server = std::make_unique<SlowAdServer>();
    options.adsUrl = server->listUrl();
  }
  {
    rt::App app(rt::App::Mode::Headless, options);
    auto screen = buildScreen();
    app.stage().addChild(screen);
    durar::TaloAD::init("Android", downloading ? durar::TaloAD::listAddressSetting() : std::string(), "DURAR", false);
    screen->addChild(durar::TaloAD::getInstance());
    long framesWithTransfers = 0, frames = 0;
    double worstUs = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      app.step();
      if (drawing) app.render();
      worstUs = std::max(worstUs, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      ++frames;
      if (!downloading) continue;
      if (app.pollNetwork() > 0) ++framesWithTransfers;
      else durar::TaloAD::getInstance(144, 0);
    }
    state.counters["framesWithTransfers"] =
        benchmark::Counter(static_cast<double>(framesWithTransfers) / static_cast<double>(std::max(frames, 1L)));
    // The slowest frame: the one that decodes a picture, when downloading.
    state.counters["worstFrameUs"] = worstUs;
    if (server) state.counters["lists"] = server->lists();
  }
  state.SetLabel(std::string(downloading ? "downloading from a slow loopback server" : "no download") +
                (drawing ? ", drawn" : ", not drawn"));
}
// Second argument: whether the frame is drawn too (the window's loop draws each frame; without drawing the
// cost of polling and decoding stands out).
BENCHMARK(BM_FrameWhileAdsDownload)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"download", "draw"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0)
    ->UseRealTime();

/// The largest banner allowed, 1024 x 512 of noise, as PNG (about 1.6 MB) or JPEG.
std::string largestPicture(bool jpeg) {
  rt::BitmapData picture(1024, 512);
  auto* pixels = static_cast<std::uint32_t*>(picture.surface()->pixels);
  std::uint32_t state = 777u;
  for (int i = 0; i < 1024 * 512; ++i) {
    state = state * 1664525u + 1013904223u;
    pixels[i] = 0xFF000000u | (state >> 8);
  }
  std::string path = std::string("/tmp/durar-ads-bench-largest.") + (jpeg ? "jpg" : "png");
  if (jpeg) IMG_SaveJPG(picture.surface(), path.c_str(), 90);
  else rt::savePng(picture, path);
  return takeFile(path);
}

/// The structural walk that runs before every banner picture is decoded, beside the decode itself.
void BM_BannerPicture(benchmark::State& state) {
  const bool jpeg = state.range(0) == 1, decode = state.range(1) == 1;
  const std::string bytes = largestPicture(jpeg);
  for (auto _ : state) {
    if (decode) {
      std::string why;
      benchmark::DoNotOptimize(durar::TaloADPicture::decode(bytes, durar::TaloADLimits{}, why));
    } else {
      benchmark::DoNotOptimize(durar::TaloADPictureCheck::check(bytes, 1024, 512));
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  std::string label = jpeg ? "JPEG " : "PNG ";
  label += std::to_string(bytes.size());
  label += decode ? " bytes, check and decode" : " bytes, check only";
  state.SetLabel(label);
}
BENCHMARK(BM_BannerPicture)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"jpeg", "decode"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
