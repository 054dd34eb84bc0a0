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
  // The slot gives the test a manager of its own, so counts from other tests do not carry over.
  SingletonSlot<Mgr::CountingMgr> slot;
  auto& m = Mgr::CountingMgr::Instance();
  // Brings the manager to the uninitialised state first; the counts taken next are the baseline
  // for the later checks.
  m.UnInit();
  int inits = m.inits, uninits = m.uninits;
  m.UnInit();
  EXPECT_EQ(m.uninits, uninits);
  m.Init();
  // Init() on an initialised manager must not reach OnInit again, so two calls add one. The
  // UnInit() and Init() further down add one to each count, which makes inits + 2 and uninits + 1
  // at the end.
  m.Init();
  EXPECT_EQ(m.inits, inits + 1);
  m.UnInit();
  m.Init();
  EXPECT_EQ(m.uninits, uninits + 1);
  EXPECT_EQ(m.inits, inits + 2);
  EXPECT_EQ(&m, &Mgr::CountingMgr::Instance());
}

TEST(Singleton, SecondInstanceIsRefusedWithTheTypeName) {
  SingletonSlot<Mgr::CountingMgr> slot;
  // The slot's instance has to exist before the constructor below can refuse another.
  Mgr::CountingMgr::Instance();
  try {
    Mgr::CountingMgr second;
    FAIL() << "a second instance was made";
  } catch (const SingletonError& e) {
    // The text is compared exactly: the namespace is joined with a dot and no space follows the
    // type name.
    EXPECT_STREQ(e.what(), "Mgr.CountingMgrcan not be created again!!!");
  }
}

TEST(Singleton, EachSlotHasAFreshInstanceOfItsOwn) {
  {
    SingletonSlot<Mgr::CountingMgr> slot;
    Mgr::CountingMgr::Instance().Init();
    EXPECT_TRUE(Mgr::CountingMgr::Instance().IsInit());
  }
  SingletonSlot<Mgr::CountingMgr> next;
  EXPECT_FALSE(Mgr::CountingMgr::Instance().IsInit()) << "a new session's manager";
  EXPECT_EQ(Mgr::CountingMgr::Instance().inits, 0);
  EXPECT_NO_THROW(Mgr::CountingMgr::Instance()) << "one instance per slot, not per process";
}

namespace {
// Each N is a separate class with its own static state, so a test that quits or leaves an instance
// cannot affect another test's P.
template <int N>
struct Probe : SingletonMono<Probe<N>> {
  int inits = 0;
  void Init() override { ++inits; }
};
}  // namespace

TEST(SingletonMono, MakesAKeptObjectNamedAfterTheClass) {
  using P = Probe<1>;
  SingletonMonoSlot<P> slot;
  engine::Loop loop;
  engine::Scene scene;
  P* p = P::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->inits, 1);
  EXPECT_EQ(P::Instance(), p);
  EXPECT_TRUE(p->Object().KeepsAcrossSceneLoads());
  // Two Instance() calls made one object between them.
  EXPECT_EQ(scene.ObjectCount(), 1u);
  scene.LoadScene();
  EXPECT_EQ(P::Instance(), p);
}

TEST(SingletonMono, FindsTheBehaviourAlreadyInTheScene) {
  using P = Probe<2>;
  SingletonMonoSlot<P> slot;
  engine::Loop loop;
  engine::Scene scene;
  // Placed by hand before the first Instance() call, which must adopt it and not create another
  // object.
  P& standing = scene.CreateObject("Standing").AddBehaviour<P>();
  EXPECT_EQ(P::Instance(), &standing);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(SingletonMono, SecondBehaviourDestroysItsOwnObject) {
  using P = Probe<3>;
  SingletonMonoSlot<P> slot;
  engine::Loop loop;
  engine::Scene scene;
  P* first = P::Instance();
  auto& other = scene.CreateObject("Other");
  P& second = other.AddBehaviour<P>();
  // The duplicate takes its whole object with it, and its Init() never runs, so set-up done there
  // happens for the kept behaviour only.
  EXPECT_TRUE(other.Destroyed());
  EXPECT_EQ(second.inits, 0);
  EXPECT_EQ(P::Instance(), first);
}

TEST(SingletonMono, DestroyedInstanceIsForgottenAndRemade) {
  using P = Probe<4>;
  SingletonMonoSlot<P> slot;
  engine::Loop loop;
  engine::Scene scene;
  P* first = P::Instance();
  scene.Destroy(first->Object());
  P* again = P::Instance();
  ASSERT_NE(again, nullptr);
  // first serves only as an address here, as its object has been destroyed.
  EXPECT_NE(again, first);
}

TEST(SingletonMono, NoInstanceOnceQuitting) {
  using P = Probe<5>;
  SingletonMonoSlot<P> slot;
  engine::Loop loop;
  engine::Scene scene;
  ASSERT_NE(P::Instance(), nullptr);
  scene.Quit();
  EXPECT_TRUE(P::IsQuitting());
  // Null even though an instance was made earlier, so callers that may run during shutdown have to
  // check the result.
  EXPECT_EQ(P::Instance(), nullptr);
}

TEST(SingletonMono, TheQuittingFlagEndsWithItsSlot) {
  using P = Probe<6>;
  {
    // Declared before the loop and the scene, so it outlives both and the flag is cleared only
    // after the scene has gone.
    SingletonMonoSlot<P> slot;
    engine::Loop loop;
    engine::Scene scene;
    P::Instance();
    scene.Quit();
    EXPECT_TRUE(P::IsQuitting());
  }
  SingletonMonoSlot<P> next;
  engine::Loop loop;
  engine::Scene scene;
  EXPECT_FALSE(P::IsQuitting()) << "the next session has not begun to quit";
  EXPECT_NE(P::Instance(), nullptr);
}
