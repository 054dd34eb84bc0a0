// An idle frame allocates nothing: every operator new of this test binary is counted, and frames
// in which nothing is due and nothing moves must not add one, after tweens, timers and waits have
// run and ended and with a window shown and a display drawing it. Its own binary, so that the
// counting replaces operator new for these cases only.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "ui/Context.h"
#include "ui/Display.h"
#include "ui/ImageLoader.h"
#include "ui/Root.h"
#include "ui/Timer.h"
#include "ui/Tween.h"
#include "ui/Window.h"

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class Idle : public engine::Behaviour {};

class IdleFrames : public ::testing::TestWithParam<engine::VirtualStep> {
 protected:
  IdleFrames() : loop(engine::ClockMode::Virtual, GetParam()) {
    std::string error;
    display = ui::Display::Open(ui::DisplayOptions{true, 540, 960, false}, error);
    EXPECT_TRUE(display) << error;
  }
  ~IdleFrames() override { display.reset(); }

  // A page as the game shows one: a full-size window whose content holds a coloured box and a
  // picture.
  std::shared_ptr<ui::Window> ShowPage() {
    auto window = std::make_shared<ui::Window>();
    auto content = std::make_shared<ui::Component>();
    content->SetSize(ui::kDesignWidth, ui::kDesignHeight);
    auto box = std::make_shared<ui::Graph>();
    box->SetSize(300, 200);
    box->SetFillColor({200, 40, 40, 255});
    box->SetFilled(true);
    content->AddChild(box);
    auto picture = std::make_shared<ui::Image>();
    picture->SetSize(1080, 1920);
    picture->SetPicture(ui::Picture{"UIPackage/HomePage/board_background_picture.svg", 1080, 1920});
    content->AddChild(picture);
    window->SetContent(content);
    window->Show();
    return window;
  }

  engine::Loop loop;
  ui::Context ui;
  std::unique_ptr<ui::Display> display;
  engine::Scene scene;
};

TEST_P(IdleFrames, AllocateNothingOnceEverythingHasRunAndEnded) {
  scene.CreateObject("Idle").AddBehaviour<Idle>();
  std::shared_ptr<ui::Window> login = ShowPage();
  auto bob = ui::TweenMoveY(login->Content(), 50, 0.4);
  bob->SetRepeat(-1, true);
  std::shared_ptr<ui::Window> board = ShowPage();
  auto piece = board->Content()->GetChildAt(0);
  ui::TweenMoveX(piece, 400, 0.3)->OnComplete([&] { ui::TweenFade(piece, 0.5f, 0.2); });
  ui::Timers::CallLater(piece, 0.6, [] {});
  auto routine = [&]() -> engine::Task<void> {
    co_await engine::WaitSeconds(0.2);
    co_await engine::NextFrame{};
    co_await engine::Delay(100);
  };
  engine::Task<void> task = routine();
  loop.RunFor(1);
  login->Hide();
  loop.RunFor(2);
  ASSERT_EQ(ui::Tweens::RunningCount(), 0u) << "the bob ended with its window";
  ASSERT_TRUE(task.Done());
  ASSERT_TRUE(board->IsShowing());

  long before = g_allocations.load();
  for (int i = 0; i < 600; ++i) loop.Step();
  loop.RunFor(30);
  EXPECT_EQ(g_allocations.load() - before, 0) << "allocations over idle frames";
}

// The waits and timers are kept in vectors that keep their room: once they have grown to a
// session's usual number, a timer added, fired or cancelled allocates nothing.
TEST(LoopQueues, TimersAllocateNothingOnceTheQueuesHaveGrown) {
  engine::Loop loop(engine::ClockMode::Virtual, engine::VirtualStep::Events);
  int fired = 0;
  auto round = [&] {
    std::array<engine::Loop::TimerId, 8> ids{};
    for (int i = 0; i < 8; ++i)
      ids[i] = loop.AddTimer(i % 2 ? engine::TimeKind::Game : engine::TimeKind::Real,
                             0.05 * (8 - i), [&fired] { ++fired; });
    loop.CancelTimer(ids[3]);
    loop.CancelTimer(ids[0]);
    loop.RunFor(1);
  };
  round();
  ASSERT_EQ(fired, 6);
  long before = g_allocations.load();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(g_allocations.load() - before, 0) << "allocations over 20 rounds of timers";
  EXPECT_EQ(fired, 6 * 21);
}

// The game raises an event or two at every step of the token, one from within another's listener
// at times: a dispatch keeps the room of its list of listeners to call, one list per depth.
TEST(RootEvents, ADispatchAllocatesNothingOnceItsListsHaveGrown) {
  engine::Loop loop(engine::ClockMode::Virtual);
  ui::Context context;
  ui::Root& root = ui::Root::Instance();
  int owner = 0, outer = 0, inner = 0;
  root.AddEventListener("RefreshPlayerItemData", &owner, "RefreshItem", [&] { ++inner; });
  root.AddEventListener("RefreshPlayerData", &owner, "RefreshPlayerData", [&] {
    ++outer;
    root.DispatchEvent("RefreshPlayerItemData");
  });
  root.AddEventListener("RefreshPlayerData", &owner, "RefreshCount", [&] { ++outer; });
  root.DispatchEvent("RefreshPlayerData");
  long before = g_allocations.load();
  for (int i = 0; i < 20; ++i) root.DispatchEvent("RefreshPlayerData");
  EXPECT_EQ(g_allocations.load() - before, 0) << "allocations over 20 dispatches";
  EXPECT_EQ(outer, 2 * 21);
  EXPECT_EQ(inner, 21);
}

INSTANTIATE_TEST_SUITE_P(BothVirtualClocks, IdleFrames,
                         ::testing::Values(engine::VirtualStep::Frames,
                                           engine::VirtualStep::Events));

}  // namespace
