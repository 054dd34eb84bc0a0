// The ad button, the ad reward through the desktop ad service, the ad button's pulse and the
// exchange code, through the real package, the ad bridge on its own scene object and the
// headless device's clipboard.
#include <gtest/gtest.h>

#include "Desktop/ShowAdsDesktop.h"
#include "HotFix/UI/HomePageFixture.h"
#include "Save/ExchangeCipher.h"
#include "TovaskAdMgr.h"
#include "engine/UtcClock.h"

namespace {

using HotFix::UI::HomePageMgr;
using HotFix::UI::HomePageView;

class HomePageAdsTest : public HomePageFixture {
 protected:
  // The desktop service is registered before the ad manager joins the scene, so it can already be
  // found when the manager starts. The manager sits on an object with a fixed name because the
  // bridge addresses its messages by object name.
  HomePageAdsTest() {
    ShowAdsDesktop::Register();
    ads_ = &scene_.CreateObject(TovaskAdMgr::kObjectName).AddBehaviour<TovaskAdMgr>();
  }
  // The session is shut down while the ad service is still registered. The clock source is shared
  // by the whole process, so it is reset here, or a fixed time would leak into later tests.
  ~HomePageAdsTest() override {
    session_.Shutdown();
    ShowAdsDesktop::Unregister();
    engine::UtcClock::SetSource(nullptr);
  }
  // The player flags are set after Start and before the login, so the page first opens for someone
  // who has already played and wants no directions.
  HomePageView& Board() {
    Start();
    Watched() = 0;  // a count of the process, not of the records: left over by an earlier case
    Player().PlayedGame = true;
    Player().noShowDirectionsView = true;
    return LoginAndSettle();
  }
  ShowAdsDesktop& Service() {
    ShowAdsDesktop* service = ShowAdsDesktop::Find();
    EXPECT_NE(service, nullptr) << "the desktop stand-in is registered";
    return *service;
  }
  // Tap returns the widget that was hit. Comparing it with the button also catches a button
  // covered by something else, and a null button gives false.
  bool TapWidget(const std::shared_ptr<ui::Button>& button) {
    return button && ui::Root::Instance().Tap(*button) == button.get();
  }
  bool PressAd() { return TapWidget(home_->m_UiComp.m_rollBtnComp.m_btnAd.m_btn); }
  int& Watched() { return HomePageMgr::Instance().adWatchCount(); }
  TovaskAdMgr* ads_ = nullptr;
};

TEST_F(HomePageAdsTest,
       AtOneHundredFiftyTheButtonStillRequestsAnAdAtOneHundredFiftyOneItIsRefused) {
  Board();
  // 150 is the last count that still lets an ad through, so the limit is tested as "above 150",
  // not "from 150".
  Watched() = 150;
  ASSERT_TRUE(PressAd());
  ASSERT_EQ(Service().Calls().size(), 2u);
  EXPECT_EQ(Service().Calls()[0].method, "Init");
  EXPECT_EQ(Service().Calls()[1].method, "Show");
  ASSERT_NE(Service().Playing(), nullptr);
  // The first ad is closed so that the second press meets an open board and the count alone can
  // refuse it.
  Service().Playing()->Close();
  Watched() = 151;
  // The trace starts after the first press, so the one ad event expected below belongs to the
  // refused press.
  StartTrace();
  ASSERT_TRUE(PressAd());
  EXPECT_TRUE(TipShown("观看次数达到上限,休息一下"));
  EXPECT_EQ(Service().Calls().size(), 2u) << "no request reaches the service";
  auto ads = TraceEvents("ad");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]["result"], "limit");
  EXPECT_EQ(ads[0]["count"], 151);
}

TEST_F(HomePageAdsTest, AnAdWatchedToTheEndGivesTenToTwentyDiceWithTheirFlight) {
  Board();
  // Starting from zero makes the final count equal to the reward itself.
  Items().ShaiziCount = 0;
  ASSERT_TRUE(PressAd());
  // Just past the ad's length. The watch is counted at once, while the dice are checked after the
  // flight has settled.
  loop_.Advance(AdView::kAdSeconds + 0.05);
  EXPECT_EQ(Watched(), 1);
  Settle();
  EXPECT_GE(Items().ShaiziCount, 10);
  EXPECT_LE(Items().ShaiziCount, 20);
  EXPECT_EQ(SavedItems().ShaiziCount, Items().ShaiziCount) << "the credit saves the items";
}

TEST_F(HomePageAdsTest, AnAdClosedEarlyGivesNothing) {
  Board();
  Items().ShaiziCount = 0;
  ASSERT_TRUE(PressAd());
  loop_.Advance(2.0);
  ASSERT_TRUE(TapWidget(Service().Playing()->Ui().m_closeBtn.m_btn));
  Settle();
  // Extra time for a reward that might still arrive after the early closing.
  loop_.Advance(5.0);
  EXPECT_EQ(Watched(), 0);
  EXPECT_EQ(Items().ShaiziCount, 0);
}

TEST_F(HomePageAdsTest, ARewardWhileTheHomePageIsClosedIsNeitherCountedNorGranted) {
  Board();
  const int dice = Items().ShaiziCount;
  Mgr::UIMgr::Instance().Close<HomePageView>(false);
  // The reward message goes straight to the bridge. That it returns true shows the message was
  // delivered, so the unchanged counts come from the closed page.
  EXPECT_TRUE(engine::PhoneBridge::SendMessage("TovaskAdMgr", "OnReward", ""));
  loop_.Advance(3.0);
  EXPECT_EQ(Watched(), 0);
  EXPECT_EQ(Items().ShaiziCount, dice);
}

