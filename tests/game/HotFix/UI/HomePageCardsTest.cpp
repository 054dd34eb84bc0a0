// The item cards and the bomb through the real package and tables: the bomb's timeline at each
// boundary with the confirm page and the board's card, the jump-over card inside and outside the
// go-back wait, the refresh card's new board and its refusal while rebuilding, the add-point card
// twice, the die from fragments, the detail buttons, and what the trace says of each.
#include <gtest/gtest.h>

#include "HotFix/UI/ConfirmPageView.h"
#include "HotFix/UI/HomePageFixture.h"
#include "HotFix/UI/ItemDetailPageView.h"
#include "Mgr/AudioMgr.h"

namespace {

using HotFix::UI::ConfirmPageView;
using HotFix::UI::HomePageView;

// Each case sets up a board with Board(), starts the cell's effect with Land() and then moves the
// virtual clock to just before or just after a boundary, where it presses real buttons and reads
// the state. Land() hands back a running task, so the clock stands still until the case advances
// it. Await() then takes that task to its end, and Settle() waits until the page itself is idle.
// StartTrace() has to come before the action that is to be traced.
class HomePageCardsTest : public HomePageFixture {
 protected:
  // The two cells are two apart, so a go-back of 2 that is not skipped would leave cell 5 for the
  // bomb on cell 3, while a move of one forward ends on rest cell 6.
  static constexpr int kBombCell = 3, kGoBackCell = 5;
  // Map 1: rest cells, a bomb on cell 3, a go-back of 2 on cell 5; the token on `cell`, gifts
  // already given, every card counter at `cards`.
  HomePageView& Board(int cell, int cards = 1) {
    std::vector<Cell> cells = QuietBoard();
    cells[kBombCell] = Cell{kBomb};
    // The weight of 1 is spelled out just to reach the third field, the Parameter2 that holds the
    // step.
    cells[kGoBackCell] = Cell{kGoBack, 1, "-2"};
    SetMap(1, cells);
    // The table has to be replaced before this call, and the player's fields set after it but
    // before the login, so that the opening already sees them.
    Start();
    Player().PlayedGame = true;
    Player().noShowDirectionsView = true;
    Player().CurStandCellIndex = cell;
    HomePageView& home = LoginAndSettle();
    // Set after the opening has settled, so nothing the opening does to the counters can disturb
    // the numbers a case starts from.
    Items().JumpItemCount = Items().RefreshItemCount = Items().BoomItemCount =
        Items().AddPointItemCount = cards;
    return home;
  }
  // Lands on the token's cell as a move's end would; t = 0 of a bomb is now.
  engine::Task<void> Land() { return home_->GetReward(); }
  // Null once the page has closed, which the cases use as the sign that the offer has ended.
  ConfirmPageView* Confirm() { return Mgr::UIMgr::Instance().GetActivePanel<ConfirmPageView>(); }
  bool TapWidget(const std::shared_ptr<ui::Button>& button) {
    // Comparing the widget the tap reached with the button makes a click that landed elsewhere
    // count as a failure, as a null button does.
    return button && ui::Root::Instance().Tap(*button) == button.get();
  }
  bool PressCard(const HotFix::UI::HomePageComp::UI_CardItem& card) {
    return TapWidget(card.m_useBtn.m_btn);
  }
  const HotFix::UI::HomePageComp::UI_ItemComp& Cards() { return home_->m_UiComp.m_itemComp; }
  // The effect channels playing the fuse now.
  int FusesPlaying() {
    const Mgr::AudioPool* pool = Mgr::AudioMgr::Instance()->Pool(Mgr::GroupID::EAX);
    if (!pool) return 0;
    return static_cast<int>(std::count_if(pool->Pool().begin(), pool->Pool().end(), [](auto& c) {
      // The clip's name alone is not enough: a channel counts if it also has a source that is
      // playing at this moment.
      return c->respath == "BombFuse" && c->audiosource && c->audiosource->IsPlaying();
    }));
  }
  // The bomb stages of the trace with their times since `t0`.
  std::vector<std::pair<std::string, double>> BombStages(double t0) {
    // Times are rounded to hundredths so that a case can compare whole lists with ==; a check at
    // t0 + 1.0004 reads as 1.0. Reading the events closes the trace, so this belongs after the
    // last stage a case cares about.
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : TraceEvents("bomb"))
      out.push_back({e["stage"], std::round((e["t"].get<double>() - t0) * 100) / 100});
    return out;
  }
};

