// The confirm page over the started game: its card and count, the countdown texts, the three
// ways it closes, the event it raises, and what an earlier opening may do to a later one.
#include "HotFix/UI/ConfirmPageView.h"

#include <gtest/gtest.h>

#include "Desktop/PopupEscape.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/PopupGameFixture.h"
#include "Utils/UIUtils.h"
#include "ui/Root.h"

namespace {

using HotFix::UI::ConfirmPageView;
namespace Events = HotFix::Enum::GameEvents;

// The tests open the page through UIMgr, as the game does, and move time by hand with
// loop_.Advance, so each check can sit just before or just after a countdown step.
class ConfirmPageViewTest : public PopupGameFixture {
 protected:
  // The item id is the sole opening argument; the page takes its card, its count and the event to
  // raise from it.
  ConfirmPageView* Open(int itemId) {
    return Mgr::UIMgr::Instance().Open<ConfirmPageView>(false, {itemId});
  }
  bool IsOpen() { return Mgr::UIMgr::Instance().CheckOpen<ConfirmPageView>(); }
  std::string TimerText(ConfirmPageView* page) {
    return page->m_UiComp->m_confirmComp.m_timerText->Text();
  }
  // A fatal assertion ends just the function it stands in, so a failed one here leaves Tap and the
  // calling test carries on to its own checks.
  void Tap(const std::shared_ptr<ui::Button>& button) {
    ASSERT_NE(button, nullptr);
    ASSERT_NE(ui::Root::Instance().Tap(*button), nullptr) << "the button is covered";
  }
  // Both counters are bound before the test body runs, so an event raised at any point in a test
  // is counted. They are references, so a later read sees the current count.
  int& removeEvents_ = CountEvent(Events::UseRemoveItem);
  int& jumpEvents_ = CountEvent(Events::UseJumpOverItem);
};

TEST_F(ConfirmPageViewTest, ShowsTheOfferedCardWithTheCountThePlayerHoldsZeroIncluded) {
  HotFix::UI::HomePageMgr::Instance().playerItemData().BoomItemCount = 0;
  ConfirmPageView* page = Open(5);
  // This reference is read again after the page is closed and reopened, so the test depends on
  // Close keeping the page object and its widgets alive.
  const auto& card = page->m_UiComp->m_confirmComp.m_cardItem;
  EXPECT_EQ(page->itemId, 5);
  EXPECT_EQ(page->itemType, 2);
  EXPECT_EQ(card.m_itemIcon->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 11));
  EXPECT_EQ(card.m_count->Text(), "0");
  Mgr::UIMgr::Instance().Close<ConfirmPageView>(false);
  // Each card reads its own counter: item 5 shows BoomItemCount with icon 11, item 3 shows
  // JumpItemCount with icon 13.
  HotFix::UI::HomePageMgr::Instance().playerItemData().JumpItemCount = 4;
  page = Open(3);
  EXPECT_EQ(card.m_itemIcon->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 13));
  EXPECT_EQ(card.m_count->Text(), "4");
}

TEST_F(ConfirmPageViewTest, CountsDownThreeTwoOneAndClosesAfterThreeSecondsUsingNothing) {
  ConfirmPageView* page = Open(5);
  EXPECT_EQ(page->UIViewType, UIViewTypeEnum::Popup);
  EXPECT_EQ(TimerText(page), "3秒后关闭");
  // The steps add up to 0.99, 1.01, 2.01, 2.98 and 3.03 s, which puts checks on both sides of the
  // first text change and of the closing.
  loop_.Advance(0.99);
  EXPECT_EQ(TimerText(page), "3秒后关闭");
  loop_.Advance(0.02);
  EXPECT_EQ(TimerText(page), "2秒后关闭");
  loop_.Advance(1.0);
  EXPECT_EQ(TimerText(page), "1秒后关闭");
  EXPECT_TRUE(IsOpen());
  loop_.Advance(0.97);
  EXPECT_TRUE(IsOpen()) << "still open just before 3 s";
  loop_.Advance(0.05);
  EXPECT_FALSE(IsOpen()) << "closed 3 s after opening";
  EXPECT_FALSE(page->WndComp->OnRoot());
  EXPECT_EQ(removeEvents_ + jumpEvents_, 0) << "waiting uses nothing";
}

