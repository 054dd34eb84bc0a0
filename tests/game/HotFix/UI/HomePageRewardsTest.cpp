// Rewards through the real package and tables: the flight of icons and the moment of its
// credit, rewards of every kind and their limits, the lap displays and the counters' texts.
#include <gtest/gtest.h>

#include "Data/RollRewardData.h"
#include "Data/Tables.h"
#include "HotFix/UI/HomePageFixture.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/DataMgr.h"
#include "Utils/UIUtils.h"

namespace {

using HotFix::UI::HomePageView;

// Runs the board page's reward code on a simulated clock. A test opens the page for a player past
// the first run, starts a reward from a hand-built record or redraws from the tables, then
// advances the loop and reads counters, saved data, texts and the icons in the air. A flight and
// its credit are separate in time, so the moments at which the tests look matter as much as the
// amounts. Player fields that influence the opening are set after Start and before the login.
class HomePageRewardsTest : public HomePageFixture {
 protected:
  // PlayedGame is set before the login to keep the first-run gifts away; the exact totals expected
  // below, such as 100 dice or 3 fragments, count on starting from zero.
  HomePageView& Open() {
    Start();
    Player().PlayedGame = true;
    return LoginAndSettle();
  }
  // Callers dereference the returned pointer inside the call to Reward, so the record dies when
  // that statement ends. A flight that credits later cannot read it through that reference any
  // more.
  static std::shared_ptr<const Data::RollRewardData> Record(int item, int count) {
    return std::make_shared<Data::RollRewardData>(
        nlohmann::json{{"Id", 99}, {"RewardItemId", item}, {"Count", count}});
  }
  // Icons on the fly layer that are visible now.
  static int Flying() {
    int n = 0;
    // Counts by visibility, because a hidden child left on the layer is not in flight.
    for (const auto& c : UIUtils::GetFlyRoot()->Children()) n += c->Visible() ? 1 : 0;
    return n;
  }
};

TEST_F(HomePageRewardsTest, AHundredDiceShowEightIconsAndCreditAHundred) {
  HomePageView& home = Open();
  int ends = 0;
  // Drops what was recorded while the page opened, so that the count of arrival sounds at the end
  // belongs to this reward alone.
  ClearSounds();
  home.Reward(*Record(1, 100), home.m_UiComp.m_rewardRoot, [&] { ++ends; });
  loop_.Advance(1.1);
  // Launched every 0.15 s, each 0.5 s on its way: at 1.1 s those of 0.75, 0.9 and 1.05 s fly.
  EXPECT_EQ(Flying(), 3);
  // The amount comes as one sum: several icons have arrived by now, yet nothing is credited until
  // 8 x 0.15 = 1.2 s.
  EXPECT_EQ(Items().ShaiziCount, 0);
  // The clock now stands at 1.25 s, past the credit, while the icons launched at 0.9 and 1.05 s
  // are due at 1.4 and 1.55 s.
  loop_.Advance(0.15);
  EXPECT_EQ(Items().ShaiziCount, 100) << "credited 8 x 0.15 s after the start";
  EXPECT_EQ(ends, 1);
  EXPECT_GT(Flying(), 0) << "the last icons are still on their way";
  EXPECT_EQ(SavedItems().ShaiziCount, 100);
  Settle();
  loop_.Advance(1);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Played("CoinArrive"), 8) << "eight icons arrived";
  // At 0.45 s the icons launched at 0, 0.15, 0.3 and 0.45 s are all in the air; the first lands at
  // 0.5 s and can be used again for the launch at 0.6 s.
  EXPECT_EQ(UIUtils::FlyPoolSize(), 4u) << "no more icons than were ever in the air at once";
}

TEST_F(HomePageRewardsTest, ARewardOfNothingEndsAtOnceAndStillRedraws) {
  HomePageView& home = Open();
  int ends = 0;
  // With no flight to wait for, the callback has to run inside this call; the loop is not advanced
  // before the check.
  home.Reward(*Record(7, 0), home.m_UiComp.m_rewardRoot, [&] { ++ends; });
  EXPECT_EQ(ends, 1) << "count 0 flies nothing and ends at once";
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Player().Coins, 0);
}

