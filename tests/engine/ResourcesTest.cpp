// Resource lookup by path, the cache, unloading and refused paths.
#include "engine/Resources.h"
#include "engine/SharedAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Checks how files under a root become cached assets: lookup without an extension, refused paths,
// loaders for each type, texts served in place of files, and parsed values shared between roots.
// The fixture builds a new folder with one JSON and one sound file for each test and removes it
// afterwards. Tests make their own Resources on it and register loaders before loading. LoadCount,
// or a counter inside a loader, tells a real read from a cache hit.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("rollgame-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "CfgDataJson");
    Write("CfgDataJson/RollMapData.json", "[1,2]");
    Write("Sound/UI_click.wav", "RIFF");
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& body) {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(root / rel, std::ios::binary) << body;
  }
  fs::path root;
};

struct Clip {
  std::string bytes;
};
}  // namespace

TEST_F(ResourcesTest, TextLoadsByPathWithoutExtensionAndIsCached) {
  Resources res(root);
  auto a = res.LoadText("CfgDataJson/RollMapData");
  ASSERT_NE(a, nullptr) << res.LastError();
  EXPECT_EQ(a->text, "[1,2]");
  auto b = res.LoadText("CfgDataJson/RollMapData");
  // Comparing shared pointers shows that both calls gave the same object, not two equal ones.
  EXPECT_EQ(a, b);
  EXPECT_EQ(res.LoadCount(), 1u);
}

TEST_F(ResourcesTest, MissingResourceNamesThePath) {
  Resources res(root);
  EXPECT_EQ(res.LoadText("CfgDataJson/Nope"), nullptr);
  EXPECT_NE(res.LastError().find("CfgDataJson/Nope"), std::string::npos) << res.LastError();
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // The file really exists beside the root, so the null result below cannot come from a missing
  // file alone.
  Write("../outside.json", "secret");
  Resources res(root);
  // These cover a parent step, an absolute path, an empty segment, a backslash, an empty path and
  // a dot segment. The last would reach a real file, so it is the form of the path that is
  // refused.
  for (const char* bad : {"../outside", "/etc/passwd", "a//b", "CfgDataJson\\RollMapData", "",
                          "./CfgDataJson/RollMapData"}) {
    EXPECT_EQ(res.LoadText(bad), nullptr) << bad;
    EXPECT_FALSE(Resources::CheckPath(bad).empty()) << bad;
  }
  // This file lies outside root, so TearDown would leave it behind.
  fs::remove(root.parent_path() / "outside.json");
}

TEST_F(ResourcesTest, RegisteredTypeLoadsWithItsOwnExtensions) {
  Resources res(root);
  int loads = 0;
  res.RegisterLoader<Clip>({".ogg", ".wav"}, [&](const fs::path& f, std::string&) {
    ++loads;
    auto c = std::make_shared<Clip>();
    c->bytes = f.extension().string();
    return c;
  });
  auto clip = res.Load<Clip>("Sound/UI_click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->bytes, ".wav");
  // A missing file never reaches the loader, so the count below stays at 1.
  EXPECT_EQ(res.Load<Clip>("Sound/Missing"), nullptr);
  EXPECT_EQ(loads, 1);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatIsHeld) {
  Resources res(root);
  Write("a.txt", "A");
  Write("b.txt", "B");
  auto held = res.LoadText("a");
  // The result is dropped at once, which leaves the cache as the only owner of "b", while "a" is
  // also held by the test.
  res.LoadText("b");
  EXPECT_EQ(res.CachedCount(), 2u);
  res.UnloadUnused();
  EXPECT_EQ(res.CachedCount(), 1u);
  EXPECT_EQ(res.LoadText("a"), held);
  res.LoadText("b");
  // Three reads: "a", "b", and "b" again after it was unloaded; the second load of "a" came from
  // the cache.
  EXPECT_EQ(res.LoadCount(), 3u);
}

TEST_F(ResourcesTest, LoaderFailureIsReported) {
  Resources res(root);
  res.RegisterLoader<Clip>({".wav"}, [](const fs::path&, std::string& e) {
    e = "not a sound";
    // The typed empty pointer gives the lambda the return type shared_ptr<Clip>, which a bare
    // nullptr would not.
    return std::shared_ptr<Clip>();
  });
  EXPECT_EQ(res.Load<Clip>("Sound/UI_click"), nullptr);
  EXPECT_EQ(res.LastError(), "not a sound");
}

TEST_F(ResourcesTest, AProvidedTextReplacesTheFileAndOutlivesUnloading) {
  Resources res(root);
  res.ProvideText("CfgDataJson/RollMapData", "[3]");
  res.ProvideText("CfgDataJson/NotAFile", "{}");
  // Nothing outside holds the provided texts, yet they must survive: for "NotAFile" there is no
  // file to fall back on.
  res.UnloadUnused();
  auto text = res.LoadText("CfgDataJson/RollMapData");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "[3]");
  ASSERT_NE(res.LoadText("CfgDataJson/NotAFile"), nullptr);
  EXPECT_EQ(res.LoadCount(), 0u) << "no file was read";
  Resources other(root);
  ASSERT_NE(other.LoadText("CfgDataJson/RollMapData"), nullptr);
  EXPECT_EQ(other.LoadText("CfgDataJson/RollMapData")->text, "[1,2]") << "the file is unchanged";
}

