// The ad bridge and the desktop ad service behind it, in the started game: the scene object of
// its own, the two calls per request with the settings, the callback by name, and the overlay
// that rewards when watched to the end and not when closed early.
#include "TovaskAdMgr.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "Desktop/PopupEscape.h"
#include "Desktop/ShowAdsDesktop.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Support/PopupGameFixture.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "ui/Root.h"

namespace {

namespace Events = HotFix::Enum::GameEvents;

// Cases raise the ad button's event on the UI root, which makes the bridge call the desktop
// service, and the service plays an AdView. Time moves only when a case advances the loop, so
// countdowns can be checked at chosen moments. A reward comes back as a global event, which
// rewards_ counts from the start of each case.
class TovaskAdMgrTest : public PopupGameFixture {
 protected:
  ShowAdsDesktop& Service() {
    ShowAdsDesktop* service = ShowAdsDesktop::Find();
    EXPECT_NE(service, nullptr) << "the desktop stand-in is registered";
    return *service;
  }
  void PressAdButton() { ui::Root::Instance().DispatchEvent(Events::OnClickAdBtn); }
  int& rewards_ = CountEvent(Events::OnAdReward);
};

TEST_F(TovaskAdMgrTest, LivesOnItsOwnSceneObjectThatSurvivesSceneLoads) {
  EXPECT_EQ(ads_->Object().Name(), "TovaskAdMgr");
  EXPECT_EQ(scene_->FindBehaviour<TovaskAdMgr>(), ads_);
  ASSERT_NE(ads_->Bridge(), nullptr);
  EXPECT_EQ(ads_->Bridge()->ClassName(), "com.tovask.qmrt.ShowAds");
  scene_->LoadScene();
  loop_.Step();
  EXPECT_EQ(scene_->FindBehaviour<TovaskAdMgr>(), ads_);
}

TEST_F(TovaskAdMgrTest, EachRequestSendsInitWithChannelAndAppIdThenShowWithThePlacement) {
  PressAdButton();
  PressAdButton();
  // The second press comes while the first ad is still playing, and its two calls are recorded all
  // the same.
  const auto& calls = Service().Calls();
  ASSERT_EQ(calls.size(), 4u) << "two presses, two Init and Show pairs";
  // Init sits at 0 and 2, and the Show of the same press follows at 1 and 3.
  for (int i : {0, 2}) {
    EXPECT_EQ(calls[i].method, "Init");
    EXPECT_EQ(calls[i].arguments, (std::vector<std::string>{"xiaomi", "27316"}));
    EXPECT_EQ(calls[i + 1].method, "Show");
    EXPECT_EQ(calls[i + 1].arguments, (std::vector<std::string>{"51840"}));
  }
}

TEST_F(TovaskAdMgrTest, TheAdIdsAreSettings) {
  // The session is already running here, so the ids must be read from the environment at each
  // request and not once at the start.
  setenv("ROLLGAME_AD_APP_ID", "11111", 1);
  setenv("ROLLGAME_AD_PLACEMENT_ID", "22222", 1);
  PressAdButton();
  // Unset before the assertions, because a failing ASSERT returns at once and would leave the
  // variables set for later cases.
  unsetenv("ROLLGAME_AD_APP_ID");
  unsetenv("ROLLGAME_AD_PLACEMENT_ID");
  const auto& calls = Service().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments[1], "11111");
  EXPECT_EQ(calls[1].arguments[0], "22222");
  EXPECT_EQ(TovaskAdMgr::AdAppId(), "27316") << "back to the default when unset";
}

TEST_F(TovaskAdMgrTest, TheCallbackByNameOnTheSceneObjectRaisesOnAdReward) {
  EXPECT_TRUE(engine::PhoneBridge::SendMessage("TovaskAdMgr", "OnReward", ""));
  EXPECT_EQ(rewards_, 1);
  engine::LogCapture log;
  // The result is true even for an unknown method name; the miss shows only in the log.
  EXPECT_TRUE(engine::PhoneBridge::SendMessage("TovaskAdMgr", "OnSomethingElse", ""));
  EXPECT_EQ(rewards_, 1);
  EXPECT_TRUE(log.Contains("OnSomethingElse"));
}

TEST_F(TovaskAdMgrTest, AnAdWatchedToTheEndCountsDownThenRewardsOnce) {
  PressAdButton();
  AdView* ad = Service().Playing();
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->Wnd()->OnRoot());
  EXPECT_EQ(ad->Ui().m_countdown->Text(), "5秒后获得奖励");
  // The extra 0.01 s keeps the checks off the exact second. The label rounds up: after 1.01 s
  // there are 3.99 s left, shown as 4, and after 4.01 s the remaining 0.99 s is shown as 1.
  loop_.Advance(1.01);
  EXPECT_EQ(ad->Ui().m_countdown->Text(), "4秒后获得奖励");
  loop_.Advance(3.0);
  EXPECT_EQ(ad->Ui().m_countdown->Text(), "1秒后获得奖励");
  EXPECT_EQ(rewards_, 0);
  loop_.Advance(1.0);
  EXPECT_EQ(rewards_, 1);
  EXPECT_EQ(Service().Playing(), nullptr);
  EXPECT_FALSE(ad->Wnd()->OnRoot());
  // Runs well past the end to show that the finished countdown does not fire again.
  loop_.Advance(10.0);
  EXPECT_EQ(rewards_, 1);
}

