// Mute (the --mute option and the M key), remembered in the per-user settings file, and the music
// pausing while the window is minimised.
#include "Mgr/AudioSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "AudioMgrFixture.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"

using Mgr::AudioState;
namespace fs = std::filesystem;

namespace audiotest {
namespace {

// Checks that muting silences music, effects and one-shot clicks, is stored as a "muted" flag in a
// JSON file and is picked up by a later manager, and that minimising pauses the music but not an
// effect. The cases act on the base fixture's manager, move its loop forward by hand to get into
// or past a fade, then compare volumes, source states and the file itself. The helpers write and
// parse the path that the settings code uses under the fixture's root. A log capture has to exist
// before the call whose messages it is to collect.
class AudioSettingsTest : public AudioMgrTest {
 protected:
  fs::path SettingsFile() const { return root / "config" / Mgr::AudioSettings::kFileName; }
  // The folder is created first because an ofstream creates a file but not its parent folders. The
  // stream is a temporary, so it is closed, and the text is in the file, when the statement ends.
  void WriteSettings(const std::string& text) const {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << text;
  }
  // A missing or malformed file makes parse throw, so a case that expects a stored setting fails
  // here instead of going on with an empty value.
  nlohmann::json ReadSettings() const {
    std::ifstream in(SettingsFile());
    return nlohmann::json::parse(in);
  }
};

TEST_F(AudioSettingsTest, MuteSilencesMusicEffectsAndClicksAndIsRemembered) {
  auto music = mgr->PlayerBgAudio(kMusic);
  // Two seconds are past the fade-in, so the zero volume read later comes from the mute and not
  // from a fade that has hardly begun.
  loop.Advance(2);
  auto fuse = mgr->PlayerEAXAudio(kFuse, true);
  mgr->SetMuted(true);
  EXPECT_TRUE(mgr->IsMuted());
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.0f);
  EXPECT_FLOAT_EQ(VolumeOf(fuse), 0.0f);
  EXPECT_FLOAT_EQ(audio::OneShotVolume(), 0.0f);
  // A sound started after the mute has to begin silent too; muting the sources that exist at that
  // moment would not be enough.
  EXPECT_FLOAT_EQ(VolumeOf(mgr->PlayerEAXAudio(kCoin, true)), 0.0f);
  EXPECT_EQ(ReadSettings().at("muted"), true);

  // The next run starts muted.
  Mgr::AudioMgr* next = MakeManager();
  // With false there is no request to mute from the caller, so the muted state can come only from
  // the file the first manager wrote.
  next->LoadMuteSetting(false);
  EXPECT_TRUE(next->IsMuted());
  EXPECT_FLOAT_EQ(next->GlobalMusicVolume(), 0.0f);
}

TEST_F(AudioSettingsTest, ToggleFlipsAndUnmuteBringsTheVolumesBack) {
  mgr->SetAudioMusicVolume(0.7f);
  auto music = mgr->PlayerBgAudio(kMusic);
  loop.Advance(2);
  // ToggleMute returns the new state: true after the first call, false after the second.
  EXPECT_TRUE(mgr->ToggleMute());
  EXPECT_FALSE(mgr->ToggleMute());
  // The 0.7 set before has to survive the mute. If muting overwrote the stored volume with 0,
  // there would be nothing to go back to.
  EXPECT_FLOAT_EQ(mgr->GlobalMusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(mgr->GlobalAudioVolume(), 1.0f);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.7f);
  EXPECT_FLOAT_EQ(audio::OneShotVolume(), 1.0f);
  EXPECT_EQ(ReadSettings().at("muted"), false);
}

TEST_F(AudioSettingsTest, MutingDuringAFadeInStaysMuted) {
  auto music = mgr->PlayerBgAudio(kMusic);
  // At 0.35 s the fade-in is still running, so its later steps go on setting a volume while the
  // manager is muted.
  loop.Advance(0.35);
  mgr->SetMuted(true);
  // Fifteen steps of 0.1 s go from 0.35 s to 1.85 s, past the end of the fade. Checking after each
  // step catches a single fade step that lets the sound through.
  for (int i = 0; i < 15; ++i) {
    loop.Advance(0.1);
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.0f) << "after " << 0.35 + 0.1 * (i + 1) << " s";
  }
  // The fade runs to its end in silence and the music reaches Play, which is why unmuting gives
  // the full 1.0 at once.
  EXPECT_EQ(music->curstate, AudioState::Play);
  mgr->SetMuted(false);
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
}