TEST_F(HomePageCardsTest, ARemovalAtHalfASecondIsSpentAtOnceAndDefusesAtTheFirstCheck) {
  Board(kBombCell);
  StartTrace();
  const double t0 = loop_.GameTime();
  auto landing = Land();
  ASSERT_NE(Confirm(), nullptr) << "the bomb offers the remove-bomb card";
  EXPECT_EQ(Confirm()->itemId, 5);
  loop_.Advance(0.5);
  // Forgets the sounds of the landing, so the count below covers the confirm press alone.
  ClearSounds();
  ASSERT_TRUE(PressConfirm());
  EXPECT_EQ(Items().BoomItemCount, 0) << "spent at once";
  EXPECT_EQ(Played("RemoveBomb"), 1) << "the confirm plays the removal sound";
  EXPECT_EQ(Confirm(), nullptr);
  // 0.5 + 0.45 puts the clock at 0.95 s, and the next step at 1.05 s, one on each side of the
  // first check.
  loop_.Advance(0.45);
  EXPECT_TRUE(home_->readyBooming) << "still armed until the first check";
  loop_.Advance(0.1);
  EXPECT_FALSE(home_->readyBooming);
  EXPECT_TRUE(TipShown("炸弹拆除成功"));
  Await(landing);
  // Runs past 7 s, well beyond the explosion time of 6 s, before the trace is read; a late "boom"
  // would show up in the stages too.
  loop_.Advance(6.0);
  EXPECT_EQ(Player().CurStandCellIndex, kBombCell) << "no explosion follows";
  EXPECT_EQ(device_.Vibrations(), 0);
  auto stages = BombStages(t0);
  std::vector<std::pair<std::string, double>> expected = {
      {"armed", 0}, {"check", 1.0}, {"defused", 1.0}};
  EXPECT_EQ(stages, expected);
}

TEST_F(HomePageCardsTest, ARemovalJustBeforeTheThirdCheckIsAcceptedAndDefusesThere) {
  Board(kBombCell);
  StartTrace();
  const double t0 = loop_.GameTime();
  auto landing = Land();
  loop_.Advance(2.95);
  ASSERT_TRUE(PressConfirm()) << "the page is still open just before 3 s";
  EXPECT_EQ(Items().BoomItemCount, 0);
  loop_.Advance(0.1);
  EXPECT_FALSE(home_->readyBooming);
  EXPECT_TRUE(TipShown("炸弹拆除成功"));
  Await(landing);
  loop_.Advance(4.0);
  EXPECT_EQ(Player().CurStandCellIndex, kBombCell);
  // The removal waits for the next check: pressed at 2.95 s, it takes effect at 3.0 s, the last
  // moment it can.
  std::vector<std::pair<std::string, double>> expected = {
      {"armed", 0}, {"check", 1.0}, {"check", 2.0}, {"check", 3.0}, {"defused", 3.0}};
  EXPECT_EQ(BombStages(t0), expected);
}

TEST_F(HomePageCardsTest, ARemovalJustAfterTheThirdCheckIsRefusedAndTheBombExplodesAtSix) {
  Board(kBombCell);
  StartTrace();
  const double t0 = loop_.GameTime();
  auto landing = Land();
  loop_.Advance(3.05);
  EXPECT_EQ(Confirm(), nullptr) << "the page closed at 3 s";
  EXPECT_EQ(home_->boomingState, 1);
  ASSERT_TRUE(PressCard(Cards().m_removeCard));
  EXPECT_TRUE(TipShown("超过最佳时间,无法拆除"));
  EXPECT_EQ(Items().BoomItemCount, 1) << "nothing spent";
  // 3.05 + 2.9 is 5.95 s, still before the explosion; the 0.1 s after it crosses 6 s and catches
  // the board in mid-shake.
  loop_.Advance(2.9);
  EXPECT_EQ(device_.Vibrations(), 0);
  EXPECT_EQ(Player().CurStandCellIndex, kBombCell);
  loop_.Advance(0.1);
  EXPECT_EQ(device_.Vibrations(), 1) << "one vibration at the explosion";
  EXPECT_NE(home_->m_UiComp.m_map.m_com->Position(), home_->defalutMapPos) << "the board shakes";
  Await(landing);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, 0) << "the token went home";
  EXPECT_EQ(home_->m_UiComp.m_map.m_com->Position(), home_->defalutMapPos);
  EXPECT_EQ(device_.Vibrations(), 1);
  // The third check still runs, but without a removal it is followed by "too-late" at the same
  // time instead of "defused".
  std::vector<std::pair<std::string, double>> expected = {{"armed", 0},      {"check", 1.0},
                                                          {"check", 2.0},    {"check", 3.0},
                                                          {"too-late", 3.0}, {"boom", 6.0}};
  EXPECT_EQ(BombStages(t0), expected);
}

