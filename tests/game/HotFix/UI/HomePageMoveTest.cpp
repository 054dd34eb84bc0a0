// Movement and landing effects through the real package and tables: steps and laps, the
// add-point card's doubling, facing, every cell kind's landing, the bomb, the jump-over card on
// a go-back cell, and the lap-count reward's rebuild with its second landing.
#include <gtest/gtest.h>

#include <cmath>

#include "HotFix/Enum/GameEnums.h"
#include "HotFix/UI/HomePageFixture.h"
#include "Mgr/DataMgr.h"

namespace {

using HotFix::UI::HomePageView;

// Each test lays out map 1, puts the token on a cell, runs a move as a task on the game loop and
// checks the player state, the stored record or the trace afterwards.
class HomePageMoveTest : public HomePageFixture {
 protected:
  // Opens the board on map 1 of `cells` with the token on `cell`, gifts already given.
  HomePageView& Board(const std::vector<Cell>& cells, int cell = 0) {
    // The order matters: the map table is written before the game starts, and the player is
    // changed after the start but before the login opens the board with these values.
    SetMap(1, cells);
    Start();
    Player().PlayedGame = true;
    Player().CurStandCellIndex = cell;
    return LoginAndSettle();
  }
  // The task can end while reward icons are still flying, and coins are credited only when they
  // arrive. Settle lets that finish, so tests that look at the moment of landing call JumpTo
  // themselves.
  void Move(int point, bool goAhead = true, double limit = 60) {
    auto task = home_->JumpTo(point, goAhead);
    Await(task, limit);
    Settle();
  }
  // Gives the cells entered, in order and without the starting cell. StartTrace has to come before
  // the move.
  std::vector<int> Steps() {
    std::vector<int> cells;
    for (const auto& e : TraceEvents("step")) cells.push_back(e["cell"]);
    return cells;
  }
};

TEST_F(HomePageMoveTest, PassingTheStartCellCountsOneLapAndPaysTheOneLapReward) {
  Board(QuietBoard(), 18);
  // Lap record 1 pays reward 2 (two dice) per lap.
  StartTrace();
  Move(3);
  // Cells run from 0 to 19, so the step after 19 enters 0.
  EXPECT_EQ(Steps(), (std::vector<int>{19, 0, 1}));
  EXPECT_EQ(Player().Turns, 1);
  EXPECT_EQ(Player().CurStandCellIndex, 1);
  EXPECT_EQ(Items().ShaiziCount, 2) << "the one-lap reward of lap record 1";
  EXPECT_EQ(SavedPlayer().Turns, 1);
  EXPECT_EQ(home_->m_UiComp.m_turnsComp.m_turnsText->Text(), "1\n圈");
}

// Landing exactly on cell 0 counts as a lap; the token need not go past it.
TEST_F(HomePageMoveTest, FromCellNineteenOnePointLandsOnTheStartCellAndCountsALap) {
  Board(QuietBoard(), 19);
  Move(1);
  EXPECT_EQ(Player().CurStandCellIndex, 0);
  EXPECT_EQ(Player().Turns, 1);
}

TEST_F(HomePageMoveTest, GoingBackOverTheStartCellCountsNothing) {
  Board(QuietBoard(), 0);
  StartTrace();
  Move(1, false);
  EXPECT_EQ(Steps(), std::vector<int>{19});
  EXPECT_EQ(Player().Turns, 0);
}

TEST_F(HomePageMoveTest, ALapCountedOnceHoweverOftenTheStartIsPassed) {
  Board(QuietBoard(), 10);
  Move(25);
  EXPECT_EQ(Player().CurStandCellIndex, 15);
  EXPECT_EQ(Player().Turns, 1);
}

// The first move covers 4 * 2 = 8 cells and clears the flag itself; the second goes from 8 to 12.
TEST_F(HomePageMoveTest, TheAddPointCardDoublesOneMoveOnly) {
  HomePageView& home = Board(QuietBoard(), 0);
  home.isAddPoint = true;
  Move(4);
  EXPECT_EQ(Player().CurStandCellIndex, 8);
  EXPECT_FALSE(home.isAddPoint);
  Move(4);
  EXPECT_EQ(Player().CurStandCellIndex, 12);
}

TEST_F(HomePageMoveTest, ABackwardMoveFacesBackThenForwardOnItsLastStep) {
  // Shipped map 1 faces right (1) on cells 0-9 and left (0) on 10-19.
  HomePageView& home = Board(QuietBoard(), 8);
  // The sign of the token's horizontal scale is its facing: positive is right, negative is left.
  // The move visits cells 7, 6 and 5, which all face right, so a change of sign comes from the
  // move and not from the cells.
  const auto& token = home.m_UiComp.m_map.m_player;
  std::vector<float> facing;
  auto task = home.JumpTo(3, false);
  for (int step = 0; step < 3; ++step) {
    loop_.Advance(0.7);  // the jump's tween (0.5 s) has ended, its step (0.8 s) has not
    facing.push_back(token->ScaleX());
    loop_.Advance(0.1);
  }
  Await(task);
  ASSERT_EQ(facing.size(), 3u);
  EXPECT_LT(facing[0], 0) << "backward on a right-facing cell faces left";
  EXPECT_LT(facing[1], 0);
  EXPECT_GT(facing[2], 0) << "the last step faces forward";
  EXPECT_EQ(Player().CurStandCellIndex, 5);
}

TEST_F(HomePageMoveTest, AStepTakesEightHundredMillisecondsAndPlaysTheStepSound) {
  Board(QuietBoard(), 0);
  // Cleared after the login, so only the sounds of this move are counted.
  ClearSounds();
  auto task = home_->JumpTo(3, true);
  loop_.Advance(2.3);
  EXPECT_FALSE(task.Done()) << "three steps take 2.4 s";
  Await(task);
  EXPECT_EQ(Played("Step"), 3);
}

TEST_F(HomePageMoveTest, ANormalCellPaysFiveCoinsWhenTheirFlightEnds) {
  std::vector<Cell> cells = QuietBoard();
  cells[2] = Cell{kCoin};
  Board(cells, 0);
  ClearSounds();
  auto task = home_->JumpTo(2, true);
  // Await alone, without Settle, keeps the coins in flight for the next check.
  Await(task);
  EXPECT_EQ(Player().Coins, 0) << "credited when the flight ends, not at the landing";
  Settle();
  EXPECT_EQ(Player().Coins, 5);
  EXPECT_EQ(SavedPlayer().Coins, 5);
  EXPECT_EQ(home_->m_UiComp.m_score.m_coinIcon.m_count->Text(), "5");
  loop_.Advance(1);
  EXPECT_EQ(Played("CoinArrive"), 5) << "one arrival sound per icon";
}

TEST_F(HomePageMoveTest, AGoAheadCellMovesOnThenPaysItsCoins) {
  std::vector<Cell> cells = QuietBoard();
  // The fields are the kind, the weight for rolls and a text parameter, here the number of steps.
  // From cell 2 the token goes on to 2 + 3 = 5 within the same move.
  cells[2] = Cell{kGoAhead, 1, "3"};
  cells[5] = Cell{kCoin};
  Board(cells, 0);
  StartTrace();
  Move(2);
  EXPECT_EQ(Steps(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Player().Coins, 10) << "5 for cell 5's landing, then 5 for the go-ahead cell";
}

// Only the size of the count is used: -2 on cell 6 leads to 6 - 2 = 4, not forward to 8. The tip
// shows the size without the sign, while the cell keeps the stored text.
TEST_F(HomePageMoveTest, AGoBackCellWithANegativeCountStepsBackByItsSize) {
  std::vector<Cell> cells = QuietBoard();
  cells[6] = Cell{kGoBack, 1, "-2"};
  HomePageView& home = Board(cells, 4);
  EXPECT_EQ(home.map->Cells[6].m_number->Text(), "-2") << "shown as stored";
  auto task = home.JumpTo(2, true);
  // Two steps take 1.6 s, so the token has just landed.
  loop_.Advance(1.7);
  EXPECT_TRUE(TipShown("倒退2步"));
  Await(task);
  EXPECT_EQ(Player().CurStandCellIndex, 4);
}

// Landing comes at 0.8 s, so at 1.5 s the wait for the card is still open. Confirming spends the
// card, and the token goes from 6 to 7 instead of back to 3.
TEST_F(HomePageMoveTest, TheJumpOverCardOnAGoBackCellMovesOneForwardInstead) {
  std::vector<Cell> cells = QuietBoard();
  cells[6] = Cell{kGoBack, 1, "3"};
  HomePageView& home = Board(cells, 5);
  Items().JumpItemCount = 1;
  auto task = home.JumpTo(1, true);
  loop_.Advance(1.5);  // landed; the cell waits 3 s for the card, offered on the confirm page
  ASSERT_TRUE(PressConfirm());
  EXPECT_EQ(Items().JumpItemCount, 0);
  Await(task);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, 7) << "one cell forward, no step back";
  // The flag is cleared after use; left set, it would carry over to a later go-back cell.
  EXPECT_FALSE(home.isUseJumpOverItem);
}

TEST_F(HomePageMoveTest, AStepCountOfZeroEndsTheLandingWithoutMoving) {
  std::vector<Cell> cells = QuietBoard();
  cells[3] = Cell{kGoAhead, 1, "0"};
  cells[4] = Cell{kGoBack, 1, "0"};
  Board(cells, 2);
  engine::LogCapture log;
  // The shorter limit is enough for one step and a landing that ends at once.
  Move(1, true, 10);
  EXPECT_EQ(Player().CurStandCellIndex, 3);
  Move(1, true, 10);
  EXPECT_EQ(Player().CurStandCellIndex, 4);
  EXPECT_TRUE(log.Contains("0 steps"));
}

TEST_F(HomePageMoveTest, ABombTakesTenCoinsAndSendsTheTokenHomeAfterSixSeconds) {
  std::vector<Cell> cells = QuietBoard();
  cells[3] = Cell{kBomb};
  HomePageView& home = Board(cells, 2);
  Player().Coins = 4;
  ClearSounds();
  auto task = home.JumpTo(1, true);
  loop_.Advance(1.0);
  // 4 - 10 = -6, taken at the landing and not when the bomb goes off.
  EXPECT_EQ(Player().Coins, -6) << "no lower bound";
  EXPECT_TRUE(TipShown("小心,锅里有炸弹"));
  EXPECT_TRUE(home.readyBooming);
  EXPECT_EQ(Played("BombFuse"), 1);
  // The confirm page covers the board's cards: the card's handler, as its button would call it.
  home.OnUseItem(static_cast<int>(HotFix::Enum::ItemType::AddPointItem));
  EXPECT_TRUE(TipShown("踩中炸弹,无法使用"));
  // Now 5 s into the move and 4.2 s after the landing: too late to defuse, but the token has not
  // been sent home yet.
  loop_.Advance(4.0);
  EXPECT_EQ(home.boomingState, 1) << "past the last check";
  EXPECT_EQ(Player().CurStandCellIndex, 3);
  Await(task);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, 0);
  EXPECT_EQ(SavedPlayer().CurStandCellIndex, 0);
  // The way home ends on cell 0 but is not a move forward, so it must not earn a lap reward.
  EXPECT_EQ(Player().Turns, 0) << "no lap for the way home";
  EXPECT_FALSE(home.readyBooming);
  EXPECT_EQ(device_.Vibrations(), 1);
  EXPECT_EQ(home.m_UiComp.m_map.m_com->Position(), home.defalutMapPos) << "the shake is over";
}

