// The board's costs, on the whole game as `rollgame play --headless` runs it (GameSession and the
// autoplay driver), over a data folder on tmpfs prepared with 20,000 dice (PreparedPlayer.h):
//
//   BM_RollCycle          CPU per roll, from the roll button's press until the board is idle again
//                         (dice, steps, landing, reward flights, saves); goal under 100 us. The
//                         argument 1 writes the run trace too (to tmpfs).
//   BM_StartToLoginFrame  start-up: the session made and started, until its first frame (the
//                         login page) is drawn
//   BM_LoginPressToBoardFrame  the login button pressed, until the first frame of the board;
//                         goal at most 1.3 times BM_StartToLoginFrame
//   BM_BoardFrameWithFlight  one frame of update, layout and render of the board while reward
//                         icons fly, drawn by the SDL software renderer at 540 x 960; goal
//                         under 4 ms
//
// scripts/bench-autoplay measures the same roll cycle and the peak memory on whole processes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Autoplay.h"
#include "GameSession.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UIMgr.h"
#include "PreparedPlayer.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"
#include "ui/Root.h"
#include "ui/RootLink.h"
#include "ui/sdl/SdlRenderer.h"
#include "ui/sdl/SdlScreenshot.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRollsPerRun = 1000;
constexpr std::uint64_t kSeed = 1;
constexpr int kFrameWidth = 540, kFrameHeight = 960;

// A folder on tmpfs (or the system's temporary folder where there is none), removed at the end.
class ShmDir {
 public:
  ShmDir() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "rollgame-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ShmDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Data() const { return path_ + "/data"; }
  std::string Trace() const { return path_ + "/run.trace"; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// A started game over a freshly prepared player (or over the folder as it is).
std::unique_ptr<GameSession> StartGame(const ShmDir& dir, bool prepare = true) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::error_code ec;
  if (prepare) fs::remove_all(dir.Data(), ec);
  if (prepare && !bench::PreparePlayer(dir.Data())) return nullptr;
  engine::PersistentData::SetOverride(dir.Data());
  auto game = std::make_unique<GameSession>(SessionOptions{.seed = kSeed});
  game->Start();
  return game;
}

void EndGame(std::unique_ptr<GameSession>& game) {
  game->Shutdown();
  game.reset();
  engine::PersistentData::ClearOverride();
}

void BM_RollCycle(benchmark::State& state) {
  const bool traced = state.range(0) != 0;
  ShmDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temporary folder");
  std::int64_t rolls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    if (traced && !engine::trace::Open(dir.Trace(), error))
      return state.SkipWithError(error.c_str());
    std::unique_ptr<GameSession> game = StartGame(dir);
    if (!game) return state.SkipWithError("cannot prepare the player");
    auto driver = std::make_unique<Autoplay>(*game, kRollsPerRun);
    state.ResumeTiming();
    Autoplay::Result result = driver->Run();
    state.PauseTiming();
    rolls += result.rolls;
    if (result.end != Autoplay::End::Done) state.SkipWithError(result.message.c_str());
    driver.reset();  // its hooks go before the loop does
    EndGame(game);
    engine::trace::Close(error);
    state.ResumeTiming();
  }
  state.counters["per_roll"] = benchmark::Counter(
      static_cast<double>(rolls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RollCycle)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A software renderer on a 540 x 960 memory surface, kept from frame to frame as a window keeps
// its renderer (and the pictures it has rasterised).
class SoftwareScreen {
 public:
  SoftwareScreen()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888)),
        software_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {
    if (software_) renderer_ = std::make_unique<ui::sdl::SdlRenderer>(software_);
  }
  ~SoftwareScreen() {
    renderer_.reset();
    if (software_) SDL_DestroyRenderer(software_);
  }
  bool Ok() const { return renderer_ != nullptr; }
  void Draw() {
    ui::SetRootScreenSize(kFrameWidth, kFrameHeight);
    ui::DrawRoot(*renderer_);
  }

