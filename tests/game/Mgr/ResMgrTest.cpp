// The resource access point: typed loads, template copies and clearing.
#include "Mgr/ResMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "Support/TestSession.h"

namespace fs = std::filesystem;

namespace {
// Checks that the resource manager returns typed resources by path, makes separate scene objects
// from one cached template, and lets go of what nobody holds on Clear. Each case writes a small
// asset folder with one template and one text, then starts a session over it. The template names
// this empty behaviour, so finding it on a copy shows that the template's content was applied.
// Load and cache counts tell a reused resource from a new load.
struct Marker : engine::Behaviour {};

class ResMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The type has to be registered before a template that lists "Marker" is turned into an
    // object.
    engine::RegisterBehaviourType("Marker",
                                  [](engine::SceneObject& o) { o.AddBehaviour<Marker>(); });
    // The folder carries the case's name, so cases run in parallel do not share files. Removing it
    // first clears what an aborted run left behind.
    root = fs::temp_directory_path() /
           ("rollgame-resmgr-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "Prefabs");
    std::ofstream(root / "Prefabs/Token.object") << R"({"name":"Token","behaviours":["Marker"]})";
    std::ofstream(root / "note.txt") << "hello";
    session.emplace(TestOptions({.assets = root, .withGame = false}));
    resources = &engine::Resources::Current();
    Mgr::ResMgr::Instance().Init();
  }
  void TearDown() override {
    // The session ends before its asset folder is deleted.
    session.reset();
    fs::remove_all(root);
  }
  fs::path root;
  std::optional<GameSession> session;
  engine::Resources* resources = nullptr;
};
}  // namespace

TEST_F(ResMgrTest, GetLoadsTypedResourcesOrGivesNone) {
  auto& res = Mgr::ResMgr::Instance();
  auto text = res.Get<engine::TextAsset>("note");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "hello");
  EXPECT_EQ(res.Get<engine::TextAsset>("Sound/UI_click"), nullptr);
}

TEST_F(ResMgrTest, GetGoLoadsOnceAndHandsOutDistinctCopies) {
  auto& res = Mgr::ResMgr::Instance();
  // The count is compared as a difference, so loads made before this point do not matter.
  std::size_t loadsBefore = resources->LoadCount();
  engine::SceneObject* a = res.GetGo("Prefabs/Token");
  engine::SceneObject* b = res.GetGo("Prefabs/Token");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a->GetBehaviour<Marker>(), nullptr);
  // Two copies cost one load: the second comes from the cached template.
  EXPECT_EQ(resources->LoadCount() - loadsBefore, 1u);
  EXPECT_EQ(res.CachedTemplates(), 1u);
}

TEST_F(ResMgrTest, MissingTemplateIsNoneAndNotCached) {
  auto& res = Mgr::ResMgr::Instance();
  EXPECT_EQ(res.GetGo("Prefabs/Nothing"), nullptr);
  EXPECT_EQ(res.CachedTemplates(), 0u);
}

TEST_F(ResMgrTest, ClearDropsTemplatesAndUnheldResources) {
  auto& res = Mgr::ResMgr::Instance();
  res.GetGo("Prefabs/Token");
  auto held = res.Get<engine::TextAsset>("note");
  res.Clear();
  EXPECT_EQ(res.CachedTemplates(), 0u);
  // The template's resource had no other holder once the template was dropped, so it went too.
  EXPECT_EQ(resources->CachedCount(), 1u);  // only the text still held here
  // The same pointer comes back, so a held resource is still found in the cache and not loaded a
  // second time.
  EXPECT_EQ(res.Get<engine::TextAsset>("note"), held);
}