TEST_F(HomePageMoveTest, ARemoveCardBeforeTheLastCheckDefusesTheBomb) {
  std::vector<Cell> cells = QuietBoard();
  cells[3] = Cell{kBomb};
  HomePageView& home = Board(cells, 2);
  // Two cards, so that one is left after the first use. The refusal below is then due to the
  // defused bomb and not to an empty counter.
  Items().BoomItemCount = 2;
  auto task = home.JumpTo(1, true);
  loop_.Advance(1.3);  // landed at 0.8 s: the countdown runs, the confirm page offers the card
  ASSERT_TRUE(PressConfirm());
  EXPECT_EQ(Items().BoomItemCount, 1) << "spent at once";
  ui::Root::Instance().Tap(*home.m_UiComp.m_itemComp.m_removeCard.m_useBtn.m_btn);
  EXPECT_TRUE(TipShown("炸弹已拆,无需使用"));
  EXPECT_EQ(Items().BoomItemCount, 1);
  loop_.Advance(1.0);
  EXPECT_TRUE(TipShown("炸弹拆除成功"));
  Await(task);
  Settle();
  EXPECT_EQ(Player().CurStandCellIndex, 3) << "defused: the token stays";
  // The player starts with 0 coins, and defusing gives nothing back.
  EXPECT_EQ(Player().Coins, -10) << "the bomb costs its coins anyway";
}