// The fuse loops; whatever ends the countdown ends its sound, so none is left to pile up.
struct FuseCase {
  const char* name;
  double removeAt;  // seconds into each countdown; negative: no removal
  int bombs;        // countdowns run one after the other
};
class FuseTest : public HomePageCardsTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(FuseTest, NoFuseOutlivesItsCountdown) {
  const FuseCase& c = GetParam();
  // One card for each countdown, so a removal is never refused for lack of cards.
  Board(kBombCell, c.bombs);
  for (int bomb = 0; bomb < c.bombs; ++bomb) {
    // An explosion sends the token to cell 0, so the next round has to put it back on the bomb.
    Player().CurStandCellIndex = kBombCell;
    auto landing = Land();
    loop_.Advance(0.3);
    EXPECT_EQ(FusesPlaying(), 1) << "the fuse burns while the bomb is armed";
    if (c.removeAt >= 0) {
      // 0.3 s have already passed, so removeAt counts from the landing: 2.95 advances by 2.65.
      loop_.Advance(c.removeAt - 0.3);
      ASSERT_TRUE(PressConfirm());
    } else {
      loop_.Advance(5.6);
      EXPECT_EQ(FusesPlaying(), 1) << "still burning just before the explosion";
    }
    Await(landing);
    // Checked before Settle(), so the fuse must be silent as soon as the countdown's task ends,
    // not some time later.
    EXPECT_EQ(FusesPlaying(), 0) << "after countdown " << bomb + 1;
    Settle();
  }
  loop_.Advance(30);
  EXPECT_EQ(FusesPlaying(), 0) << "30 s later";
  EXPECT_EQ(Player().CurStandCellIndex, c.removeAt >= 0 ? kBombCell : 0);
}

