// Scene objects, behaviour lifecycle order and routines hosted by a behaviour.
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {
// Checks when behaviour callbacks run as objects are created, stepped, destroyed, left behind by a
// scene load or quit, and how routines follow their host. Traced behaviours add each callback to
// this one global list, which the fixture empties before each test, so tests can compare the exact
// order. Creation and lookups act at once, while OnStarted, the freeing of objects and the
// resuming of routines wait for the loop to step.
std::vector<std::string> g_trace;

struct Traced : Behaviour {
  std::string tag;
  explicit Traced(std::string t) : tag(std::move(t)) {}
  void OnCreated() override { g_trace.push_back(tag + " created"); }
  void OnStarted() override { g_trace.push_back(tag + " started"); }
  void OnDestroyed() override { g_trace.push_back(tag + " destroyed"); }
  void OnApplicationQuit() override { g_trace.push_back(tag + " quit"); }
};
struct Other : Behaviour {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace.clear(); }
  Loop loop;
  Scene scene;
};
}  // namespace

TEST_F(SceneTest, CreatedAtOnceStartedNextFrame) {
  scene.CreateObject("a").AddBehaviour<Traced>("a");
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a created"}));
  loop.Step();
  // A second frame shows that OnStarted runs once and not in every frame.
  loop.Step();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a created", "a started"}));
}

TEST_F(SceneTest, DestroyedBeforeStartNeverStarts) {
  auto& o = scene.CreateObject("a");
  o.AddBehaviour<Traced>("a");
  scene.Destroy(o);
  // This step would have started the behaviour; the trace shows that destruction cancelled the
  // pending start.
  loop.Step();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a created", "a destroyed"}));
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ADestroyedObjectGoesAtTheNextFrameAfterIdleOnes) {
  struct Freed : Behaviour {
    bool* freed;
    explicit Freed(bool* f) : freed(f) {}
    // The destructor shows when the object's memory goes, which OnDestroyed would not tell.
    ~Freed() override { *freed = true; }
  };
  const std::pair<const char*, std::function<void(Scene&, SceneObject&)>> ways[] = {
      {"destroyed", [](Scene& s, SceneObject& o) { s.Destroy(o); }},
      {"left behind by a scene load", [](Scene& s, SceneObject&) { s.LoadScene(); }},
  };
  for (const auto& [way, destroy] : ways) {
    bool freed = false;
    auto& o = scene.CreateObject("a");
    o.AddBehaviour<Freed>(&freed);
    // Idle frames come first, so freeing must also work when the loop had nothing to do for a
    // while.
    for (int i = 0; i < 3; ++i) loop.Step();
    destroy(scene, o);
    EXPECT_FALSE(freed) << way << ": it stays until the frame's start";
    loop.Step();
    EXPECT_TRUE(freed) << way;
  }
}

TEST_F(SceneTest, FindBehaviourSkipsDestroyedObjects) {
  auto& first = scene.CreateObject("first");
  first.AddBehaviour<Other>();
  auto& second = scene.CreateObject("second");
  Other& b = second.AddBehaviour<Other>();
  EXPECT_EQ(scene.FindBehaviour<Other>(), first.GetBehaviour<Other>());
  // No step follows, so lookups must skip the object although it has not been freed yet.
  scene.Destroy(first);
  EXPECT_EQ(scene.FindBehaviour<Other>(), &b);
  EXPECT_EQ(scene.FindBehaviour<Traced>(), nullptr);
  EXPECT_EQ(scene.FindObject("first"), nullptr);
  EXPECT_EQ(scene.FindObject("second"), &second);
}

TEST_F(SceneTest, SceneLoadKeepsOnlyMarkedObjects) {
  auto& kept = scene.CreateObject("kept");
  kept.AddBehaviour<Traced>("kept");
  // The mark is on the object, and its behaviours stay with it.
  kept.KeepAcrossSceneLoads();
  scene.CreateObject("dropped").AddBehaviour<Traced>("dropped");
  scene.LoadScene();
  loop.Step();
  EXPECT_NE(scene.FindObject("kept"), nullptr);
  EXPECT_EQ(scene.FindObject("dropped"), nullptr);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "dropped destroyed"), 1);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "kept destroyed"), 0);
}

TEST_F(SceneTest, QuitTellsEveryoneBeforeDestroyingAnyone) {
  scene.CreateObject("a").AddBehaviour<Traced>("a");
  scene.CreateObject("b").AddBehaviour<Traced>("b");
  // Drops the "created" entries, so the list below holds only what Quit caused.
  g_trace.clear();
  scene.Quit();
  EXPECT_TRUE(scene.Quitting());
  // All quit calls come before the first destruction, so during OnApplicationQuit a behaviour
  // still finds the others undestroyed.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a quit", "b quit", "a destroyed", "b destroyed"}));
}

TEST_F(SceneTest, RoutinesStepPerFrameAndEndWithTheirBehaviour) {
  auto& o = scene.CreateObject("host");
  Other& host = o.AddBehaviour<Other>();
  int ticks = 0;
  bool unwound = false;
  host.StartRoutine([&]() -> Task<void> {
    // The guard lives in the coroutine's frame, and the loop below has no end, so its destructor
    // runs only when the frame is destroyed.
    struct Guard {
      bool& f;
      ~Guard() { f = true; }
    } g{unwound};
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  });
  loop.Step();
  loop.Step();
  loop.Step();
  EXPECT_EQ(ticks, 3);
  scene.Destroy(o);
  // The routine is unwound inside Destroy, without waiting for a step, so it cannot touch the
  // captured locals afterwards.
  EXPECT_TRUE(unwound);
  loop.Step();
  EXPECT_EQ(ticks, 3);
}

TEST_F(SceneTest, RoutineFailureIsLoggedAndOthersRunOn) {
  LogCapture log;
  Other& host = scene.CreateObject("host").AddBehaviour<Other>();
  bool otherRan = false;
  host.StartRoutine([&]() -> Task<void> {
    // The failing routine wakes first, at 0.1 s, while the other still waits until 0.2 s;
    // otherwise the test would not show that the other survives the failure.
    co_await WaitSeconds(0.1);
    throw std::runtime_error("flight lost");
  });
  host.StartRoutine([&]() -> Task<void> {
    co_await WaitSeconds(0.2);
    otherRan = true;
  });
  loop.Advance(1);
  EXPECT_TRUE(otherRan);
  EXPECT_TRUE(log.Contains("flight lost"));
}