TEST_F(ConfirmPageViewTest, ConfirmingTheRemoveBombCardRaisesItsEventOnceAndClosesAtOnce) {
  ConfirmPageView* page = Open(5);
  loop_.Advance(1.0);
  Tap(page->m_UiComp->m_confirmComp.m_confirmBtn);
  EXPECT_EQ(removeEvents_, 1);
  EXPECT_EQ(jumpEvents_, 0);
  EXPECT_FALSE(IsOpen());
  // This runs to 4 s after opening, past the moment the page would have closed by itself, so a
  // timer left running would show up here.
  loop_.Advance(3.0);
  EXPECT_EQ(removeEvents_, 1) << "the countdown and the timer raise nothing later";
  EXPECT_FALSE(IsOpen());
}

TEST_F(ConfirmPageViewTest, ConfirmingTheJumpOverCardRaisesOnlyUseJumpOverItem) {
  ConfirmPageView* page = Open(3);
  Tap(page->m_UiComp->m_confirmComp.m_confirmBtn);
  EXPECT_EQ(jumpEvents_, 1);
  EXPECT_EQ(removeEvents_, 0);
  EXPECT_FALSE(IsOpen());
}

TEST_F(ConfirmPageViewTest, AnotherItemIdRaisesNoEventButStillCloses) {
  // Id 6 is neither the bomb card (5) nor the jump card (3), so the confirm button has no event to
  // raise.
  ConfirmPageView* page = Open(6);
  Tap(page->m_UiComp->m_confirmComp.m_confirmBtn);
  EXPECT_EQ(jumpEvents_ + removeEvents_, 0);
  EXPECT_FALSE(IsOpen());
}

TEST_F(ConfirmPageViewTest, CancelAndEscCloseWithoutRaisingAnything) {
  ConfirmPageView* page = Open(5);
  Tap(page->m_UiComp->m_confirmComp.m_cancelBtn);
  EXPECT_FALSE(IsOpen());
  Open(3);
  // CloseTopPopup reports whether it closed something, which is why the same call is expected to
  // give false once the page is gone.
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_FALSE(IsOpen());
  EXPECT_FALSE(CloseTopPopup()) << "nothing left to close";
  EXPECT_EQ(jumpEvents_ + removeEvents_, 0);
}

TEST_F(ConfirmPageViewTest, AnEarlierOpeningNeverClosesOrStepsALaterOne) {
  ConfirmPageView* page = Open(3);
  // The first opening is cancelled at 2.5 s and the second starts at 2.6 s. The first would have
  // ended at 3.0 s, and the clock reaches 3.1 s when the second is just 0.5 s old.
  loop_.Advance(2.5);
  Tap(page->m_UiComp->m_confirmComp.m_cancelBtn);
  loop_.Advance(0.1);
  Open(5);
  EXPECT_EQ(TimerText(page), "3秒后关闭");
  loop_.Advance(0.5);  // the first opening's timer and countdown would have ended here
  EXPECT_TRUE(IsOpen()) << "the later opening keeps its full three seconds";
  EXPECT_EQ(page->waitTime(), 3);
  EXPECT_EQ(TimerText(page), "3秒后关闭");
  loop_.Advance(0.51);
  EXPECT_EQ(TimerText(page), "2秒后关闭");
  loop_.Advance(1.98);
  EXPECT_TRUE(IsOpen());
  loop_.Advance(0.05);
  EXPECT_FALSE(IsOpen()) << "closed 3 s after the later opening";
}

TEST_F(ConfirmPageViewTest, TheTraceHasOneOpenAndOneCloseEvenWhenClosedTwice) {
  Open(5);
  loop_.Advance(0.5);
  Mgr::UIMgr::Instance().Close<ConfirmPageView>(false);
  Mgr::UIMgr::Instance().Close<ConfirmPageView>(false);
  // The closing timer would be due during this wait; if it still ran, it could add a third page
  // event.
  loop_.Advance(3.0);
  auto pages = TraceEvents("page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]["name"], "ConfirmPage");
  EXPECT_EQ(pages[0]["open"], true);
  EXPECT_EQ(pages[1]["name"], "ConfirmPage");
  EXPECT_EQ(pages[1]["open"], false);
  EXPECT_NEAR(pages[1]["t"].get<double>() - pages[0]["t"].get<double>(), 0.5, 0.02);
}

}  // namespace
