#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/library/SymbolReader.hpp"

namespace {

/// A screen's worth of art: 20 layers of shapes on spans, a nested clip, labels and keyframes.
std::string screenLibrary() {
  std::string children;
  for (int i = 0; i < 20; ++i) {
    if (!children.empty()) children += ",";
    children += R"({"name": "part)" + std::to_string(i) + R"(", "frames": [)" + std::to_string(1 + i % 5) +
                R"(, 30], "shape": {"type": "roundRect", "width": 90, "height": 90, "radius": 20, "fill": "#F5C400"},
                "x": 10, "keys": [{"frame": 20, "x": 200, "tween": true}, {"frame": 30, "x": 10}]})";
  }
  return R"({"symbols": {
    "Badge": {"kind": "clip", "frames": 10, "labels": {"on": 1, "off": 6},
              "children": [{"name": "dot", "shape": {"type": "circle", "radius": 30, "fill": "#D8342C"}}]},
    "Screen": {"kind": "clip", "frames": 30, "play": true, "children": [)" +
         children + R"(, {"name": "badge", "symbol": "Badge", "x": 600}]}}})";
}

struct LibraryDir {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "durar-library-bench";
  LibraryDir() {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "screen.json") << screenLibrary();
  }
  ~LibraryDir() { std::filesystem::remove_all(dir); }
};

void BM_CreateScreen(benchmark::State& state) {
  LibraryDir files;
  rt::Library lib(files.dir.string(), files.dir.string());
  for (auto _ : state) benchmark::DoNotOptimize(lib.create("Screen"));
}
BENCHMARK(BM_CreateScreen);

/// One tick of the clips of a busy stage: `n` playing screens of 21 timeline children each.
void BM_AdvanceStage(benchmark::State& state) {
  LibraryDir files;
  rt::Library lib(files.dir.string(), files.dir.string());
  auto stage = std::make_shared<rt::Stage>();
  for (int i = 0; i < state.range(0); ++i) stage->addChild(lib.createClip("Screen"));
  for (auto _ : state) rt::Clip::advanceTree(stage);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceStage)->Arg(1)->Arg(10)->Arg(100);

/// Reading the game's largest library file, as the start does for every file.
void BM_ReadLibraryFile(benchmark::State& state) {
  const std::string path = DURAR_BENCH_SOURCE_DIR "/assets/library/find-level.json";
  for (auto _ : state) {
    std::vector<rt::SymbolSpec> specs;
    std::vector<std::string> problems;
    benchmark::DoNotOptimize(rt::SymbolReader::readFile(path, specs, problems));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadLibraryFile);

/// Reading the whole built library, as a headless start does (a window's idle time reads it in pieces).
void BM_ReadLibraryFolder(benchmark::State& state) {
  for (auto _ : state) {
    rt::Library library(DURAR_BENCH_ASSET_DIR "/library", DURAR_BENCH_ASSET_DIR);
    benchmark::DoNotOptimize(library.classNames());
  }
}
BENCHMARK(BM_ReadLibraryFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

/// What a window's start reads of it before the first frame: the opening clip's symbol, found on demand.
void BM_ReadLibraryForTheOpeningClip(benchmark::State& state) {
  for (auto _ : state) {
    rt::Library library(DURAR_BENCH_ASSET_DIR "/library", DURAR_BENCH_ASSET_DIR);
    benchmark::DoNotOptimize(library.find("Copyright"));
  }
}
BENCHMARK(BM_ReadLibraryForTheOpeningClip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
