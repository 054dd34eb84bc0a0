// The board screen's lifecycle and roll button through the real package and tables: the opening
// phrase, the first-run gifts, the roll button's refusals and the weighted / uniform
// alternation, the idle state and its trace, and leaving on a bomb cell.
#include <gtest/gtest.h>

#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageFixture.h"

namespace {

using HotFix::UI::HomePageView;

// Plays the board screen from login to exit on a simulated clock and checks it from the outside:
// counters, saved data, tips and the trace of events. Maps, tables and player fields are prepared
// before the login, because the page takes its starting state from them. Roll presses the button,
// and Settle then lets the move finish; without it the next press is refused. Tests that need the
// order of events begin the trace after the login, so the opening stays out of it.
class HomePageViewTest : public HomePageFixture {};

TEST_F(HomePageViewTest, ANewPlayerGetsTheGiftsWhenTheOpeningEnds) {
  Start();
  // Counts other than zero tell setting from adding: adding would give 107 dice and 5 jump items
  // instead of 100 and 1.
  Items().ShaiziCount = 7;
  Items().JumpItemCount = 4;
  HomePageView& home = Login();
  loop_.Advance(6.5);  // the phrase fades in (3 s), the overlay is still fading out (4 s)
  EXPECT_EQ(Items().ShaiziCount, 7) << "no gift before the overlay is gone";
  EXPECT_FALSE(home.IsIdle()) << "the opening is pending";
  Settle();
  // The flag is saved together with the gifts, and a player who has it set gets none at the next
  // login.
  EXPECT_TRUE(Player().PlayedGame);
  EXPECT_EQ(Items().ShaiziCount, 100) << "set to 100, not added";
  EXPECT_EQ(Items().JumpItemCount, 1);
  EXPECT_EQ(Items().RefreshItemCount, 1);
  EXPECT_EQ(Items().BoomItemCount, 1);
  EXPECT_EQ(Items().AddPointItemCount, 1);
  EXPECT_EQ(SavedItems().ShaiziCount, 100) << "the counts were saved";
  EXPECT_TRUE(SavedPlayer().PlayedGame);
  EXPECT_FALSE(home.m_UiComp.m_startComp.m_com) << "the overlay is disposed";
  EXPECT_EQ(home.m_UiComp.m_rollBtnComp.m_btnRoll.m_itemCount->Text(), "100");
}

TEST_F(HomePageViewTest, AReturningPlayerGetsNoGift) {
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 3;
  LoginAndSettle();
  EXPECT_EQ(Items().ShaiziCount, 3);
}

TEST_F(HomePageViewTest, TheOpeningShowsTheSavedPhraseAndSavesTheNext) {
  struct Case {
    int saved, shownId, next;
  };
  WriteTable("rollstartwords",
             R"([{"Id": 1, "Desc": "一"}, {"Id": 2, "Desc": "二"}, {"Id": 3, "Desc": "三"}])");
  // Index 2 of three phrases shows the third and saves 0; an index past a table that shrank
  // wraps into range (7 mod 3 = 1).
  for (Case c : {Case{0, 1, 1}, Case{2, 3, 0}, Case{7, 2, 2}}) {
    SCOPED_TRACE(c.saved);
    // Saved before the page opens, since the opening reads the index and stores the next one.
    DataSaveMgr::Instance().Save(HotFix::UI::HomePageView::kStartWordsKey, c.saved);
    // Restarting the manager drops the page of the previous pass, so each case goes through a
    // fresh opening.
    Mgr::UIMgr::Instance().UnInit();
    Mgr::UIMgr::Instance().Init();
    // The first pass starts the game; later ones start it again only if it is no longer running.
    if (!GameEntry::Intance() || !HotFix::UI::HomePageMgr::Instance().IsInit()) Start();
    HomePageView* home = Mgr::UIMgr::Instance().Open<HomePageView>(false);
    // The empty entry at 0 lets the phrase ids 1 to 3 serve as indexes.
    const char* texts[] = {"", "一", "二", "三"};
    EXPECT_EQ(home->m_UiComp.m_startComp.m_content->Text(), texts[c.shownId]);
    // The literal key guards against a change of kStartWordsKey, which would lose the index of
    // existing players. A missing value reads as -1, which no case expects.
    EXPECT_EQ(DataSaveMgr::Instance().Load<std::int32_t>("StartWordsIndex").ValueOr(-1), c.next);
  }
}

TEST_F(HomePageViewTest, RollingWithoutDiceTipsPulsesTheAdButtonAndKeepsTheAlternation) {
  Start();
  Player().PlayedGame = true;
  HomePageView& home = LoginAndSettle();
  ASSERT_EQ(Items().ShaiziCount, 0);
  ASSERT_TRUE(Roll());
  EXPECT_TRUE(TipShown("骰子数量不足"));
  EXPECT_TRUE(home.isTweeningAdBtn) << "the ad button pulses";
  EXPECT_EQ(home.withWightRandom, 0);
  // The second press comes 0.1 s after the first. The scale is back at 1 just 0.25 s later, so
  // repeated refusals do not pile up pulses.
  loop_.Advance(0.1);
  ASSERT_TRUE(Roll());
  loop_.Advance(0.25);
  EXPECT_FLOAT_EQ(home.m_UiComp.m_rollBtnComp.m_btnAd.m_btn->ScaleX(), 1) << "one pulse, done";
  EXPECT_FALSE(home.isTweeningAdBtn);
  // A refused roll must leave the page idle, or it would block the next one.
  EXPECT_TRUE(home.IsIdle());
}

// Buttons with nothing to spend look so (and still answer with their refusals); the composite
// button lights up once six fragments are there.
TEST_F(HomePageViewTest, ButtonsWithNothingToSpendAreDimmedAndStillPressable) {
  Start();
  Player().PlayedGame = true;
  HomePageView& home = LoginAndSettle();
  const auto& buttons = home.m_UiComp.m_rollBtnComp;
  const auto& cards = home.m_UiComp.m_itemComp;
  // Lit means fully opaque; an exact comparison works because 1.0 is stored without rounding.
  auto lit = [](const std::shared_ptr<ui::Button>& b) { return b->Alpha() == 1.0f; };
  ASSERT_EQ(Items().ShaiziCount, 0);
  EXPECT_FALSE(lit(buttons.m_btnRoll.m_btn)) << "no dice";
  EXPECT_FALSE(lit(cards.m_addPointCard.m_useBtn.m_btn)) << "x0";
  EXPECT_FALSE(lit(buttons.m_btnComposite.m_btn)) << "0 of 6 fragments";
  ASSERT_TRUE(Roll()) << "a dimmed button still takes the press";
  EXPECT_TRUE(TipShown("骰子数量不足"));

  Items().ShaiziCount = 3;
  Items().AddPointItemCount = 1;
  // One short of the six that a combination takes, to test the limit from below before reaching
  // it.
  Items().ShaiZiBreakCount = 5;
  // The counts were written straight into the data; this event is what makes the page redraw its
  // buttons from them.
  ui::Root::Instance().DispatchEvent(HotFix::Enum::GameEvents::RefreshPlayerItemData);
  EXPECT_TRUE(lit(buttons.m_btnRoll.m_btn));
  EXPECT_TRUE(lit(cards.m_addPointCard.m_useBtn.m_btn));
  EXPECT_FALSE(lit(cards.m_removeCard.m_useBtn.m_btn)) << "the others stay at x0";
  EXPECT_FALSE(lit(buttons.m_btnComposite.m_btn)) << "5 of 6";
  Items().ShaiZiBreakCount = 6;
  ui::Root::Instance().DispatchEvent(HotFix::Enum::GameEvents::RefreshPlayerItemData);
  EXPECT_TRUE(lit(buttons.m_btnComposite.m_btn)) << "6 of 6: it can combine";
}

TEST_F(HomePageViewTest, RollingDuringAMoveIsRefusedAndTakesNoDie) {
  // All cells are of one kind, so the outcome does not depend on the face that comes up.
  SetMap(1, std::vector<Cell>(20, Cell{kRest}));
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 5;
  HomePageView& home = LoginAndSettle();
  ASSERT_TRUE(Roll());
  // Checked before the loop advances: the die is paid and saved at the press, not at the landing.
  EXPECT_EQ(Items().ShaiziCount, 4) << "one die taken at once";
  EXPECT_EQ(SavedItems().ShaiziCount, 4) << "and saved";
  loop_.Advance(1.5);
  ASSERT_TRUE(Roll());
  EXPECT_TRUE(TipShown("正在行进,无法投掷"));
  EXPECT_EQ(Items().ShaiziCount, 4);
  EXPECT_EQ(home.withWightRandom, 1) << "the refused roll does not advance the alternation";
  // Lets the first move come to its end before the test is torn down.
  Settle();
}

TEST_F(HomePageViewTest, RollsAlternateWeightedAndUniformStartingWeighted) {
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 10;
  LoginAndSettle();
  StartTrace();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Roll());
    // A press during a move would be refused and, as a refusal does not advance the alternation,
    // would spoil the sequence.
    Settle();
  }
  std::vector<std::string> modes;
  // Free rolls are left out because they do not come from the five presses and take no turn in the
  // alternation.
  for (const auto& e : TraceEvents("roll"))
    if (e["mode"] != "free") modes.push_back(e["mode"]);
  EXPECT_EQ(modes,
            (std::vector<std::string>{"weighted", "uniform", "weighted", "uniform", "weighted"}));
}