// The removals take both ends of the window, and the two explosions in a row would show a fuse
// left over from the first as a count of 2 in the second round.
INSTANTIATE_TEST_SUITE_P(Countdowns, FuseTest,
                         ::testing::Values(FuseCase{"DefusedAtTheFirstCheck", 0.5, 1},
                                           FuseCase{"DefusedAtTheLastCheck", 2.95, 1},
                                           FuseCase{"OneExplosion", -1, 1},
                                           FuseCase{"TwoExplosions", -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomePageCardsTest, TheShakeAfterAResizeReturnsTheBoardToWhereTheLayoutHasItNow) {
  Board(kBombCell, 0);
  const auto& board = home_->m_UiComp.m_map.m_com;
  ui::Root::Instance().SetScreenSize(1920, 1080);  // a 16:9 screen, fullscreen
  const ui::Vec2 laidOut = board->Position();
  // If the two positions were equal, the case could not tell a return to the current layout from a
  // return to the position the page opened with.
  ASSERT_NE(laidOut, home_->defalutMapPos) << "the layout keeps the board centred";
  auto landing = Land();
  loop_.Advance(6.1);
  EXPECT_NE(board->Position(), laidOut) << "the board shakes";
  Await(landing);
  Settle();
  EXPECT_EQ(board->Position(), laidOut);
  ui::Root::Instance().SetScreenSize(540, 960);
  EXPECT_EQ(board->Position(), home_->defalutMapPos) << "back in the window it opened in";
}

TEST_F(HomePageCardsTest, ASecondRemovalInTheSameCountdownIsRefusedAndSpendsNothing) {
  Board(kBombCell, 2);
  auto landing = Land();
  loop_.Advance(0.4);
  ASSERT_TRUE(PressConfirm());
  loop_.Advance(0.3);
  // At 0.7 s the first removal is accepted but its check has not come yet. The confirm page closed
  // with the first press, so the second goes through the board's card. One card is left, so the
  // refusal is not for want of one.
  ASSERT_TRUE(PressCard(Cards().m_removeCard));
  EXPECT_TRUE(TipShown("炸弹已拆,无需使用"));
  EXPECT_EQ(Items().BoomItemCount, 1);
  Await(landing);
}

TEST_F(HomePageCardsTest, NoRemoveCardShowsNotEnoughAndTheBombExplodes) {
  Board(kBombCell, 0);
  auto landing = Land();
  EXPECT_EQ(Confirm()->m_UiComp->m_confirmComp.m_cardItem.m_count->Text(), "0");
  // 1.5 s is inside the removal window, so the refusal comes from the empty counter and not from
  // lateness.
  loop_.Advance(1.5);
  ASSERT_TRUE(PressConfirm());
  EXPECT_TRUE(TipShown("道具不足"));
  Await(landing);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, 0);
}

TEST_F(HomePageCardsTest, TheRemoveCardOffABombCellIsPassive) {
  Board(1);
  ASSERT_TRUE(PressCard(Cards().m_removeCard));
  EXPECT_TRUE(TipShown("被动道具,无法使用"));
  EXPECT_EQ(Items().BoomItemCount, 1);
}

TEST_F(HomePageCardsTest, TheJumpOverCardInsideTheGoBackWaitMovesOnAndSkipsTheStepBack) {
  Board(kGoBackCell);
  auto landing = Land();
  ASSERT_NE(Confirm(), nullptr);
  EXPECT_EQ(Confirm()->itemId, 3);
  loop_.Advance(1.0);
  ASSERT_TRUE(PressConfirm());
  EXPECT_EQ(Items().JumpItemCount, 0);
  Await(landing);
  Settle();
  // 5 + 1 = 6; had the step back also run, the token would have ended elsewhere.
  EXPECT_EQ(Player().CurStandCellIndex, kGoBackCell + 1) << "one forward, no step back";
  EXPECT_FALSE(home_->isUseJumpOverItem);
}

TEST_F(HomePageCardsTest, TheJumpOverCardOutsideTheWaitStaysPendingForTheNextGoBack) {
  Board(kGoBackCell);
  // No landing is running here, so the press makes the card's own move and leaves its flag set.
  ASSERT_TRUE(PressCard(Cards().m_jumpOverCard));
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, kGoBackCell + 1) << "the card's own move";
  EXPECT_TRUE(home_->isUseJumpOverItem) << "pending";
  // Put back by hand for a second landing in which nobody presses confirm, so the skip can come
  // from the pending flag alone. The token stays on 5: the flag cancels the step back but adds no
  // further move.
  Player().CurStandCellIndex = kGoBackCell;
  auto landing = Land();
  loop_.Advance(3.2);
  Await(landing);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, kGoBackCell) << "the step back was skipped";
  EXPECT_FALSE(home_->isUseJumpOverItem);
}

TEST_F(HomePageCardsTest, TheJumpOverCardAnywhereElseIsPassive) {
  Board(1);
  ASSERT_TRUE(PressCard(Cards().m_jumpOverCard));
  EXPECT_TRUE(TipShown("被动道具,无法使用"));
  EXPECT_EQ(Items().JumpItemCount, 1);
}

TEST_F(HomePageCardsTest, TheRefreshCardBuildsAnotherMapAndIsRefusedWhileRebuilding) {
  Board(1, 2);
  // The second round shows that the flag is cleared after a rebuild: the card works again and
  // spends the last of the two.
  for (int round = 0; round < 2; ++round) {
    const int before = Player().MapId;
    ASSERT_TRUE(PressCard(Cards().m_refreshCard));
    EXPECT_NE(Player().MapId, before) << "a new map is never the current one";
    EXPECT_TRUE(home_->isUseRefreshItem);
    if (round == 0) {
      loop_.Advance(0.1);
      ASSERT_TRUE(PressCard(Cards().m_refreshCard));
      EXPECT_TRUE(TipShown("正在更换地形,无法使用"));
      // From 2, the accepted press took one; the refused press leaves it at 1.
      EXPECT_EQ(Items().RefreshItemCount, 1) << "refused: nothing spent";
    }
    Settle();
    EXPECT_FALSE(home_->isUseRefreshItem) << "the new board's landing has finished";
  }
  EXPECT_EQ(Items().RefreshItemCount, 0);
}

