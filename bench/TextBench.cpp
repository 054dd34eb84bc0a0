// A counter of the board changing: the text of five fields of one style (a number over its four
// outline copies, as the floaters beside the counters are drawn) set to the next value, laid out
// and measured. The numbers run through more values than the font's memory of widths holds, so
// the measure by the font is part of it, as in a long game.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "ui/TextField.h"

namespace {

void BM_CounterTextOfFiveCopies(benchmark::State& state) {
  std::array<std::shared_ptr<ui::TextField>, 5> copies;
  for (auto& field : copies) {
    field = std::make_shared<ui::TextField>();
    field->SetStyle({.size = 44, .color = {255, 226, 122, 255}, .bold = true});
  }
  int value = 0;
  for (auto _ : state) {
    std::string text = "+";
    text += std::to_string(value++ % 10'000);
    for (auto& field : copies) field->SetText(text);
    benchmark::DoNotOptimize(copies[0]->Width());
  }
}
BENCHMARK(BM_CounterTextOfFiveCopies)->Unit(benchmark::kMicrosecond);

}  // namespace