TEST_F(AudioSettingsTest, MuteOptionMutesAndIsRemembered) {
  mgr->LoadMuteSetting(true);
  EXPECT_TRUE(mgr->IsMuted());
  // LoadMuted reads the file without going through a manager, so this shows that the option was
  // stored and not just applied.
  EXPECT_TRUE(Mgr::AudioSettings::LoadMuted());
}

// The files the save store's atomic write made since the last look (the observer's "open").
std::vector<std::string> g_made;
// A free function has no captures, so the paths go into the list above, which a case has to clear
// before it counts.
void NoteMade(std::string_view call, const std::string& path) {
  if (call == "open") g_made.push_back(path);
}

// Each muted start stores the setting again; a file that already says it is not replaced.
TEST_F(AudioSettingsTest, AFileThatAlreadyHoldsTheSettingIsNotWrittenAgain) {
  // This first write happens before the observer is set, so the file already says true when
  // counting starts.
  mgr->SetMuted(true);
  engine::PersistentData::SetCallObserver(&NoteMade);
  g_made.clear();
  Mgr::AudioMgr* next = MakeManager();
  next->LoadMuteSetting(false);
  EXPECT_TRUE(next->IsMuted());
  next->LoadMuteSetting(true);
  // front() runs only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(g_made.empty()) << "the unchanged settings file was written again, first as "
                              << g_made.front();
  next->SetMuted(false);
  EXPECT_EQ(g_made.size(), 1u) << "a changed setting was not written";
  // The observer is set on the class and outlives this case, so it is removed here. The checks
  // above are EXPECTs, which carry on after a failure, so this line is still reached.
  engine::PersistentData::SetCallObserver(nullptr);
  EXPECT_EQ(ReadSettings().at("muted"), false);
}

TEST_F(AudioSettingsTest, WritingKeepsOtherSettings) {
  // The window entry means nothing to the audio code. It has to come through unchanged, so a write
  // must merge its key into the existing object and not replace the whole file.
  WriteSettings(R"({"window": {"width": 540}, "muted": false})");
  mgr->SetMuted(true);
  nlohmann::json json = ReadSettings();
  EXPECT_EQ(json.at("muted"), true);
  EXPECT_EQ(json.at("window").at("width"), 540);
  // No temporary file may be left beside the settings after a successful write.
  EXPECT_FALSE(fs::exists(SettingsFile().string() + ".tmp"));
}

TEST_F(AudioSettingsTest, NoFileOrABrokenOneStartsUnmuted) {
  // A missing file and a missing key are normal and stay silent. Text that does not parse, a top
  // level that is not an object and a value that is not a boolean each give one warning, and all
  // five cases load as unmuted.
  struct {
    const char* text;  // null: no file at all
    bool warns;
  } cases[] = {{nullptr, false},
               {"{\"muted\": true", true},
               {"[true]", true},
               {"{\"muted\": \"yes\"}", true},
               {"{}", false}};
  for (const auto& c : cases) {
    // Removing the file first keeps the previous case's text from being read in the case that has
    // no file.
    fs::remove(SettingsFile());
    if (c.text) WriteSettings(c.text);
    engine::LogCapture log;
    EXPECT_FALSE(Mgr::AudioSettings::LoadMuted()) << (c.text ? c.text : "no file");
    ASSERT_EQ(log.Warnings().size(), c.warns ? 1u : 0u) << (c.text ? c.text : "no file");
    if (c.warns) {
      EXPECT_NE(log.Warnings()[0].find(SettingsFile().string()), std::string::npos);
    }
  }
  // A broken file is replaced by a good one on the next change.
  mgr->SetMuted(true);
  EXPECT_TRUE(Mgr::AudioSettings::LoadMuted());
}

TEST_F(AudioSettingsTest, AnUnwritableFolderIsReportedAndChangesNothingElse) {
  WriteSettings("{}");
  fs::path blocked = root / "blocked";
  // A regular file stands where a folder is needed, so nothing can be created below it, even by a
  // user to whom permission bits do not apply.
  std::ofstream(blocked) << "a file where the folder should be";
  ::setenv("ROLLGAME_CONFIG_DIR", blocked.c_str(), 1);
  engine::LogCapture log;
  mgr->SetMuted(true);
  // The mute takes effect in memory although it could not be stored; the failure shows only as one
  // logged error that names the folder.
  EXPECT_TRUE(mgr->IsMuted());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(blocked.string()), std::string::npos) << log.Errors()[0];
}

