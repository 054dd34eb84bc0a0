// One frame of the login page: the loop's step with the button's bob tween running, then the UI
// tree walked to draw it (into the recording renderer, so only the UI's own work is measured).
// Goal: well under 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include "GameSession.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UIMgr.h"
#include "ui/RecordingRenderer.h"
#include "ui/Root.h"

namespace {

void BM_LoginPageFrame(benchmark::State& state) {
  GameSession session(
      SessionOptions{.virtualStep = engine::VirtualStep::Frames, .withGame = false});
  engine::Loop& loop = session.Loop();
  Mgr::UIMgr::Instance().Init();
  Mgr::UIMgr::Instance().Open<HotFix::UI::LoginPageView>(false);
  ui::RecordingRenderer renderer;
  const double frame = engine::Loop::kVirtualFrameMicros / 1e6;
  std::uint64_t firstFrame = loop.FrameCount();
  for (auto _ : state) {
    loop.Advance(frame);
    ui::Root::Instance().Render(renderer);
    benchmark::DoNotOptimize(renderer.Calls().data());
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(loop.FrameCount() - firstFrame),
                                                benchmark::Counter::kAvgIterations);
  state.counters["draws"] = static_cast<double>(renderer.Calls().size());
  Mgr::UIMgr::Instance().UnInit();
}
BENCHMARK(BM_LoginPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