TEST_F(HomePageCardsTest, TheAddPointCardTwiceIsUsedOnceAndTheTraceSaysSo) {
  Board(1, 2);
  StartTrace();
  ASSERT_TRUE(PressCard(Cards().m_addPointCard));
  EXPECT_TRUE(TipShown("使用成功"));
  EXPECT_TRUE(home_->isAddPoint);
  ASSERT_TRUE(PressCard(Cards().m_addPointCard));
  EXPECT_TRUE(TipShown("已经使用,不需再次使用"));
  EXPECT_EQ(Items().AddPointItemCount, 1) << "the second spends nothing";
  EXPECT_EQ(Cards().m_addPointCard.m_useBtn.m_count->Text(), "1");
  auto cards = TraceEvents("card");
  // A refused press is traced as well as an accepted one.
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]["item"], 6);
  EXPECT_EQ(cards[0]["result"], "used");
  EXPECT_EQ(cards[0]["tip"], "使用成功");
  EXPECT_EQ(cards[1]["result"], "refused");
  EXPECT_EQ(cards[1]["tip"], "已经使用,不需再次使用");
}

TEST_F(HomePageCardsTest, ARefusalWithoutTipIsTracedWithANullTip) {
  Board(kBombCell);
  StartTrace();
  auto landing = Land();
  loop_.Advance(0.5);
  ASSERT_TRUE(PressConfirm());
  Await(landing);
  auto cards = TraceEvents("card");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]["item"], 5);
  EXPECT_EQ(cards[0]["result"], "used");
  // The card brings no tip of its own when used this way; the message about the defused bomb comes
  // with the countdown's check.
  EXPECT_TRUE(cards[0]["tip"].is_null());
}

TEST_F(HomePageCardsTest, FiveFragmentsAreNotEnoughAndThirteenMakeTwoDiceLeavingOne) {
  Board(1);
  const auto& composite = home_->m_UiComp.m_rollBtnComp.m_btnComposite.m_btn;
  Items().ShaiZiBreakCount = 5;
  Items().ShaiziCount = 0;
  // A die costs 6 fragments, so 5 are refused and left untouched, while 13 pay for two: 13 - 6 =
  // 7, then 7 - 6 = 1.
  ASSERT_TRUE(TapWidget(composite));
  EXPECT_TRUE(TipShown("骰子碎片不足"));
  EXPECT_EQ(Items().ShaiZiBreakCount, 5);
  Items().ShaiZiBreakCount = 13;
  ASSERT_TRUE(TapWidget(composite));
  EXPECT_EQ(Items().ShaiZiBreakCount, 7) << "taken at once";
  // Pressed again with no time passed, so fragments are taken per press while the first die is
  // still on its way.
  ASSERT_TRUE(TapWidget(composite));
  EXPECT_EQ(Items().ShaiZiBreakCount, 1);
  EXPECT_EQ(Items().ShaiziCount, 0) << "the dice come with their flights";
  Settle();
  EXPECT_EQ(Items().ShaiziCount, 2);
  EXPECT_EQ(home_->m_UiComp.m_rollBtnComp.m_btnComposite.m_itemCount->Text(), "1/6");
}

TEST_F(HomePageCardsTest, ACardsDetailButtonOpensItsItemDetailPage) {
  Board(1);
  // With none owned the detail button still opens the page, which shows the count as 0.
  Items().RefreshItemCount = 0;
  ASSERT_TRUE(TapWidget(Cards().m_refreshCard.m_detailBtn.m_btn));
  auto* page = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::ItemDetailPageView>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->itemId, 4);
  EXPECT_EQ(page->m_UiComp->m_detailComp.m_cardItem.m_count->Text(), "0");
  EXPECT_EQ(page->LastUIView, home_) << "opened over the home page, which stays open";
  EXPECT_TRUE(Mgr::UIMgr::Instance().CheckOpen<HomePageView>());
}

}  // namespace