TEST_F(HomePageRewardsTest, RewardsOfUnknownKindsChangeNothingAndNeverEnd) {
  HomePageView& home = Open();
  // These are the neighbours of the range 1 to 7, in which 1 is dice, 2 fragments and 7 coins.
  for (int kind : {0, 8}) {
    int ends = 0;
    home.Reward(*Record(kind, 5), home.m_UiComp.m_rewardRoot, [&] { ++ends; });
    home.SetRandomItemData(kind, 5);
    // Even eight icons are done after 1.55 s, so a late callback would show within these two
    // seconds. A caller cannot count on the callback for an unknown kind.
    loop_.Advance(2);
    EXPECT_EQ(ends, 0) << "kind " << kind;
    EXPECT_EQ(home.GetFlyRewardTarget(kind), nullptr);
  }
  EXPECT_EQ(Player().Coins, 0);
  // Comparing with a default-constructed value covers all the item counters at once, whichever one
  // a wrong kind might have touched.
  EXPECT_EQ(Items(), HotFix::Enum::PlayerItemData{});
}

TEST_F(HomePageRewardsTest, CoinsFlyToTheCoinCounter) {
  HomePageView& home = Open();
  EXPECT_EQ(home.GetFlyRewardTarget(7), home.m_UiComp.m_score.m_coinIcon.m_coinIcon);
  // An empty callback is accepted, and the credit does not depend on it.
  home.Reward(*Record(7, 20), home.m_UiComp.m_rewardRoot, nullptr);
  Settle();
  EXPECT_EQ(Player().Coins, 20);
  EXPECT_EQ(home.m_UiComp.m_score.m_coinIcon.m_count->Text(), "20");
}

TEST_F(HomePageRewardsTest, AFlightStartedBeforeThePageClosesStillCredits) {
  HomePageView& home = Open();
  home.Reward(*Record(2, 3), home.m_UiComp.m_rewardRoot, nullptr);
  // Closes the page while the credit is still pending. The three fragments arrive all the same, so
  // the flight must not need an open page.
  Mgr::UIMgr::Instance().Close<HomePageView>(false);
  loop_.Advance(1);
  EXPECT_EQ(Items().ShaiZiBreakCount, 3);
}

TEST_F(HomePageRewardsTest, FragmentsShowAgainstSixEvenBeyondIt) {
  HomePageView& home = Open();
  Items().ShaiZiBreakCount = 8;
  // Besides drawing the text, this call saves: the test makes no other request to save, and the
  // stored count is checked below.
  home.RefreshItem();
  EXPECT_EQ(home.m_UiComp.m_rollBtnComp.m_btnComposite.m_itemCount->Text(), "8/6");
  EXPECT_EQ(SavedItems().ShaiZiBreakCount, 8);
}

TEST_F(HomePageRewardsTest, TheLapDisplaysShowTheCurrentLapRecord) {
  HomePageView& home = Open();
  const auto& one = home.m_UiComp.m_oneTurnReward;
  const auto& many = home.m_UiComp.m_turnsReward;
  EXPECT_EQ(one.m_turnText->Text(), "单圈");
  EXPECT_EQ(one.m_count->Text(), "2") << "lap record 1 pays reward 2: two dice";
  EXPECT_EQ(one.m_rewardIcon->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 1));
  // Record 1 in round 0 stands for (1 + 0) x 5 laps.
  EXPECT_EQ(many.m_turnText->Text(), "5圈");
  EXPECT_EQ(many.m_count->Text(), "10");
}

