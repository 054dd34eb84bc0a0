// The floating "+N" / "-N" beside the board's counters, through the real package and tables: it
// shows when the icon reaches the counter, beside the counter that changed, in the gain's or the
// loss's colour, rises and fades and goes; nothing when nothing changed; changes in a row follow
// each other without covering; and none keeps the board from being idle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "Data/RollRewardData.h"
#include "HotFix/UI/CounterFloaters.h"
#include "HotFix/UI/HomePageFixture.h"
#include "ui/TextField.h"

namespace {

using HotFix::UI::CounterFloaters;
using HotFix::UI::HomePageView;

class HomePageFloatersTest : public HomePageFixture {
 protected:
  HomePageView& Open() {
    Start();
    Player().PlayedGame = true;
    return LoginAndSettle();
  }
  static std::shared_ptr<const Data::RollRewardData> Record(int item, int count) {
    return std::make_shared<Data::RollRewardData>(
        nlohmann::json{{"Id", 99}, {"RewardItemId", item}, {"Count", count}});
  }
  // The floaters on screen now.
  std::vector<std::shared_ptr<ui::Component>> Shown(HomePageView& home) const {
    std::vector<std::shared_ptr<ui::Component>> found;
    for (const auto& child : home.m_UiComp.m_com->Children())
      if (child->Name() == CounterFloaters::kName && child->Visible())
        found.push_back(std::dynamic_pointer_cast<ui::Component>(child));
    return found;
  }
  static const ui::TextField& Text(const std::shared_ptr<ui::Component>& floater) {
    return dynamic_cast<const ui::TextField&>(*floater->GetChildAt(floater->NumChildren() - 1));
  }
  static bool SameColor(ui::Color a, ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  enum class Dice { Unwatched, Watched };
  // Floaters of the test's own on the board screen, beside the coin counter and, if asked, the
  // dice counter.
  static void WatchCounters(CounterFloaters& floaters, HomePageView& home, Dice dice) {
    floaters.Attach(home.m_UiComp.m_com);
    floaters.Watch(7, home.m_UiComp.m_score.m_coinIcon.m_count);
    if (dice == Dice::Watched) floaters.Watch(1, home.m_UiComp.m_rollBtnComp.m_btnRoll.m_itemCount);
  }
};

TEST_F(HomePageFloatersTest, ALandingsCoinsShowWhenTheirIconArrivesBesideTheCoinCounter) {
  HomePageView& home = Open();
  home.StandReward();
  // Five icons, one every 0.15 s, 0.5 s each: credited at 0.75 s, the third icon lands at 0.8 s.
  loop_.Advance(0.77);
  EXPECT_EQ(Player().Coins, 5);
  EXPECT_TRUE(Shown(home).empty()) << "the credit comes before the icon that shows it";
  loop_.Advance(0.05);
  auto shown = Shown(home);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(shown[0]).Text(), "+5");
  EXPECT_TRUE(SameColor(Text(shown[0]).Style().color, CounterFloaters::kGain));
  // Beside the coin count: right of its digits, at their height.
  const ui::TextField& count = *home.m_UiComp.m_score.m_coinIcon.m_count;
  ui::Vec2 digits = count.LocalToGlobal({count.Block().width, 0});
  ui::Vec2 at = shown[0]->LocalToGlobal({0, 0});
  EXPECT_GE(at.x, digits.x);
  EXPECT_LT(at.x, digits.x + 60);
  float top = count.LocalToGlobal({0, 0}).y, bottom = count.LocalToGlobal({0, count.Height()}).y;
  EXPECT_LT(at.y, bottom);
  EXPECT_GT(at.y + shown[0]->Height(), top - CounterFloaters::kRise);
  EXPECT_TRUE(home.IsIdle()) << "a floater keeps nothing pending";
  // It rises and fades, then goes.
  float y0 = shown[0]->Y(), a0 = shown[0]->Alpha();
  loop_.Advance(0.5);
  EXPECT_LT(shown[0]->Y(), y0 - 30);
  EXPECT_LT(shown[0]->Alpha(), a0);
  loop_.Advance(0.5);
  EXPECT_TRUE(Shown(home).empty());
  EXPECT_EQ(home.Floaters().Live(), 0);
  EXPECT_EQ(shown[0]->Parent(), nullptr) << "taken off the screen";
}

TEST_F(HomePageFloatersTest, EachCounterShowsItsOwnChangeInTheColourOfItsDirection) {
  HomePageView& home = Open();
  const auto& cards = home.m_UiComp.m_itemComp;
  struct Case {
    int kind, count;
    std::shared_ptr<ui::TextField> counter;
  };
  const Case cases[] = {
      {1, 12, home.m_UiComp.m_rollBtnComp.m_btnRoll.m_itemCount},
      {2, 3, home.m_UiComp.m_rollBtnComp.m_btnComposite.m_itemCount},
      {3, 1, cards.m_jumpOverCard.m_useBtn.m_count},
      {4, 2, cards.m_refreshCard.m_useBtn.m_count},
      {5, 1, cards.m_removeCard.m_useBtn.m_count},
      {6, 4, cards.m_addPointCard.m_useBtn.m_count},
      {7, 15, home.m_UiComp.m_score.m_coinIcon.m_count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    home.Reward(*Record(c.kind, c.count), home.m_UiComp.m_rewardRoot, nullptr);
    for (int i = 0; i < 40 && Shown(home).empty(); ++i) loop_.Advance(0.05);
    auto shown = Shown(home);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Text(shown[0]).Text(), std::string("+").append(std::to_string(c.count)));
    EXPECT_TRUE(SameColor(Text(shown[0]).Style().color, CounterFloaters::kGain));
    ui::Vec2 at = shown[0]->LocalToGlobal({0, shown[0]->Height() / 2});
    ui::Vec2 left = c.counter->LocalToGlobal({0, 0});
    ui::Vec2 right = c.counter->LocalToGlobal({c.counter->Width() + 60, c.counter->Height()});
    EXPECT_TRUE(at.x > left.x && at.x < right.x && at.y > left.y && at.y < right.y)
        << "at (" << at.x << ", " << at.y << "), the counter from (" << left.x << ", " << left.y
        << ") to (" << right.x << ", " << right.y << ")";
    loop_.Advance(2);
  }
  // A roll spends a die at once: "-1" beside the dice, in the loss colour.
  ASSERT_TRUE(Roll());
  auto shown = Shown(home);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(shown[0]).Text(), "-1");
  EXPECT_TRUE(SameColor(Text(shown[0]).Style().color, CounterFloaters::kLoss));
  Settle();
}