TEST_F(ResourcesTest, ProvidingAtARefusedPathIsAProgrammingError) {
  Resources res(root);
  EXPECT_THROW(res.ProvideText("../x", "[]"), std::invalid_argument);
}

// Two sessions one after another, each with its own root on the same files and one shared store.
TEST_F(ResourcesTest, ATypeThatOptsInIsParsedOnceForEveryRootThatShares) {
  // Declared before the roots that get its address, so it is destroyed after them.
  SharedAssets shared;
  int sharedParses = 0, ownParses = 0;
  struct Own {
    std::string bytes;
  };
  auto registerBoth = [&](Resources& res) {
    res.RegisterLoader<Clip>(
        {".wav"},
        [&](const fs::path&, std::string&) {
          ++sharedParses;
          return std::make_shared<Clip>();
        },
        Resources::Sharing::AcrossSessions);
    res.RegisterLoader<Own>({".wav"}, [&](const fs::path&, std::string&) {
      ++ownParses;
      return std::make_shared<Own>();
    });
  };
  // Held beyond the first root's life, so the clip's address cannot be reused and the comparison
  // with the second root's clip is a true test of identity.
  std::shared_ptr<Clip> first;
  {
    Resources res(root);
    res.ShareWith(&shared);
    registerBoth(res);
    first = res.Load<Clip>("Sound/UI_click");
    ASSERT_NE(res.Load<Own>("Sound/UI_click"), nullptr);
  }
  Resources second(root);
  second.ShareWith(&shared);
  registerBoth(second);
  EXPECT_EQ(second.Load<Clip>("Sound/UI_click"), first);
  // Checked before Own is loaded, because that load reads the file.
  EXPECT_EQ(second.LoadCount(), 0u) << "nothing read for the shared type";
  ASSERT_NE(second.Load<Own>("Sound/UI_click"), nullptr);
  EXPECT_EQ(sharedParses, 1);
  EXPECT_EQ(ownParses, 2) << "a type that did not opt in is parsed by each root";

  // This root never gets the store, so its loader runs and sharedParses goes from 1 to 2.
  Resources alone(root);
  registerBoth(alone);
  EXPECT_NE(alone.Load<Clip>("Sound/UI_click"), first) << "a root that shares nothing parses";
  EXPECT_EQ(sharedParses, 2);
}

TEST_F(ResourcesTest, TheFingerprintChangesWithTheRootAndTheServedTexts) {
  Resources a(root), b(root), c(root), d(root / "CfgDataJson");
  // Both roots first serve "[3]", then c alone changes to "[4]", so b and c differ only in the
  // text served.
  for (Resources* r : {&b, &c}) r->ProvideText("CfgDataJson/RollMapData", "[3]");
  c.ProvideText("CfgDataJson/RollMapData", "[4]");
  // Two separate objects on the same folder agree, so the fingerprint does not depend on the
  // object's identity.
  EXPECT_EQ(a.Fingerprint(), Resources(root).Fingerprint());
  EXPECT_NE(a.Fingerprint(), b.Fingerprint()) << "a served text";
  EXPECT_NE(b.Fingerprint(), c.Fingerprint()) << "another served text at the same path";
  EXPECT_NE(a.Fingerprint(), d.Fingerprint()) << "another root";
}
