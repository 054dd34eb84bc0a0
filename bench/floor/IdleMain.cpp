// Idle cost of the game window: a Display (the real SDL window back end) showing one still line
// of Chinese text on the UI root, with the main loop on the wall clock and nothing moving, for
// the given number of seconds (default 10). Prints the CPU seconds the process used meanwhile
// and their share of one core. With nothing moving the loop should sleep in the display's idle
// wait, so the share stays near zero.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Loop.h"
#include "ui/Context.h"
#include "ui/Display.h"
#include "ui/Root.h"
#include "ui/TextField.h"

namespace {
constexpr double kDefaultSeconds = 10;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : kDefaultSeconds;
  engine::Context engine;
  ui::Context ui;
  engine::Loop loop(engine::ClockMode::Wall);
  std::string error;
  std::unique_ptr<ui::Display> display = ui::Display::Open(ui::DisplayOptions{}, error);
  if (!display) {
    std::fprintf(stderr, "rollgame_idle: %s\n", error.c_str());
    return 1;
  }
  ui::Root& root = ui::Root::Instance();
  root.SetContentScaleFactor(ui::kDesignWidth, ui::kDesignHeight, ui::ScreenMatchMode::MatchHeight);
  auto title = std::make_shared<ui::TextField>();
  title->SetFontSize(96);
  title->SetText("欢乐骰子大富翁");
  title->SetPosition(200, 600);
  root.AddChild(title);

  // The first frames (window mapping, first draw) are start-up, not idle.
  loop.Step();
  loop.Step();
  double before = CpuSeconds();
  loop.AddTimer(engine::TimeKind::Real, seconds, [&loop] { loop.RequestQuit(); });
  loop.RunUntilQuit();
  double used = CpuSeconds() - before;
  std::printf("idle %.1f s: %.3f CPU seconds (%.2f%% of one core), %llu frames\n", seconds, used,
              100 * used / seconds, static_cast<unsigned long long>(loop.FrameCount()));
  return 0;
}
