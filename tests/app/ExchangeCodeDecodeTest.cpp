// The exchange code end to end: a game session presses the coin counter on the real board, and
// `rollgame code decode`, a separate process, turns the code on the clipboard and the code kept in
// the data folder back into "RollGame_" + identity + "_" + coins + "_" + seconds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "GameSession.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UIMgr.h"
#include "RunRollgame.h"
#include "engine/Device.h"
#include "engine/PersistentData.h"
#include "engine/UtcClock.h"
#include "ui/Root.h"

namespace {

constexpr std::int64_t kSeconds = 1766620800;

class ExchangeCodeDecode : public ::testing::Test {
 protected:
  ExchangeCodeDecode() {
    engine::PersistentData::SetOverride(data_.string());
    ::setenv("ROLLGAME_CONFIG_DIR", (dir_.Path() / "config").c_str(), 1);
    engine::UtcClock::SetSource([] { return kSeconds; });
  }
  ~ExchangeCodeDecode() override {
    engine::UtcClock::SetSource(nullptr);
    ::unsetenv("ROLLGAME_CONFIG_DIR");
    engine::PersistentData::ClearOverride();
  }
  TempDir dir_{"rollgame-code-decode"};
  std::filesystem::path data_ = dir_.Path() / "data";
};

TEST_F(ExchangeCodeDecode, TheCoinCountersCodeDecodesToIdentityCoinsAndSecondsNegativeIncluded) {
  std::string identity, clipboard[2], kept[2];
  const int coins[2] = {2350, -25};
  {
    SessionOptions options;
    options.headless = true;
    GameSession session(options);
    session.Start();
    auto* login = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::LoginPageView>();
    ASSERT_NE(login, nullptr);
    ui::Root::Instance().Tap(*login->m_UiComp->m_loginBtn);
    session.RunFor(12);  // the opening's overlay is gone; a new player meets the directions
    auto* directions = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::DirectionsViewPage>();
    ASSERT_NE(directions, nullptr);
    ui::Root::Instance().Tap(*directions->m_UiComp->m_directionsComp.m_closeBtn.m_btn);
    auto* board = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::HomePageView>();
    ASSERT_NE(board, nullptr);
    auto& player = HotFix::UI::HomePageMgr::Instance();
    identity = player.userData().ObjectId;
    for (int i = 0; i < 2; ++i) {
      player.playerData().Coins = coins[i];
      const auto& button = board->m_UiComp.m_score.m_coinIcon.m_btn;
      ASSERT_EQ(ui::Root::Instance().Tap(*button), button.get()) << "the coin counter is covered";
      clipboard[i] = engine::Device::Current().ClipboardText();
      std::ifstream file(data_ / "exchange-code.txt");
      ASSERT_TRUE(std::getline(file, kept[i]));
    }
  }
  ASSERT_EQ(identity.size(), 36u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(kept[i], clipboard[i]) << "the file keeps the code on the clipboard";
    RunResult decoded = RunRollgame({"code", "decode", kept[i]});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out, "RollGame_" + identity + "_" + std::to_string(coins[i]) + "_" +
                               std::to_string(kSeconds) + "\n");
  }
}

}  // namespace
