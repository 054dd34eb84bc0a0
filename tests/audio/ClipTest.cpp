// Clips through the resource layer: loading by path, failures, release and decoding again, and
// headers shared by the sessions of one process.
#include "audio/Clip.h"

#include <gtest/gtest.h>

#include "WavFixture.h"
#include "audio/Context.h"
#include "audio/Source.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/SharedAssets.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a resource root of its own on disk, with one good quarter-second WAV and one Ogg
// file that cannot be read. The clip loader is registered on that root, so a test can call Load
// straight away. Sources made in a test play on the fixture's headless output, under the loop's
// clock.
class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files; removing
    // the folder first clears what a process with the same id may have left.
    root = fs::temp_directory_path() / ("rollgame-clip-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    audio_test::WriteWav(root / "Sound/Beep.wav", 0.25);
    fs::create_directories(root / "Sound");
    std::ofstream(root / "Sound/Broken.ogg") << "OggS but nothing else";
    resources = std::make_unique<engine::Resources>(root);
    audio::RegisterClipLoader(*resources);
  }
  void TearDown() override {
    resources.reset();
    fs::remove_all(root);
  }
  fs::path root;
  engine::Loop loop;
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  audio::Context audio_{output};
  std::unique_ptr<engine::Resources> resources;
};

TEST_F(ClipTest, LoadsByResourcePathWithNameAndLength) {
  auto clip = resources->Load<audio::Clip>("Sound/Beep");
  ASSERT_NE(clip, nullptr) << resources->LastError();
  EXPECT_EQ(clip->Name(), "Beep");
  // The fixture writes 0.25 * 8000 = 2000 frames, and 2000 / 8000 is exact in binary, so no wider
  // tolerance is needed.
  EXPECT_DOUBLE_EQ(clip->Length(), 0.25);
  EXPECT_EQ(resources->Load<audio::Clip>("Sound/Beep"), clip);  // cached
}

TEST_F(ClipTest, ShippedOggClipLoads) {
  // This root is the game's real one, not the temporary folder, so the test needs the shipped
  // assets to be in place.
  engine::Resources shipped(engine::Resources::DefaultRoot());
  audio::RegisterClipLoader(shipped);
  auto clip = shipped.Load<audio::Clip>("Sound/UI_click");
  ASSERT_NE(clip, nullptr) << shipped.LastError();
  EXPECT_EQ(clip->Name(), "UI_click");
  EXPECT_GT(clip->Length(), 0.0);
}

TEST_F(ClipTest, MissingOrBrokenClipIsNullWithAReason) {
  // Each reason is only a piece of text looked for in LastError(). The third path would lead to
  // the good Beep file if it were resolved, so a null there shows that the path itself is refused.
  struct {
    const char* path;
    const char* reason;
  } cases[] = {{"Sound/Nothing", "not found"},
               {"Sound/Broken", "Broken.ogg"},
               {"Sound/../Sound/Beep", "'..'"}};
  for (const auto& c : cases) {
    EXPECT_EQ(resources->Load<audio::Clip>(c.path), nullptr) << c.path;
    EXPECT_NE(resources->LastError().find(c.reason), std::string::npos)
        << c.path << ": got \"" << resources->LastError() << "\"";
  }
}

TEST_F(ClipTest, SamplesAreDecodedAtFirstPlayAndAgainAfterRelease) {
  auto clip = resources->Load<audio::Clip>("Sound/Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->DecodeCount(), 0) << "loading reads the header only";
  audio::Source source(output);
  source.SetClip(clip);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(clip->DecodeCount(), 1);
  // Dropping the samples leaves the clip usable: the next Play decodes the file again and the
  // count goes to 2. The Play after that finds the samples still there, and the count stays at 2.
  clip->Release();
  EXPECT_FALSE(clip->HasSamples());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(clip->DecodeCount(), 2);
  source.Play();
  EXPECT_EQ(clip->DecodeCount(), 2);
}

TEST_F(ClipTest, RegisteringTwiceKeepsOneLoader) {
  audio::RegisterClipLoader(*resources);
  EXPECT_NE(resources->Load<audio::Clip>("Sound/Beep"), nullptr);
  // SetUp has already registered the loader once, so this is the second registration, and the clip
  // is still loaded just once.
  EXPECT_EQ(resources->LoadCount(), 1u);
}

// Sessions that share a store read a clip's header once: the next session's root gets it from
// the store (the file, broken meanwhile, is not read again) in a clip of its own; a root that
// shares nothing reads the file.
TEST_F(ClipTest, SessionsSharingAStoreReadAHeaderOnceAndGetClipsOfTheirOwn) {
  // Declared before the roots that are given its address, so it is destroyed after them.
  engine::SharedAssets shared;
  engine::Resources first(root);
  first.ShareWith(&shared);
  audio::RegisterClipLoader(first);
  std::shared_ptr<audio::Clip> clip = first.Load<audio::Clip>("Sound/Beep");
  ASSERT_NE(clip, nullptr) << first.LastError();
  // The temporary stream closes at the end of the statement, so the broken bytes are on disk
  // before the next root loads.
  std::ofstream(root / "Sound/Beep.wav", std::ios::trunc) << "not a sound any more";

  engine::Resources next(root);
  next.ShareWith(&shared);
  audio::RegisterClipLoader(next);
  std::shared_ptr<audio::Clip> again = next.Load<audio::Clip>("Sound/Beep");
  ASSERT_NE(again, nullptr) << next.LastError();
  EXPECT_NE(again, clip);
  EXPECT_EQ(again->Name(), "Beep");
  EXPECT_DOUBLE_EQ(again->Length(), clip->Length());

  // The control case: the same path fails without the store, which proves that the file really is
  // broken and that the second session did not read it.
  engine::Resources alone(root);
  audio::RegisterClipLoader(alone);
  EXPECT_EQ(alone.Load<audio::Clip>("Sound/Beep"), nullptr);
}

}  // namespace