// The stand-in plays like a video: the bar fills with the countdown, the picture moves, and the
// bar's fill stays on the picture's track.
TEST_F(TovaskAdMgrTest, TheProgressBarFillsWithTheCountdownAndThePictureMoves) {
  // The second round would reveal anything carried over from the first, such as a bar that is
  // still full.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    PressAdButton();
    AdView* ad = Service().Playing();
    ASSERT_NE(ad, nullptr);
    const auto& bar = ad->Progress();
    const auto& video = ad->Ui().m_video;
    const float restY = video->Y(), full = 820;
    EXPECT_FLOAT_EQ(bar->Width(), 0) << "empty at the start";
    std::vector<float> ys;
    for (double t : {1.25, 2.5, 3.75}) {
      loop_.Advance(1.25);
      // For a five-second ad the expected widths are 205, 410 and 615 of 820. The tolerance of 2
      // units is worth about 0.012 s of play.
      EXPECT_NEAR(bar->Width(), full * t / AdView::kAdSeconds, 2) << "at " << t << " s";
      EXPECT_FLOAT_EQ(bar->Y() - video->Y(), 950) << "on the picture's track";
      ys.push_back(video->Y());
    }
    // One sample may happen to catch the picture at its resting height, so it is enough that
    // either of the first two differs.
    EXPECT_TRUE(ys[0] != restY || ys[1] != restY) << "the picture moves";
    EXPECT_NE(ys[0], ys[1]);
    // Brings the total to 5.05 s, just past the end, so the next round's press starts a new ad.
    loop_.Advance(1.3);
    ASSERT_EQ(Service().Playing(), nullptr) << "the ad ended";
  }
}

TEST_F(TovaskAdMgrTest, ClosingTheAdEarlyGivesNoReward) {
  PressAdButton();
  loop_.Advance(2.0);
  AdView* ad = Service().Playing();
  ASSERT_NE(ad, nullptr);
  ASSERT_NE(ad->Ui().m_closeBtn.m_btn, nullptr);
  EXPECT_NE(ui::Root::Instance().Tap(*ad->Ui().m_closeBtn.m_btn), nullptr);
  EXPECT_EQ(Service().Playing(), nullptr);
  // Only 3 s were left, so 10 s more would expose a countdown still running after the close.
  loop_.Advance(10.0);
  EXPECT_EQ(rewards_, 0);
}

TEST_F(TovaskAdMgrTest, EscClosesThePlayingAdWithoutReward) {
  PressAdButton();
  // Half a second before the reward is due; the later 2 s pass that moment.
  loop_.Advance(4.5);
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_EQ(Service().Playing(), nullptr);
  loop_.Advance(2.0);
  EXPECT_EQ(rewards_, 0);
}

TEST_F(TovaskAdMgrTest, ARequestWhileAnAdPlaysIsSkippedAndTheNextAdStartsAfresh) {
  PressAdButton();
  loop_.Advance(3.0);
  PressAdButton();
  // The first ad has now run 5.01 s. Had the second press restarted it, the end would come only at
  // 8 s and no reward would be counted yet.
  loop_.Advance(2.01);
  EXPECT_EQ(rewards_, 1) << "the ad that plays rewards once, the skipped one never";
  // Reaches 10.01 s, when an ad queued behind the first would also have finished and raised the
  // count to 2.
  loop_.Advance(5.0);
  EXPECT_EQ(rewards_, 1);
  PressAdButton();
  ASSERT_NE(Service().Playing(), nullptr);
  EXPECT_EQ(Service().Playing()->SecondsLeft(), 5);
  loop_.Advance(5.01);
  EXPECT_EQ(rewards_, 2);
}

TEST_F(TovaskAdMgrTest, ShowWithoutInitShowsNothing) {
  engine::LogCapture log;
  // Calls the service directly, since a button press sends Init before Show.
  Service().Call("Show", {"51840"});
  EXPECT_EQ(Service().Playing(), nullptr);
  EXPECT_TRUE(log.Contains("Show before Init"));
}

TEST_F(TovaskAdMgrTest, DestroyedItStopsListeningToTheAdButton) {
  scene_->Destroy(ads_->Object());
  // No frame is stepped after Destroy, so the listener has to be gone as soon as the object is
  // destroyed.
  EXPECT_FALSE(ui::Root::Instance().HasEventListener(Events::OnClickAdBtn, ads_, "OnClickAdBtn"));
}

TEST_F(TovaskAdMgrTest, EveryAdEndAndEveryOpeningOfTheOverlayIsTraced) {
  PressAdButton();
  loop_.Advance(5.01);
  PressAdButton();
  loop_.Advance(1.0);
  Service().Playing()->Close();
  // Comes after both ads have ended, because reading the events closes the trace.
  auto ads = TraceEvents("ad");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0]["result"], "reward");
  EXPECT_EQ(ads[1]["result"], "closed");
  // The total is read after both ads yet equals the one traced with the first, so the ad closed
  // early did not add to it.
  EXPECT_EQ(ads[0]["count"], HotFix::UI::HomePageMgr::Instance().adWatchCount());
}

// A plain TEST without the fixture, so no session has made a scene or registered the desktop
// service before the first lookup.
TEST(ShowAdsDesktopFind, FindsNothingWithoutASceneNorBehindARecordingBridge) {
  EXPECT_EQ(ShowAdsDesktop::Find(), nullptr) << "expected none without a scene";
  engine::Loop loop;
  engine::Scene scene;
  EXPECT_EQ(ShowAdsDesktop::Find(), nullptr) << "expected none without an ad bridge";
  TovaskAdMgr& ads = scene.CreateObject(TovaskAdMgr::kObjectName).AddBehaviour<TovaskAdMgr>();
  // The bridge exists but is of another kind, so Find has to tell the two apart and not just check
  // for null.
  ASSERT_NE(ads.Bridge(), nullptr);
  EXPECT_EQ(ShowAdsDesktop::Find(), nullptr)
      << "expected none behind a bridge made before the stand-in was registered";
}

}  // namespace