TEST_F(HomePageFloatersTest, NothingShowsWhenNothingChanged) {
  HomePageView& home = Open();
  home.Reward(*Record(7, 0), home.m_UiComp.m_rewardRoot, nullptr);
  home.Reward(*Record(8, 5), home.m_UiComp.m_rewardRoot, nullptr);
  home.RefreshPlayerData();
  home.RefreshItem();
  for (int i = 0; i < 40; ++i) {
    loop_.Advance(0.05);
    EXPECT_TRUE(Shown(home).empty());
  }
  EXPECT_EQ(home.Floaters().Live(), 0);
}

TEST_F(HomePageFloatersTest, AtItsLimitACounterShowsWhatItGainedAndNothingOnceFull) {
  HomePageView& home = Open();
  Player().Coins = std::numeric_limits<std::int32_t>::max() - 2;
  home.Reward(*Record(7, 5), home.m_UiComp.m_rewardRoot, nullptr);
  for (int i = 0; i < 40 && Shown(home).empty(); ++i) loop_.Advance(0.05);
  auto shown = Shown(home);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(shown[0]).Text(), "+2");
  loop_.Advance(2);
  home.Reward(*Record(7, 5), home.m_UiComp.m_rewardRoot, nullptr);
  for (int i = 0; i < 40; ++i) {
    loop_.Advance(0.05);
    EXPECT_TRUE(Shown(home).empty());
  }
  EXPECT_EQ(Player().Coins, std::numeric_limits<std::int32_t>::max());
}

