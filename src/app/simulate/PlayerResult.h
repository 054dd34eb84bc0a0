// What one simulated player ended with, and the list of measures the simulator reports on.
// The measures are one table (kMeasures): the statistics, the reports and the per-player lines
// all follow it, so a new measure is one line here and one where RunPlayer fills it.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

enum class Measure : int {
  Coins,
  Dice,
  Laps,
  Fragments,
  CardsGained,
  CardsUsed,
  BombsDefused,
  BombsExploded,
  AdsWatched,
  Rolls,
  RollsToOutOfDice,
  LandStart,
  LandNormal,
  LandRefreshMap,
  LandGoBack,
  LandGoAhead,
  LandTryAgain,
  LandRandomReward,
  LandGoZero,
  Count
};
constexpr int kMeasureCount = static_cast<int>(Measure::Count);

struct MeasureInfo {
  Measure measure;
  std::string_view name;   // in JSON, CSV and the per-player lines
  std::string_view title;  // in the text table
};
inline constexpr std::array<MeasureInfo, kMeasureCount> kMeasures{{
    {Measure::Coins, "coins", "coins at the end"},
    {Measure::Dice, "dice", "dice at the end"},
    {Measure::Laps, "laps", "laps"},
    {Measure::Fragments, "fragments", "die fragments gained"},
    {Measure::CardsGained, "cardsGained", "cards gained"},
    {Measure::CardsUsed, "cardsUsed", "cards used"},
    {Measure::BombsDefused, "bombsDefused", "bombs defused"},
    {Measure::BombsExploded, "bombsExploded", "bombs exploded"},
    {Measure::AdsWatched, "adsWatched", "ads watched"},
    {Measure::Rolls, "rolls", "rolls"},
    {Measure::RollsToOutOfDice, "rollsToOutOfDice", "rolls until first out of dice"},
    {Measure::LandStart, "landStart", "landings on Start"},
    {Measure::LandNormal, "landNormal", "landings on Normal"},
    {Measure::LandRefreshMap, "landRefreshMap", "landings on RefreshMap"},
    {Measure::LandGoBack, "landGoBack", "landings on GoBack"},
    {Measure::LandGoAhead, "landGoAhead", "landings on GoAhead"},
    {Measure::LandTryAgain, "landTryAgain", "landings on TryAgain"},
    {Measure::LandRandomReward, "landRandomReward", "landings on RandomReward"},
    {Measure::LandGoZero, "landGoZero", "landings on GoZero"},
}};

// How a player's run ended (Autoplay::End).
enum class RunEnd : std::int32_t { Done, OutOfDice, Stuck };

struct PlayerResult {
  std::int32_t config = 0;  // which configuration of the run
  std::uint64_t index = 0;  // the player's index, from 0
  std::uint64_t seed = 0;   // `rollgame play --headless --autoplay R --seed SEED` replays it
  RunEnd end = RunEnd::Done;
  // A measure that does not apply to the player (never out of dice) is kNone.
  static constexpr std::int64_t kNone = INT64_MIN;
  std::array<std::int64_t, kMeasureCount> values{};

  std::int64_t& operator[](Measure m) { return values[static_cast<int>(m)]; }
  std::int64_t operator[](Measure m) const { return values[static_cast<int>(m)]; }
};

// The seed of player `index` of a run seeded with `runSeed`: a SplitMix64 mix of both, so
// neighbouring players and neighbouring run seeds draw unrelated games.
std::uint64_t PlayerSeed(std::uint64_t runSeed, std::uint64_t index);

}  // namespace sim
