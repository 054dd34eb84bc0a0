// The two manager bases: plain singletons and scene-object singletons.
#include "Utils/Singleton.h"

#include <gtest/gtest.h>

#include "Utils/SingletonMono.h"

namespace Mgr {
class CountingMgr : public Singleton<CountingMgr> {
 public:
  int inits = 0, uninits = 0;

 protected:
  void OnInit() override { ++inits; }
  void OnUnInit() override { ++uninits; }
};
}  // namespace Mgr

TEST(Singleton, InitRunsOnceUntilUnInit) {
  auto& m = Mgr::CountingMgr::Instance();
  m.UnInit();
  int inits = m.inits, uninits = m.uninits;
  m.UnInit();
  EXPECT_EQ(m.uninits, uninits);
  m.Init();
  m.Init();
  EXPECT_EQ(m.inits, inits + 1);
  m.UnInit();
  m.Init();
  EXPECT_EQ(m.uninits, uninits + 1);
  EXPECT_EQ(m.inits, inits + 2);
  EXPECT_EQ(&m, &Mgr::CountingMgr::Instance());
}

TEST(Singleton, SecondInstanceIsRefusedWithTheTypeName) {
  Mgr::CountingMgr::Instance();
  try {
    Mgr::CountingMgr second;
    FAIL() << "a second instance was made";
  } catch (const SingletonError& e) {
    EXPECT_STREQ(e.what(), "Mgr.CountingMgrcan not be created again!!!");
  }
}

namespace {
template <int N>
struct Probe : SingletonMono<Probe<N>> {
  int inits = 0;
  void Init() override { ++inits; }
};
}  // namespace

TEST(SingletonMono, MakesAKeptObjectNamedAfterTheClass) {
  engine::Loop loop;
  engine::Scene scene;
  using P = Probe<1>;
  P* p = P::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->inits, 1);
  EXPECT_EQ(P::Instance(), p);
  EXPECT_TRUE(p->Object().KeepsAcrossSceneLoads());
  EXPECT_EQ(scene.ObjectCount(), 1u);
  scene.LoadScene();
  EXPECT_EQ(P::Instance(), p);
}

TEST(SingletonMono, FindsTheBehaviourAlreadyInTheScene) {
  engine::Loop loop;
  engine::Scene scene;
  using P = Probe<2>;
  P& standing = scene.CreateObject("Standing").AddBehaviour<P>();
  EXPECT_EQ(P::Instance(), &standing);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(SingletonMono, SecondBehaviourDestroysItsOwnObject) {
  engine::Loop loop;
  engine::Scene scene;
  using P = Probe<3>;
  P* first = P::Instance();
  auto& other = scene.CreateObject("Other");
  P& second = other.AddBehaviour<P>();
  EXPECT_TRUE(other.Destroyed());
  EXPECT_EQ(second.inits, 0);
  EXPECT_EQ(P::Instance(), first);
}

TEST(SingletonMono, DestroyedInstanceIsForgottenAndRemade) {
  engine::Loop loop;
  engine::Scene scene;
  using P = Probe<4>;
  P* first = P::Instance();
  scene.Destroy(first->Object());
  P* again = P::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
}

TEST(SingletonMono, NoInstanceOnceQuitting) {
  engine::Loop loop;
  engine::Scene scene;
  using P = Probe<5>;
  ASSERT_NE(P::Instance(), nullptr);
  scene.Quit();
  EXPECT_TRUE(P::IsQuitting());
  EXPECT_EQ(P::Instance(), nullptr);
}