TEST_F(HomePageAdsTest, RunningOutOfDiceAndRollingTwiceQuicklyPulsesTheAdButtonOnce) {
  Board();
  Items().ShaiziCount = 0;
  const auto& button = home_->m_UiComp.m_rollBtnComp.m_btnAd.m_btn;
  ASSERT_TRUE(Roll());
  EXPECT_TRUE(TipShown("骰子数量不足"));
  EXPECT_TRUE(home_->isTweeningAdBtn);
  loop_.Advance(0.1);
  // The scale 0.1 s into the pulse. A restarted pulse would show this same scale 0.1 s after the
  // second roll, so a larger one proves the first is still running.
  const float grown = button->ScaleX();
  ASSERT_TRUE(Roll());
  loop_.Advance(0.1);
  EXPECT_GT(button->ScaleX(), grown) << "the first pulse goes on, not a new one";
  // Now 0.35 s after the first roll, when the pulse is over and the flag must be down so that
  // another can start.
  loop_.Advance(0.15);
  EXPECT_FALSE(home_->isTweeningAdBtn);
  EXPECT_EQ(button->Scale(), (ui::Vec2{1, 1})) << "snaps back";
}

TEST_F(HomePageAdsTest, TheCoinButtonCopiesACodeThatDecodesToIdentityCoinsAndSeconds) {
  Board();
  // A fixed clock makes the seconds part of the code predictable.
  engine::UtcClock::SetSource([] { return std::int64_t{1766620800}; });
  for (int coins : {2350, 0, -10}) {
    Player().Coins = coins;
    // Tracing is started anew for each amount, since exactly one code event is expected per pass.
    StartTrace();
    ASSERT_TRUE(TapWidget(home_->m_UiComp.m_score.m_coinIcon.m_btn));
    EXPECT_TRUE(TipShown("复制成功"));
    Save::Deciphered back = Save::Decipher(device_.ClipboardText(), DataSaveMgr::ExchangeKey());
    ASSERT_TRUE(back.text) << back.error;
    EXPECT_EQ(*back.text, "RollGame_" + HomePageMgr::Instance().userData().ObjectId + "_" +
                              std::to_string(coins) + "_1766620800");
    EXPECT_EQ(Player().Coins, coins) << "the coins are neither spent nor reset";
    auto codes = TraceEvents("code");
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]["coins"], coins);
    EXPECT_EQ(codes[0]["seconds"], 1766620800);
    EXPECT_EQ(codes[0].size(), 4u) << "t, ev, coins and seconds: the code is not written";
  }
}

TEST_F(HomePageAdsTest, TheCodeOnTheClipboardIsShownBesideTheTipUntilItsTimeIsUp) {
  Board();
  EXPECT_EQ(home_->ShownCode(), "");
  engine::UtcClock::SetSource([] { return std::int64_t{1766620800}; });
  Player().Coins = 2350;
  ASSERT_TRUE(TapWidget(home_->m_UiComp.m_score.m_coinIcon.m_btn));
  EXPECT_TRUE(TipShown("复制成功"));
  ASSERT_FALSE(device_.ClipboardText().empty());
  EXPECT_EQ(home_->ShownCode(), device_.ClipboardText());

  // The second press comes at half the showing time. The next check is at 1.4 times the first
  // code's period but 0.9 of the second's; the last is at 1.1 of the second's.
  loop_.Advance(HotFix::UI::CodePanel::kSeconds / 2);
  // Other coins give another code, so the panel cannot match the clipboard by still showing the
  // old one.
  Player().Coins = 40;
  ASSERT_TRUE(TapWidget(home_->m_UiComp.m_score.m_coinIcon.m_btn));
  EXPECT_EQ(home_->ShownCode(), device_.ClipboardText()) << "a new code replaces the old one";
  loop_.Advance(HotFix::UI::CodePanel::kSeconds * 0.9);
  EXPECT_EQ(home_->ShownCode(), device_.ClipboardText()) << "its time starts again";
  loop_.Advance(HotFix::UI::CodePanel::kSeconds * 0.2);
  EXPECT_EQ(home_->ShownCode(), "");
}

TEST_F(HomePageAdsTest, TheCoinDetailButtonShowsItsTooltip) {
  Board();
  ASSERT_TRUE(TapWidget(home_->m_UiComp.m_score.m_detailBtn.m_btn));
  auto tooltip = ui::Root::Instance().TooltipWindow();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_TRUE(tooltip->OnRoot());
}

TEST_F(HomePageAdsTest, TheTalkCheckRaisesTheLevelOnlyAboveItsThreshold) {
  Board();
  Player().ShowTalkLevel = 1;
  Player().Coins = 100;
  home_->CheckShowTalk();
  EXPECT_EQ(Player().ShowTalkLevel, 1) << "100 is not above 100 x 1";
  // 250 is above 100 x 1 and 100 x 2 but not above 100 x 3, so a single call takes the level from
  // 1 to 3.
  Player().Coins = 250;
  home_->CheckShowTalk();
  EXPECT_EQ(Player().ShowTalkLevel, 3);
  EXPECT_EQ(SavedPlayer().ShowTalkLevel, 3);
  // With the flag down the check does nothing, even at 1000 coins, which is far above 100 x 3.
  home_->isNeedShowTalk = false;
  Player().Coins = 1000;
  home_->CheckShowTalk();
  EXPECT_EQ(Player().ShowTalkLevel, 3);
}

}  // namespace
