#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/app/App.hpp"
#include "runtime/display/Fonts.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/display/TextLayout.hpp"

namespace {

// A caption-sized paragraph in each language, as the game shows on its fact cards.
const std::string kTexts[] = {
    "A stick insect can look just like a twig, so birds fly right past it. It sits still all day and eats leaves at night.",
    "竹節蟲看起來就像一根小樹枝，所以鳥兒會直接飛過去。牠白天一動也不動，晚上才出來吃葉子。",
    "竹节虫看起来就像一根小树枝，所以鸟儿会直接飞过去。它白天一动也不动，晚上才出来吃叶子。",
    "我最喜歡 stick insects 和 ladybirds，你呢？They are my garden friends!",
};
const char* kNames[] = {"en", "tc", "sc", "mixed"};

rt::App& app() {
  static rt::App* instance = [] {
    rt::Options options;
    options.headless = true;
    options.dataDir = "/tmp/durar-text-bench";
    return new rt::App(rt::App::Mode::Headless, options);
  }();
  return *instance;
}

rt::TextFormat format() {
  rt::TextFormat f;
  f.size = 34;
  return f;
}

std::shared_ptr<rt::TextField> field(int language) {
  app();  // text fields take their fonts from the running app
  auto t = std::make_shared<rt::TextField>(kTexts[language], format());
  t->setBox(600, 0);
  return t;
}

// The layout made from scratch each time: what a change of text, format or box costs.
void BM_LayoutUncached(benchmark::State& state) {
  rt::Fonts& fonts = app().service<rt::Fonts>();
  const std::string& text = kTexts[state.range(0)];
  rt::TextLayout::Box box;
  box.width = 600;
  for (auto _ : state) benchmark::DoNotOptimize(rt::TextLayout::compute(fonts, text, format(), box));
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_LayoutUncached)->DenseRange(0, 3);

// Asking an unchanged field for its size: the cached layout.
void BM_LayoutCached(benchmark::State& state) {
  auto t = field(static_cast<int>(state.range(0)));
  t->numLines();
  for (auto _ : state) benchmark::DoNotOptimize(t->textWidth() + t->numLines());
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_LayoutCached)->DenseRange(0, 3);

// A field whose text changes every frame (a counter, say): layout and picture each time.
void BM_PictureUncached(benchmark::State& state) {
  int language = static_cast<int>(state.range(0));
  auto t = field(language);
  std::string texts[2] = {kTexts[language], kTexts[language] + "!"};
  int flip = 0;
  for (auto _ : state) {
    t->setText(texts[flip ^= 1]);
    benchmark::DoNotOptimize(t->picture(state.range(1) / 4.0));
  }
  state.SetLabel(std::string(kNames[language]) + " at scale " + std::to_string(state.range(1) / 4.0).substr(0, 4));
}
BENCHMARK(BM_PictureUncached)->ArgsProduct({{0, 1}, {4, 6, 8}})->Unit(benchmark::kMicrosecond);

// The picture of an unchanged field, as every frame after the first draws it.
void BM_PictureCached(benchmark::State& state) {
  auto t = field(static_cast<int>(state.range(0)));
  t->picture(1);
  for (auto _ : state) benchmark::DoNotOptimize(t->picture(1));
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_PictureCached)->DenseRange(0, 1);

}  // namespace

BENCHMARK_MAIN();
