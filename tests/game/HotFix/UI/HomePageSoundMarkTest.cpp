// The board's sound mark: pressing it mutes and unmutes as the M key does, the settings file
// keeps the choice, and the mark follows a change made by the key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "HotFix/UI/HomePageFixture.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/AudioSettings.h"
#include "Support/TempDir.h"

namespace {

// Taps the board's mark through the UI root and compares three places that hold the mute state:
// the audio manager, the settings file and the mark itself. The constructor points the settings
// directory at a temporary one before a test calls Start, and the destructor restores the
// environment, so neither the user's settings nor later tests are affected.
class HomePageSoundMarkTest : public HomePageFixture {
 protected:
  HomePageSoundMarkTest() {
    // Copied into a string because the pointer from getenv may become invalid once setenv replaces
    // the value.
    if (const char* old = std::getenv("ROLLGAME_CONFIG_DIR")) oldConfig_ = old;
    ::setenv("ROLLGAME_CONFIG_DIR", config_.Path().c_str(), 1);
  }
  ~HomePageSoundMarkTest() override {
    if (oldConfig_)
      ::setenv("ROLLGAME_CONFIG_DIR", oldConfig_->c_str(), 1);
    else
      ::unsetenv("ROLLGAME_CONFIG_DIR");
  }
  // True only when the mark itself took the tap; a widget lying over it gives false.
  bool PressMark() {
    const auto& mark = home_->Sound().Widget();
    return mark && ui::Root::Instance().Tap(*mark) == mark.get();
  }
  // Reads the file anew at each call. A missing file or key throws, so a choice that was not
  // written cannot pass for false.
  bool StoredMuted() const {
    std::ifstream in(config_.Path() / Mgr::AudioSettings::kFileName);
    return nlohmann::json::parse(in).at(Mgr::AudioSettings::kMutedKey).get<bool>();
  }
  TempDir config_;
  // Empty means the variable was not set, in which case the destructor removes it instead of
  // leaving an empty value.
  std::optional<std::string> oldConfig_;
};

TEST_F(HomePageSoundMarkTest, PressingTheMarkMutesAndUnmutesAndTheSettingsKeepIt) {
  Start();
  Player().PlayedGame = true;
  Player().noShowDirectionsView = true;
  LoginAndSettle();
  Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_FALSE(audio->IsMuted());
  EXPECT_FALSE(home_->Sound().ShowsMuted());
  EXPECT_TRUE(home_->Sound().Widget()->OnRoot());

  ASSERT_TRUE(PressMark());
  EXPECT_TRUE(audio->IsMuted());
  EXPECT_TRUE(StoredMuted());
  EXPECT_TRUE(home_->Sound().ShowsMuted());

  ASSERT_TRUE(PressMark());
  EXPECT_FALSE(audio->IsMuted());
  EXPECT_FALSE(StoredMuted());
  EXPECT_FALSE(home_->Sound().ShowsMuted());
}

TEST_F(HomePageSoundMarkTest, TheMarkFollowsTheMuteKey) {
  Start();
  Player().PlayedGame = true;
  Player().noShowDirectionsView = true;
  LoginAndSettle();
  Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance();
  ASSERT_NE(audio, nullptr);
  audio->ToggleMute();  // what the M key does
  // The test neither presses the mark nor asks for a redraw after the toggle, so the change has to
  // reach it from the audio manager.
  EXPECT_TRUE(home_->Sound().ShowsMuted());
  audio->ToggleMute();
  EXPECT_FALSE(home_->Sound().ShowsMuted());
}

}  // namespace