 private:
  ui::sdl::SurfacePtr surface_;
  SDL_Renderer* software_ = nullptr;
  std::unique_ptr<ui::sdl::SdlRenderer> renderer_;
};

// The first frame of a run: the player prepared beforehand, then the session made and started
// and its login page drawn by a new software renderer.
void BM_StartToLoginFrame(benchmark::State& state) {
  ShmDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temporary folder");
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench::PreparePlayer(dir.Data())) return state.SkipWithError("cannot prepare the player");
    state.ResumeTiming();
    std::unique_ptr<GameSession> game = StartGame(dir, false);
    auto screen = std::make_unique<SoftwareScreen>();
    if (!screen->Ok()) return state.SkipWithError(SDL_GetError());
    screen->Draw();
    state.PauseTiming();
    if (!Mgr::UIMgr::Instance().CheckOpen<HotFix::UI::LoginPageView>())
      state.SkipWithError("the login page is not open");
    screen.reset();
    EndGame(game);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToLoginFrame)->Unit(benchmark::kMillisecond);

// From the login press (the login page already drawn) to the board's first frame drawn by the
// same software renderer.
void BM_LoginPressToBoardFrame(benchmark::State& state) {
  ShmDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temporary folder");
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<GameSession> game = StartGame(dir);
    if (!game) return state.SkipWithError("cannot prepare the player");
    auto* login = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::LoginPageView>();
    if (!login) return state.SkipWithError("the login page is not open");
    auto screen = std::make_unique<SoftwareScreen>();
    if (!screen->Ok()) return state.SkipWithError(SDL_GetError());
    screen->Draw();
    state.ResumeTiming();
    ui::Root::Instance().Tap(*login->m_UiComp->m_loginBtn);
    game->Loop().Step();
    screen->Draw();
    state.PauseTiming();
    if (!Mgr::UIMgr::Instance().CheckOpen<HotFix::UI::HomePageView>())
      state.SkipWithError("the board did not open");
    screen.reset();
    EndGame(game);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoginPressToBoardFrame)->Unit(benchmark::kMillisecond);

// True while any reward icon is on its way (the fly layer holds a visible icon).
bool FlightInTheAir() {
  auto layer = std::dynamic_pointer_cast<ui::Component>(ui::Root::Instance().GetChild("FlyRoot"));
  if (!layer) return false;
  for (const auto& icon : layer->Children())
    if (icon->Visible()) return true;
  return false;
}

// Runs frames (the autoplay driver pressing the roll button whenever the board is idle) until
// icons fly.
bool RunUntilAFlight(engine::Loop& loop) {
  constexpr int kMaxFrames = 100'000;
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    if (FlightInTheAir()) return true;
    loop.Advance(engine::Loop::kVirtualFrameMicros / 1e6);
  }
  return false;
}

void BM_BoardFrameWithFlight(benchmark::State& state) {
  ShmDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temporary folder");
  std::unique_ptr<GameSession> game = StartGame(dir);
  if (!game) return state.SkipWithError("cannot prepare the player");
  engine::Loop& loop = game->Loop();
  // Autoplay with more rolls than the benchmark will ever see: it keeps pressing the roll button
  // whenever the board is idle while the frames below run.
  auto driver = std::make_unique<Autoplay>(*game, bench::kPreparedDice);
  SoftwareScreen screen;
  if (!screen.Ok()) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) {
    state.PauseTiming();
    if (!FlightInTheAir() && !RunUntilAFlight(loop)) {
      state.SkipWithError("no reward flight in 100000 frames");
      break;
    }
    state.ResumeTiming();
    loop.Advance(engine::Loop::kVirtualFrameMicros / 1e6);
    screen.Draw();
  }
  driver.reset();  // its hooks go before the loop does
  EndGame(game);
}
BENCHMARK(BM_BoardFrameWithFlight)->Unit(benchmark::kMillisecond);

}  // namespace
