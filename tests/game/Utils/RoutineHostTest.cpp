// The routine host is found in the current scene, and only while it hosts: from the start of its
// hosting until its object is destroyed.
#include "Utils/RoutineHost.h"

#include <gtest/gtest.h>

#include "engine/Loop.h"

namespace {

class Host : public RoutineHost {
 protected:
  // Hosting begins in the start callback, which the first Step() reaches, so adding the behaviour
  // alone does not make it current.
  void OnStarted() override { BeginHosting(); }
};

TEST(RoutineHost, IsTheScenesHostFromItsStartUntilItsObjectIsDestroyed) {
  engine::Loop loop;
  EXPECT_EQ(RoutineHost::Current(), nullptr) << "expected none without a scene";
  engine::Scene scene;
  EXPECT_EQ(RoutineHost::Current(), nullptr) << "expected none in a scene without a host";
  engine::SceneObject& object = scene.CreateObject("Root");
  Host& host = object.AddBehaviour<Host>();
  EXPECT_EQ(RoutineHost::Current(), nullptr) << "expected none before the host began hosting";
  loop.Step();
  EXPECT_EQ(RoutineHost::Current(), &host);
  scene.Destroy(object);
  EXPECT_EQ(RoutineHost::Current(), nullptr) << "expected none once the host's object is gone";
}

TEST(RoutineHost, ARoutineStartedOnTheHostRunsUntilTheHostIsDestroyed) {
  engine::Loop loop;
  engine::Scene scene;
  engine::SceneObject& object = scene.CreateObject("Root");
  object.AddBehaviour<Host>();
  loop.Step();
  int frames = 0;
  // The routine holds frames by reference, so it must have stopped before this test's locals go.
  RoutineHost::Current()->StartRoutine([&frames]() -> engine::Task<void> {
    for (;;) {
      ++frames;
      co_await engine::NextFrame{};
    }
  });
  loop.Step();
  loop.Step();
  const int seen = frames;
  // A lower bound, because the first pass may run inside StartRoutine or only at the next step,
  // giving 3 or 2.
  EXPECT_GE(seen, 2);
  scene.Destroy(object);
  // Two further steps would raise the count if the routine were still scheduled.
  loop.Step();
  loop.Step();
  EXPECT_EQ(frames, seen) << "expected the routine to stop with its host";
}

}  // namespace
