// The hidden-object pictures: loading each built picture (made at twice its size) as the level does, and
// rasterising its SVG as the build does. Memory is the picture's pixels in memory.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/display/BitmapData.hpp"

namespace {

const char* const kKeys[] = {"a1", "b1", "c1", "d1", "d2", "d3", "e1", "e2", "f1", "g1", "g2", "h1", "i1", "i2", "j1"};

void BM_LoadPicture(benchmark::State& state) {
  std::string key = kKeys[state.range(0)];
  std::string path = std::string(DURAR_BENCH_ASSET_DIR) + "/art/zoom/find/" + key + ".png";
  state.SetLabel(key);
  double bytes = 0;
  for (auto _ : state) {
    auto picture = rt::BitmapData::load(path, 2);
    if (!picture) {
      state.SkipWithError(("no picture " + path + ": build the assets first").c_str());
      return;
    }
    bytes = 4.0 * picture->pixelWidth() * picture->pixelHeight();
    benchmark::DoNotOptimize(picture);
  }
  state.counters["MiB"] = bytes / (1024 * 1024);
}
BENCHMARK(BM_LoadPicture)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

void BM_RasterisePicture(benchmark::State& state) {
  std::string key = kKeys[state.range(0)];
  std::string svg = std::string(DURAR_BENCH_SOURCE_DIR) + "/assets/art/zoom/find/" + key + ".svg";
  std::string png = (std::filesystem::temp_directory_path() / ("durar-bench-" + key + ".png")).string();
  std::string cmd = std::string(DURAR_BENCH_RSVG) + " --zoom=2 --format=png --output='" + png + "' '" + svg + "'";
  state.SetLabel(key);
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError(("cannot rasterise " + svg).c_str());
      return;
    }
  std::filesystem::remove(png);
}
BENCHMARK(BM_RasterisePicture)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