TEST_F(HomePageMoveTest, AFreeRollCellRollsAgainWithoutADie) {
  std::vector<Cell> cells = QuietBoard();
  // A roll picks among the cells ahead by their weight. With all others at zero, only cell 3 can
  // be picked from cell 1, which fixes the point at 3 - 1 = 2.
  for (auto& c : cells) c.weight = 0;
  cells[1] = Cell{kFreeRoll, 0};
  cells[3] = Cell{kCoin, 2};  // the only weight ahead of cell 1 within six: a 2
  Board(cells, 0);
  Items().ShaiziCount = 5;
  StartTrace();
  Move(1);
  auto rolls = TraceEvents("roll");
  ASSERT_EQ(rolls.size(), 1u);
  EXPECT_EQ(rolls[0]["mode"], "free");
  EXPECT_EQ(rolls[0]["point"], 2);
  // The free roll leaves the dice count as it was.
  EXPECT_EQ(Items().ShaiziCount, 5);
  EXPECT_EQ(Player().CurStandCellIndex, 3);
  EXPECT_EQ(Player().Coins, 10) << "5 on the free-roll cell, 5 on the coin cell";
}

TEST_F(HomePageMoveTest, ARebuildCellBuildsItsMapAndLandsAgainOnTheNewBoard) {
  std::vector<Cell> first = QuietBoard();
  first[2] = Cell{kRebuild, 1, "3"};
  std::vector<Cell> third = QuietBoard();
  third[2] = Cell{kCoin};
  // Map 3 has to be written before Board, which starts the game.
  SetMap(3, third);
  HomePageView& home = Board(first, 1);
  // Drops the sounds made while the first board was opened, so the count below belongs to the
  // rebuild alone.
  ClearSounds();
  Move(1);
  EXPECT_EQ(Player().MapId, 3);
  EXPECT_EQ(home.m_UiComp.m_map.m_mapShape->SelectedIndex(), 2) << "page map id - 1";
  EXPECT_EQ(Player().CurStandCellIndex, 2) << "the same cell number on the new board";
  EXPECT_EQ(Player().Coins, 10) << "5 for the rebuild cell, 5 for the new board's coin cell";
  EXPECT_EQ(Played("CellBuild"), 20) << "a cell sound for each cell of the rebuild";
  EXPECT_TRUE(home.m_UiComp.m_map.m_player->Visible());
}

