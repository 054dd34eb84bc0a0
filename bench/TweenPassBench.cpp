// The tween phase with many values left waiting: Arg(0) endless pulses on shown widgets that
// nobody reads, and a short flight started at every frame, so that every frame's pass has a new
// tween to update besides them. The pulses should add next to nothing to a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameSession.h"
#include "ui/Component.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace {

void BM_TweenPassWithWaitingPulses(benchmark::State& state) {
  GameSession session(
      SessionOptions{.virtualStep = engine::VirtualStep::Frames, .withGame = false});
  engine::Loop& loop = session.Loop();
  auto layer = std::make_shared<ui::Component>();
  ui::Root::Instance().AddChild(layer);
  std::vector<std::shared_ptr<ui::Widget>> pulsing;
  for (int i = 0; i < state.range(0); ++i) {
    auto w = std::make_shared<ui::Widget>();
    layer->AddChild(w);
    ui::TweenScale(w, {1.2f, 1.2f}, 0.4)->SetRepeat(-1, true);
    pulsing.push_back(w);
  }
  auto icon = std::make_shared<ui::Widget>();
  layer->AddChild(icon);
  const double frame = engine::Loop::kVirtualFrameMicros / 1e6;
  float x = 0;
  for (auto _ : state) {
    ui::TweenMoveX(icon, x += 10, 0.05);
    loop.Advance(frame);
  }
  state.counters["tweens"] = static_cast<double>(ui::Tweens::RunningCount());
  benchmark::DoNotOptimize(icon->X());
  ui::Root::Instance().RemoveChild(*layer);
}
BENCHMARK(BM_TweenPassWithWaitingPulses)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