TEST_F(AudioSettingsTest, WhatIsNotARegularFileIsNeitherWaitedOnNorReplaced) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    fs::create_directories(SettingsFile().parent_path());
    // The second round finds the FIFO of the first at this path, and mkdir would fail on it.
    fs::remove_all(SettingsFile());
    ASSERT_EQ(fifo ? ::mkfifo(SettingsFile().c_str(), 0644) : ::mkdir(SettingsFile().c_str(), 0755),
              0);
    // A read that waits on the FIFO ends the test process instead of blocking the run.
    ::alarm(30);
    engine::LogCapture log;
    EXPECT_FALSE(Mgr::AudioSettings::LoadMuted());
    ASSERT_EQ(log.Warnings().size(), 1u);
    const std::string kind = fifo ? "a FIFO" : "a folder";
    EXPECT_NE(log.Warnings()[0].find(SettingsFile().string() + " is " + kind), std::string::npos)
        << log.Warnings()[0];
    // The write has to report an error and leave the FIFO or folder where it is, while the mute
    // itself still applies.
    mgr->SetMuted(true);
    ::alarm(0);
    EXPECT_TRUE(mgr->IsMuted());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(SettingsFile().string()), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(fs::status(SettingsFile()).type(),
              fifo ? fs::file_type::fifo : fs::file_type::directory)
        << "left in place";
  }
  fs::remove_all(SettingsFile());
}

TEST(AudioSettingsFolder, ChosenByTheEnvironment) {
  // The first variable is used as it stands, XDG_CONFIG_HOME gets "rollgame" appended, and HOME
  // gets ".config/rollgame". A relative XDG_CONFIG_HOME is skipped in favour of HOME, and with
  // none of the three set the folder is an empty path.
  struct {
    const char* config;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/tmp/cfg", "/xdg", "/home/p", "/tmp/cfg"},
      {nullptr, "/xdg", "/home/p", "/xdg/rollgame"},
      {nullptr, "relative/xdg", "/home/p", "/home/p/.config/rollgame"},
      {nullptr, nullptr, "/home/p", "/home/p/.config/rollgame"},
      {nullptr, nullptr, nullptr, ""},
  };
  const char* names[] = {"ROLLGAME_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
  // The values are copied because later setenv calls can invalidate the pointers from getenv. The
  // optional keeps an unset variable apart from an empty one, so the restore at the end can unset
  // it again.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  for (const auto& c : cases) {
    const char* values[] = {c.config, c.xdg, c.home};
    for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
    EXPECT_EQ(Mgr::AudioSettings::Folder(), fs::path(c.expected));
  }
  for (int i = 0; i < 3; ++i)
    saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

TEST_F(AudioSettingsTest, MinimisingPausesTheMusicAndRestoringResumesIt) {
  auto music = mgr->PlayerBgAudio(kMusic);
  loop.Advance(2);
  auto fuse = mgr->PlayerEAXAudio(kFuse, true);
  mgr->OnMinimised(true);
  EXPECT_TRUE(music->audiosource->IsPaused());
  EXPECT_EQ(music->curstate, AudioState::Pause);
  // Only the music is paused; the effect goes on playing while the window is minimised.
  EXPECT_TRUE(Playing(fuse));
  mgr->OnMinimised(true);  // a repeat changes nothing
  mgr->OnMinimised(false);
  EXPECT_TRUE(Playing(music));
  EXPECT_EQ(music->curstate, AudioState::Play);
}

TEST_F(AudioSettingsTest, MinimisedDuringTheFadeInResumesWhenRestored) {
  auto music = mgr->PlayerBgAudio(kMusic);
  loop.Advance(0.35);
  mgr->OnMinimised(true);
  EXPECT_TRUE(music->audiosource->IsPaused());
  loop.Advance(3);  // the fade ends while the window is minimised
  mgr->OnMinimised(false);
  EXPECT_TRUE(Playing(music));
  // The fade's time ran out during the pause, so the music has to come back at full volume and not
  // at the level it had at 0.35 s.
  EXPECT_FLOAT_EQ(VolumeOf(music), 1.0f);
}

}  // namespace
}  // namespace audiotest