TEST_F(HomePageViewTest, ARollTracesItsPointStepsLandingCreditsAndIdle) {
  // Every cell weighs 1 but the one three ahead, so the first (weighted) roll is a 3... of the
  // cells 1 to 6 ahead only cell 3 has weight.
  std::vector<Cell> cells = QuietBoard();
  for (auto& c : cells) c.weight = 0;
  // Seen from cell 0, the cells 1 to 6 now weigh 0, 0, 4, 0, 0, 0, which makes 3 the only face a
  // weighted draw can give.
  cells[3] = Cell{kCoin, 4};
  SetMap(1, cells);
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 2;
  LoginAndSettle();
  StartTrace();
  ASSERT_TRUE(Roll());
  Settle();
  auto events = TraceEvents();
  std::vector<std::string> kinds;
  // Saves, tips and sounds are dropped, so the check fixes the order of the game's own events
  // without depending on how often the page saves or plays a sound.
  for (const auto& e : events)
    if (e["ev"] != "save" && e["ev"] != "tip" && e["ev"] != "sound") kinds.push_back(e["ev"]);
  // A credit precedes the roll because the die is paid first: the roll event already reports 1 die
  // of the 2. Three steps match the point 3, and idle comes last, after the coins.
  EXPECT_EQ(kinds, (std::vector<std::string>{"credit", "roll", "step", "step", "step", "land",
                                             "credit", "idle"}));
  auto roll = std::find_if(events.begin(), events.end(), [](auto& e) { return e["ev"] == "roll"; });
  EXPECT_EQ((*roll)["point"], 3);
  EXPECT_EQ((*roll)["dice"], 1);
  EXPECT_EQ((*roll)["weights"], nlohmann::json({0.0, 0.0, 4.0, 0.0, 0.0, 0.0}));
  const auto& idle = events.back();
  EXPECT_EQ(idle["cell"], 3);
  EXPECT_EQ(idle["coins"], 5);
  EXPECT_EQ(idle["dice"], 1);
  EXPECT_EQ(idle["cards"], nlohmann::json({0, 0, 0, 0}));
  EXPECT_EQ(SavedPlayer().CurStandCellIndex, 3) << "the position is saved at the end";
}