TEST_F(HomePageFloatersTest, GainsInARowFollowEachOtherALineApartAndAddUp) {
  HomePageView& home = Open();
  // Gains of the coins that land close together: one icon each, started 0.1 s apart.
  for (int i = 0; i < 5; ++i) {
    home.Reward(*Record(7, 2), home.m_UiComp.m_rewardRoot, nullptr);
    loop_.Advance(0.1);
  }
  int sum = 0;
  std::set<const ui::Component*> seen;
  for (int i = 0; i < 100; ++i) {
    auto shown = Shown(home);
    for (const auto& t : shown)
      if (seen.insert(t.get()).second) sum += std::stoi(Text(t).Text());
    for (std::size_t a = 0; a < shown.size(); ++a)
      for (std::size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_GE(std::abs(shown[a]->Y() - shown[b]->Y()), CounterFloaters::kLine - 1)
            << "'" << Text(shown[a]).Text() << "' and '" << Text(shown[b]).Text()
            << "' cover each other";
    loop_.Advance(0.05);
  }
  EXPECT_EQ(Player().Coins, 10);
  EXPECT_EQ(sum, 10) << "every gain is shown once";
  EXPECT_GE(seen.size(), 2u) << "some follow instead of adding up into one";
  EXPECT_EQ(home.Floaters().Live(), 0);
}

// A floater that has gone is the one shown for the next change of any counter: its own text, the
// colour of its direction, rising from the start again; a gone floater takes no later change in.
TEST_F(HomePageFloatersTest, AGoneFloaterIsShownAgainForTheNextChange) {
  HomePageView& home = Open();
  loop_.Advance(10);
  CounterFloaters floaters;
  WatchCounters(floaters, home, Dice::Watched);
  floaters.Changed(7, 5);
  auto first = Shown(home);
  ASSERT_EQ(first.size(), 1u);
  const float startY = first[0]->Y();
  loop_.Advance(CounterFloaters::kSeconds + 0.1);
  ASSERT_EQ(floaters.Live(), 0);
  EXPECT_EQ(floaters.Spare(), 1);
  EXPECT_EQ(first[0]->Parent(), nullptr);
  struct Case {
    int kind, delta;
    const char* text;
    ui::Color color;
  };
  const Case cases[] = {{7, 2, "+2", CounterFloaters::kGain},
                        {7, -3, "-3", CounterFloaters::kLoss},
                        {1, 4, "+4", CounterFloaters::kGain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    floaters.Changed(c.kind, c.delta);
    auto shown = Shown(home);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], first[0]) << "a new floater was built while one was spare";
    EXPECT_EQ(Text(shown[0]).Text(), c.text);
    for (const auto& copy : shown[0]->Children())
      EXPECT_EQ(dynamic_cast<const ui::TextField&>(*copy).Text(), c.text);
    EXPECT_TRUE(SameColor(Text(shown[0]).Style().color, c.color));
    EXPECT_FLOAT_EQ(shown[0]->Alpha(), 1);
    if (c.kind == 7) {
      EXPECT_FLOAT_EQ(shown[0]->Y(), startY);
    }
    EXPECT_EQ(floaters.Spare(), 0);
    loop_.Advance(CounterFloaters::kSeconds + 0.1);
    EXPECT_EQ(floaters.Live(), 0);
  }
}

// Of the gone floaters, the one that showed the same text is shown again, whichever counter it
// was beside; a text none showed takes another.
TEST_F(HomePageFloatersTest, AGoneFloaterOfTheSameTextIsTakenFirst) {
  HomePageView& home = Open();
  loop_.Advance(10);
  CounterFloaters floaters;
  WatchCounters(floaters, home, Dice::Watched);
  floaters.Changed(7, 5);
  floaters.Changed(1, -1);
  auto both = Shown(home);
  ASSERT_EQ(both.size(), 2u);
  auto byText = [&](const std::string& text) {
    return Text(both[0]).Text() == text ? both[0] : both[1];
  };
  const auto plusFive = byText("+5"), minusOne = byText("-1");
  loop_.Advance(CounterFloaters::kSeconds + 0.1);
  ASSERT_EQ(floaters.Spare(), 2);
  struct Case {
    int kind, delta;
    std::shared_ptr<ui::Component> expected;
  };
  const Case cases[] = {{7, -1, minusOne}, {1, 5, plusFive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.expected).Text());
    floaters.Changed(c.kind, c.delta);
    auto shown = Shown(home);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.expected);
    for (const auto& copy : shown[0]->Children())
      EXPECT_EQ(dynamic_cast<const ui::TextField&>(*copy).Text(), Text(c.expected).Text())
          << "the outline shows the text it was taken for";
    EXPECT_TRUE(SameColor(Text(shown[0]).Style().color,
                          c.delta > 0 ? CounterFloaters::kGain : CounterFloaters::kLoss));
    loop_.Advance(CounterFloaters::kSeconds + 0.1);
  }
  floaters.Changed(7, 9);
  auto shown = Shown(home);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0] == plusFive || shown[0] == minusOne) << "built anew while two were spare";
  EXPECT_EQ(Text(shown[0]).Text(), "+9");
}