TEST_F(HomePageRewardsTest, TheLapDisplaysFollowEachNewLapRecordAndRound) {
  HomePageView& home = Open();
  const auto& one = home.m_UiComp.m_oneTurnReward;
  const auto& many = home.m_UiComp.m_turnsReward;
  const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
  // Redrawn by every counter's redraw: each change of the lap record or of the round of records
  // shows, and a redraw with neither changed leaves them as they are.
  struct Step {
    int record, round;
  };
  // The repeated {2, 0} is the redraw without a change, {3, 1} changes the round alone, and {1, 1}
  // changes the record alone.
  for (Step step : {Step{2, 0}, Step{2, 0}, Step{3, 0}, Step{3, 1}, Step{1, 1}}) {
    Player().CurTurnRewardId = step.record;
    Player().turnCfgMultiple = step.round;
    home.RefreshPlayerData();
    // Expected values are looked up in the same tables the page uses, so edited amounts do not
    // break the test, but records 1 to 3 and the rewards they name must exist.
    const Data::RollTurnData& turn = *tables.RollTurn.GetOrDefault(step.record);
    const auto& oneReward = *tables.RollReward.GetOrDefault(turn.OneRewardId);
    const auto& manyReward = *tables.RollReward.GetOrDefault(turn.TurnsRewardId);
    const std::string at =
        "record " + std::to_string(step.record) + " round " + std::to_string(step.round);
    EXPECT_EQ(one.m_count->Text(), std::to_string(oneReward.Count)) << at;
    EXPECT_EQ(one.m_rewardIcon->Url(),
              UIUtils::GetIconUrl(tables.Icon,
                                  tables.RollItem.GetOrDefault(oneReward.RewardItemId)->Icon))
        << at;
    EXPECT_EQ(many.m_count->Text(), std::to_string(manyReward.Count)) << at;
    EXPECT_EQ(many.m_rewardIcon->Url(),
              UIUtils::GetIconUrl(tables.Icon,
                                  tables.RollItem.GetOrDefault(manyReward.RewardItemId)->Icon))
        << at;
    const auto records = static_cast<int>(tables.RollTurn.DataList().size());
    // Laps go on counting through the rounds. With 10 records and 5 laps per reward, for example,
    // record 3 in round 1 would read (3 + 10 x 1) x 5 = 65.
    EXPECT_EQ(many.m_turnText->Text(), std::to_string((step.record + records * step.round) *
                                                      HotFix::UI::HomePageMgr::kLapsPerTurnReward) +
                                           "圈")
        << at;
  }
}

TEST_F(HomePageRewardsTest, AMissingOneLapItemIsLoggedAndNeitherDisplayChanges) {
  // Written before Open starts the game. Reward 2, paid for one lap by record 1, now names item 9,
  // while reward 5 stays valid, so the one-lap lookup is the one that fails.
  WriteTable("rollreward", R"([{"Id": 2, "RewardItemId": 9, "Count": 4},
                              {"Id": 5, "RewardItemId": 1, "Count": 10}])");
  HomePageView& home = Open();
  const auto& one = home.m_UiComp.m_oneTurnReward;
  const auto& many = home.m_UiComp.m_turnsReward;
  // The marker tells a text that was left alone from one redrawn with its old value.
  for (const auto* text : {&one.m_count, &one.m_turnText, &many.m_count, &many.m_turnText})
    (*text)->SetText("-");
  // Capturing begins after Open, so a message logged while the page opened cannot satisfy the
  // check.
  engine::LogCapture log;
  home.RefreshReward();
  EXPECT_TRUE(log.Contains("item id == null"));
  for (const auto* text : {&one.m_count, &one.m_turnText, &many.m_count, &many.m_turnText})
    EXPECT_EQ((*text)->Text(), "-");
}

TEST_F(HomePageRewardsTest, TwoFlightsCreditInTheOrderTheyEnd) {
  HomePageView& home = Open();
  std::vector<int> order;
  // At 0.15 s per icon this flight ends after 0.75 s and the next one after 0.15 s, so the one
  // started later credits first; neither waits for the other.
  home.PlayRewardItems(
      home.GetFlyRewardTarget(7), 5, [&] { order.push_back(5); }, nullptr);
  home.PlayRewardItems(
      home.GetFlyRewardTarget(7), 1, [&] { order.push_back(1); }, nullptr);
  Settle();
  EXPECT_EQ(order, (std::vector<int>{1, 5}));
}

}  // namespace