TEST_F(HomePageViewTest, AllWeightsAheadBelowOneStillRollAFace) {
  std::vector<Cell> cells = QuietBoard();
  // Cut to whole numbers, each of these weights would be 0 and leave a weighted draw nothing to
  // choose from. The first roll is the weighted one, so a single die is enough to reach this case.
  for (auto& c : cells) c.weight = 0.5f;
  SetMap(1, cells);
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 1;
  LoginAndSettle();
  StartTrace();
  ASSERT_TRUE(Roll());
  Settle();
  auto rolls = TraceEvents("roll");
  // Must hold before the first roll is read by index below.
  ASSERT_EQ(rolls.size(), 1u);
  int point = rolls[0]["point"];
  EXPECT_GE(point, 1);
  EXPECT_LE(point, 6);
  // The token starts on cell 0, so its index after the move equals the face.
  EXPECT_EQ(Player().CurStandCellIndex, point) << "the token moved by the face shown";
}

TEST_F(HomePageViewTest, LeavingOnABombCellSavesThePlayerOnTheStartCell) {
  std::vector<Cell> cells = QuietBoard();
  cells[7] = Cell{kBomb};
  SetMap(1, cells);
  GameEntry& entry = Start();
  Player().PlayedGame = true;
  // The player logs in already standing on the bomb, so no roll is needed to get there.
  Player().CurStandCellIndex = 7;
  LoginAndSettle();
  // Destroying the entry object is how the game is left here; the save under test happens during
  // it.
  scene_.Destroy(entry.Object());
  EXPECT_EQ(SavedPlayer().CurStandCellIndex, 0);
}

TEST_F(HomePageViewTest, LeavingOnAnyOtherCellKeepsTheCell) {
  GameEntry& entry = Start();
  Player().PlayedGame = true;
  // The counterpart of the bomb case: the return to cell 0 belongs to the bomb and is not done at
  // every exit.
  Player().CurStandCellIndex = 6;
  LoginAndSettle();
  scene_.Destroy(entry.Object());
  EXPECT_EQ(SavedPlayer().CurStandCellIndex, 6);
}

TEST_F(HomePageViewTest, SpaceAndEnterPressTheRealRollButton) {
  Start();
  Player().PlayedGame = true;
  Items().ShaiziCount = 3;
  HomePageView& home = LoginAndSettle();
  home.PressRollButton();
  EXPECT_EQ(Items().ShaiziCount, 2);
  // No time passes between the two presses, so this one meets the move begun by the first.
  home.PressRollButton();
  EXPECT_TRUE(TipShown("正在行进,无法投掷")) << "the same refusal as a click";
  Settle();
}

}  // namespace
