// Scene templates loaded by resource path and instantiated in the scene.
#include "engine/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/UtcClock.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Checks that a JSON template becomes scene objects with its behaviours, and that a broken one
// gives an error naming the file and the cause. The fixture registers a behaviour type, makes an
// empty folder for each test and holds the loop and scene, which Instantiate does not take as
// arguments. Tests write a template, load it through a Resources on that folder and look at the
// objects or the error. A last test, without the fixture, pins the clock.
struct Spinner : Behaviour {};

class ObjectTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates name behaviours as strings, so the name must be registered before a template that
    // uses it is loaded.
    RegisterBehaviourType("Spinner", [](SceneObject& o) { o.AddBehaviour<Spinner>(); });
    root = fs::temp_directory_path() /
           ("rollgame-template-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& body) {
    std::ofstream(root / (name + ".object")) << body;
  }
  fs::path root;
  // Members are destroyed in reverse order, so the scene goes while the loop still exists.
  Loop loop;
  Scene scene;
};
}  // namespace

TEST_F(ObjectTemplateTest, InstantiatesCopiesWithTheirBehaviours) {
  Write("Dice", R"({"name":"Dice","behaviours":["Spinner"],"keep":true})");
  Resources res(root);
  auto prefab = res.Load<ObjectTemplate>("Dice");
  ASSERT_NE(prefab, nullptr) << res.LastError();
  SceneObject& a = prefab->Instantiate();
  SceneObject& b = prefab->Instantiate();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.Name(), "Dice");
  EXPECT_NE(a.GetBehaviour<Spinner>(), nullptr);
  EXPECT_TRUE(b.KeepsAcrossSceneLoads());
}

TEST_F(ObjectTemplateTest, BrokenTemplatesNameTheProblem) {
  struct Case {
    std::string body, fragment;
  } cases[] = {
      {"not json", "not a JSON object"},
      {R"({"behaviours":[]})", "\"name\""},
      {R"({"name":"X","behaviours":["Nope"]})", "unknown behaviour type \"Nope\""},
      {R"({"name":"X","keep":1})", "\"keep\""},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "t";
    name += std::to_string(i++);
    Write(name, c.body);
    // A new Resources for each case means LastError can only come from that case.
    Resources res(root);
    EXPECT_EQ(res.Load<ObjectTemplate>(name), nullptr);
    EXPECT_NE(res.LastError().find(c.fragment), std::string::npos) << res.LastError();
    EXPECT_NE(res.LastError().find(name + ".object"), std::string::npos) << res.LastError();
  }
}

TEST(UtcClock, CanBePinned) {
  UtcClock::SetSource([] { return std::int64_t{1704067200}; });
  EXPECT_EQ(UtcClock::NowSeconds(), 1704067200);
  // The source outlives the test, so it is reset here, or later tests would read the pinned time.
  UtcClock::SetSource(nullptr);
  EXPECT_GT(UtcClock::NowSeconds(), 1704067200);
}