// Under the event-jumping clock a floater that waited for its start can go without a frame that
// showed it; kept as a spare, it takes no later change in as if it still waited.
TEST_F(HomePageFloatersTest, AChangeAfterAnUnseenFloaterWentShowsOnItsOwn) {
  HomePageView& home = Open();
  loop_.Advance(10);
  CounterFloaters floaters;
  WatchCounters(floaters, home, Dice::Unwatched);
  loop_.SetStepping(engine::VirtualStep::Events);
  floaters.Changed(7, -10);
  floaters.Changed(7, -10);  // waits a line's time behind the first
  ASSERT_EQ(floaters.Live(), 2);
  loop_.Advance(5);
  ASSERT_EQ(floaters.Live(), 0);
  floaters.Changed(7, -3);
  auto shown = Shown(home);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(shown[0]).Text(), "-3");
}

// A floater puts nothing on the loop's clock: the event-jumping clock of a headless run takes no
// frame for it (so the autoplay's presses fall where they would without it), while the
// frame-stepped clock, like a window's, steps frame by frame as long as it rises.
TEST_F(HomePageFloatersTest, TheEventJumpingClockTakesNoFrameForAFloaterTheFrameSteppedOneDoes) {
  HomePageView& home = Open();
  loop_.Advance(10);  // the opening's tips and sounds are over
  auto framesOver = [&](double seconds) {
    std::uint64_t before = loop_.FrameCount();
    loop_.Advance(seconds);
    return loop_.FrameCount() - before;
  };
  CounterFloaters floaters;
  WatchCounters(floaters, home, Dice::Unwatched);
  loop_.SetStepping(engine::VirtualStep::Events);
  const std::uint64_t idle = framesOver(2);
  floaters.Changed(7, -10);
  ASSERT_EQ(floaters.Live(), 1);
  EXPECT_EQ(framesOver(2), idle);
  floaters.Changed(7, -10);
  loop_.SetStepping(engine::VirtualStep::Frames);
  EXPECT_GE(framesOver(2), static_cast<std::uint64_t>(CounterFloaters::kSeconds * 60) - 2);
  EXPECT_EQ(floaters.Live(), 0);
}

// The frame hook and the moving source are on the loop only while a floater is up; a floater
// shown after the last one went rises and fades as the first did.
TEST_F(HomePageFloatersTest, TheFloatersAreOnTheLoopOnlyWhileOneIsUp) {
  HomePageView& home = Open();
  loop_.Advance(10);
  CounterFloaters floaters;
  WatchCounters(floaters, home, Dice::Unwatched);
  EXPECT_FALSE(floaters.Hooked());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    floaters.Changed(7, -10);
    EXPECT_TRUE(floaters.Hooked());
    std::vector<std::shared_ptr<ui::Component>> shown = Shown(home);
    ASSERT_EQ(shown.size(), 1u);
    const float y0 = shown[0]->Y(), a0 = shown[0]->Alpha();
    loop_.Advance(0.5);
    EXPECT_LT(shown[0]->Y(), y0 - 30);
    EXPECT_LT(shown[0]->Alpha(), a0);
    loop_.Advance(0.5);
    EXPECT_EQ(floaters.Live(), 0);
    EXPECT_FALSE(floaters.Hooked());
  }
}

}  // namespace
