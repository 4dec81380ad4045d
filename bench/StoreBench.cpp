// Durable saves of the player's store (each one synced before it returns) and a load of every key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "runtime/store/Store.hpp"

namespace {

std::filesystem::path freshFile() {
  auto dir = std::filesystem::temp_directory_path() / ("durar-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  return dir / "store.db";
}

nlohmann::json passArray(int passed) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < 17; ++i) a.push_back(i > 0 && i <= passed);
  return a;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}

/// How long `write` takes, in microseconds; what it returns is kept from the optimiser.
template <typename F>
double timedMicros(F&& write) {
  auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(write());
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// One save per iteration; reports the median and the 99th percentile of single saves.
void DurableSave(benchmark::State& state) {
  auto file = freshFile();
  rt::Store store(file);
  std::vector<double> micros;
  int n = 0;
  for (auto _ : state) {
    micros.push_back(timedMicros([&] { return store.save("DURAR", "LevelPassAry", passArray(n++ % 16)); }));
  }
  reportPercentiles(state, micros);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(DurableSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

/// One pass joined into the stored array per iteration, as a level's pass is: read and written in one
/// transaction under the write lock.
void DurableUpdate(benchmark::State& state) {
  auto file = freshFile();
  rt::Store store(file);
  std::vector<double> micros;
  int n = 0;
  for (auto _ : state) {
    const int passed = n++ % 16;
    micros.push_back(timedMicros([&] {
      return store.update("DURAR", "LevelPassAry", [passed](const std::optional<nlohmann::json>&) {
        return std::optional<nlohmann::json>(passArray(passed));
      });
    }));
  }
  reportPercentiles(state, micros);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(DurableUpdate)->Iterations(2000)->Unit(benchmark::kMicrosecond);

/// Every key the game keeps, read one by one as the screens do, and then the whole store at once.
void LoadAllKeys(benchmark::State& state) {
  auto file = freshFile();
  rt::Store store(file);
  std::vector<std::string> keys = {"LevelPassAry", "PromptInt", "AnsInt"};
  for (int lv = 1; lv <= 3; ++lv)
    for (const char* what : {"Click", "Clear", "Right"}) keys.push_back("LV" + std::to_string(lv) + what);
  store.save("DURAR", "LevelPassAry", passArray(7));
  for (size_t i = 1; i < keys.size(); ++i) store.save("DURAR", keys[i], static_cast<int>(i));
  for (auto _ : state) {
    for (const auto& key : keys) benchmark::DoNotOptimize(store.load("DURAR", key));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(LoadAllKeys)->Unit(benchmark::kMicrosecond);

void LoadWholeStore(benchmark::State& state) {
  auto file = freshFile();
  rt::Store store(file);
  for (int i = 0; i < 12; ++i) store.save("DURAR", "key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store.contents());
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(LoadWholeStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