TEST_F(HomePageMoveTest, TheLapCountRewardRebuildsTheBoardAdvancesTheRecordAndLandsAgain) {
  std::vector<Cell> second = QuietBoard();
  second[1] = Cell{kCoin};
  SetMap(2, second);  // lap record 1 builds map 2 and pays reward 5 (10 dice), reward 2 per lap
  HomePageView& home = Board(QuietBoard(), 19);
  // One lap short of record 1's target of 5. The move goes 19, 0, 1, so the lap is completed on
  // the way and the token ends on cell 1.
  Player().Turns = 4;
  StartTrace();
  Move(2);
  EXPECT_EQ(Player().Turns, 5);
  EXPECT_EQ(Player().MapId, 2);
  EXPECT_EQ(Player().CurTurnRewardId, 2);
  EXPECT_EQ(Items().ShaiziCount, 12) << "10 for five laps and 2 for the lap";
  // Cell 1 of the first board is quiet, so these 5 coins can only come from landing again after
  // the rebuild.
  EXPECT_EQ(Player().Coins, 5) << "the second landing, on map 2's coin cell";
  auto maps = TraceEvents("map");
  // The trace began after the first board was open, so the rebuild is its only map event.
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0]["id"], 2);
  EXPECT_EQ(home.m_UiComp.m_turnsReward.m_turnText->Text(), "10圈") << "the next record's target";
  EXPECT_EQ(SavedPlayer().CurTurnRewardId, 2);
}

// If the rates counted, one card would come up about 147 times in 150; with equal picks each comes
// up about 50 times.
TEST_F(HomePageMoveTest, ARandomRewardPicksEachEntryAlikeWhateverItsRate) {
  WriteTable("rollromdomreward",
             R"([{"Id": 9, "Rewards": [{"RollRewardId": 9, "Rate": 1},
                 {"RollRewardId": 10, "Rate": 1}, {"RollRewardId": 12, "Rate": 98}]}])");
  std::vector<Cell> cells = QuietBoard();
  cells[1] = Cell{kRandom, 1, "9"};
  Board(cells, 1);
  const int landings = 150;
  for (int i = 0; i < landings; ++i) {
    // GetReward runs the landing of the cell the token already stands on, so 150 landings need no
    // moves.
    auto task = home_->GetReward();
    Await(task);
  }
  Settle();
  int jump = Items().JumpItemCount, refresh = Items().RefreshItemCount,
      addPoint = Items().AddPointItemCount;
  // Each landing gives exactly one card, so none is lost or paid twice.
  EXPECT_EQ(jump + refresh + addPoint, landings);
  EXPECT_EQ(Player().Coins, landings * 10) << "5 for the landing, 5 with the reward";
  // Chi-square for two degrees of freedom at p = 0.001.
  double expected = landings / 3.0, chi = 0;
  // Counts of 45, 50 and 55 give (25 + 0 + 25) / 50 = 1, well under the limit, while picks by rate
  // would give about 280. A fair pick passes the limit about once in a thousand runs.
  for (int n : {jump, refresh, addPoint}) chi += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi, 13.816) << jump << " / " << refresh << " / " << addPoint;
}

}  // namespace
