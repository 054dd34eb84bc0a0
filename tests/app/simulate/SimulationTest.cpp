// Whole simulations on the real game: the same seed gives the same results for any number of
// workers and for shards merged, a player replays exactly with `rollgame play`, a sweep of a
// one-lap reward moves the coins by what it pays, and bad arguments stop the command.
#include "simulate/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../RunRollgame.h"
#include "Support/TempDir.h"
#include "simulate/PlayerRun.h"

namespace {

// Also handed to the command as its --autoplay count, so that the simulated player and the played
// game make the same number of rolls.
constexpr int kRolls = 30;

// The seed is fixed, so two runs with the same number of players may differ only in how the work
// is shared out.
sim::SimulationOptions Options(std::uint64_t players, int jobs) {
  sim::SimulationOptions o;
  o.players = players;
  o.rolls = kRolls;
  o.seed = 11;
  o.jobs = jobs;
  return o;
}

// A failed run is recorded as a test failure but does not stop the caller, which goes on with
// whatever the report holds. If lines is given, it receives the text that the run wrote to its
// output stream.
sim::Report Simulate(const sim::SimulationOptions& o, std::string* lines = nullptr) {
  sim::Report report;
  std::string error;
  std::ostringstream out;
  EXPECT_TRUE(sim::RunSimulation(o, report, error, &out)) << error;
  if (lines) *lines = out.str();
  return report;
}

// Opened as binary so that traces are compared byte for byte on any platform. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The written lines are compared as text too, so their order must not depend on which worker
// finishes first.
TEST(Simulation, OneWorkerAndFourGiveTheSameResults) {
  std::string one, four;
  sim::Report a = Simulate(Options(12, 1), &one);
  sim::Report b = Simulate(Options(12, 4), &four);
  EXPECT_EQ(a, b);
  EXPECT_EQ(one, four);
  ASSERT_EQ(a.configs.size(), 1u);
  EXPECT_EQ(a.configs[0].statistics.players, 12u);
  // 12 players with 30 rolls each make 360; a player who stopped early would lower the sum.
  EXPECT_EQ(a.configs[0].statistics[sim::Measure::Rolls].Sum(), 12 * kRolls);
  EXPECT_GT(a.configs[0].statistics[sim::Measure::Coins].Mean(), 0);
}

// Each shard's report goes through its JSON form and back before the merge, as it would between
// separate runs, so anything that JSON loses would show up as a difference from the whole.
TEST(Simulation, ThreeShardsMergedAreOneRun) {
  sim::Report whole = Simulate(Options(10, 2));
  std::vector<std::pair<std::string, sim::Report>> shards;
  // Out of order on purpose: the merge has to rely on what the reports say about themselves, not
  // on their place in the list.
  for (int k : {3, 1, 2}) {
    sim::SimulationOptions o = Options(10, 2);
    o.shard = k;
    o.shards = 3;
    sim::Report part;
    std::string error;
    ASSERT_TRUE(sim::Report::FromJson(Simulate(o).Json(), part, error)) << error;
    shards.emplace_back("shard" + std::to_string(k), part);
  }
  sim::Report merged;
  std::string error;
  ASSERT_TRUE(sim::MergeShards(shards, merged, error)) << error;
  EXPECT_EQ(merged, whole);
  EXPECT_EQ(merged.Json(), whole.Json());

  // The last one added is shard 2, so shards 3 and 1 remain.
  shards.pop_back();
  EXPECT_FALSE(sim::MergeShards(shards, merged, error));
  EXPECT_NE(error.find("shard 2 of 3 is missing"), std::string::npos) << error;
  // The front is shard 3. The list has three entries again, with shard 2 still absent, so a mere
  // count of the reports would not notice; the message must name the repeated one.
  shards.push_back(shards.front());
  EXPECT_FALSE(sim::MergeShards(shards, merged, error));
  EXPECT_NE(error.find("given twice"), std::string::npos) << error;
}

// A slice runs from first up to but not including last, so each must begin where the one before
// ended, from 0 up to the number of players. With 1 player and 3 shards some slices are empty, and
// that has to work too.
TEST(Simulation, ShardSlicesCoverEveryPlayerOnce) {
  for (std::uint64_t players : {1u, 7u, 10u, 1000u}) {
    std::uint64_t next = 0;
    for (int k = 1; k <= 3; ++k) {
      auto [first, last] = sim::ShardSlice(players, k, 3);
      EXPECT_EQ(first, next);
      next = last;
    }
    EXPECT_EQ(next, players);
  }
}

// Plays one player inside the test and the same seed through the command, then compares the two
// traces. This is what lets a player of a simulation be looked at again with plain play.
TEST(Simulation, APlayerReplaysWithPlayAndTheSameTrace) {
  TempDir dir("rollgame-sim");
  const std::uint64_t seed = sim::PlayerSeed(11, 4);
  sim::PlayerSetup setup;
  setup.rolls = kRolls;
  setup.seed = seed;
  setup.tracePath = (dir.Path() / "simulated.trace").string();
  std::string message;
  sim::PlayerResult simulated = sim::RunPlayer(setup, message);
  EXPECT_EQ(simulated.end, sim::RunEnd::Done) << message;

  const std::string played = (dir.Path() / "played.trace").string();
  // The data folder lies in the test's own temporary folder, so the played game does not meet data
  // left by another run.
  RunResult run = RunRollgame({"play", "--headless", "--autoplay", std::to_string(kRolls), "--seed",
                               std::to_string(seed), "--data-dir", (dir.Path() / "data").string(),
                               "--trace", played});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string trace = ReadText(setup.tracePath);
  // Two files that could not be read would compare equal as empty strings; the size check rules
  // that out.
  EXPECT_GT(trace.size(), 1000u);
  EXPECT_EQ(trace, ReadText(played));
  EXPECT_NE(run.out.find(std::to_string(simulated[sim::Measure::Coins]) + " coins"),
            std::string::npos)
      << run.out;
}

// Every lap of the first twenty pays reward 17, made a coin reward: a sweep of its Count moves
// each player's coins by exactly the change times the player's laps (the rest of the game is the
// same, seed for seed).
TEST(Simulation, ASweepOfALapRewardMovesTheCoinsByWhatItPays) {
  // The sweep 10:40:30 gives the counts 10 and 40, hence two configurations that differ by 30
  // coins a lap: a player with 2 laps ends with 60 more.
  sim::SimulationOptions o = Options(6, 3);
  std::string error;
  for (const char* set :
       {"RollReward.17.RewardItemId=7", "RollTurn.1.OneRewardId=17", "RollTurn.2.OneRewardId=17",
        "RollTurn.3.OneRewardId=17", "RollTurn.4.OneRewardId=17"}) {
    std::optional<sim::TableEdit> edit = sim::ParseSet(set, error);
    ASSERT_TRUE(edit) << error;
    o.sets.push_back(*edit);
  }
  o.sweep = sim::ParseSweep("RollReward.17.Count=10:40:30", error);
  ASSERT_TRUE(o.sweep) << error;
  std::string lines;
  sim::Report report = Simulate(o, &lines);
  ASSERT_EQ(report.configs.size(), 2u);
  const auto& low = report.configs[0].statistics;
  const auto& high = report.configs[1].statistics;
  const double laps = low[sim::Measure::Laps].Mean();
  // With hardly any laps the comparison below would hold without proving much.
  ASSERT_GT(laps, 1);
  // The reward is set up for the first twenty laps only; a player who went beyond them would break
  // the sum of 30 coins a lap.
  ASSERT_LT(low[sim::Measure::Laps].Max(), 20);
  // The laps must have the same distribution in both configurations, or the difference in coins
  // could come from different play.
  EXPECT_EQ(high[sim::Measure::Laps], low[sim::Measure::Laps]);
  // Sums are whole numbers and compared exactly; the means below are divided, so they get a small
  // tolerance.
  EXPECT_EQ(high[sim::Measure::Coins].Sum() - low[sim::Measure::Coins].Sum(),
            30 * low[sim::Measure::Laps].Sum());
  EXPECT_NEAR(high[sim::Measure::Coins].Mean() - low[sim::Measure::Coins].Mean(), 30 * laps, 1e-9);
}

TEST(Simulation, TheCommandRefusesBadArgumentsNamingThem) {
  struct Case {
    std::vector<std::string> args;
    const char* names;
    bool ours;  // refused by the command itself (status 2), not by the option parser
  } cases[] = {
      {{"--set", "RollReward.2.Cuont=5"}, "no field 'Cuont'", true},
      {{"--set", "Nope.2.Count=5"}, "no table 'Nope'", true},
      {{"--sweep", "RollReward.2.Count=5:1:1"}, "FROM <= TO", true},
      {{"--set", "RollTurn.1.MapId=99"}, "breaks the tables", true},
      {{"--shard", "4/3"}, "--shard", true},
      {{"--format", "xml"}, "--format", false},
  };
  for (const Case& c : cases) {
    // A small run that is valid by itself, so the refusal can only come from the arguments added
    // by the case.
    std::vector<std::string> args = {"simulate", "--players", "1", "--rolls", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult run = RunRollgame(args);
    // The command's own refusals have the fixed status 2. For the option parser only a status
    // other than 0 is required.
    if (c.ours)
      EXPECT_EQ(run.status, 2) << c.names;
    else
      EXPECT_NE(run.status, 0) << c.names;
    // Both streams are searched, so the test does not depend on which of them carries the message.
    EXPECT_NE((run.err + run.out).find(c.names), std::string::npos) << run.err << run.out;
  }
}

TEST(Simulation, TheCommandWritesItsFormatsPlotAndMerge) {
  TempDir dir("rollgame-sim");
  auto path = [&](const char* name) { return (dir.Path() / name).string(); };
  // The 3 players are split over two shard files in JSON, the form that the merge below reads.
  for (const char* k : {"1/2", "2/2"}) {
    RunResult run =
        RunRollgame({"simulate", "--players", "3", "--rolls", "5", "--jobs", "2", "--shard", k,
                     "--format", "json", "--out", path(k[0] == '1' ? "a.json" : "b.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar outside a terminal";
  }
  RunResult merged = RunRollgame({"simulate", "merge", path("a.json"), path("b.json"), "--format",
                                  "csv", "--plot", path("p.svg")});
  ASSERT_EQ(merged.status, 0) << merged.err;
  // No run here names a seed, so this comparison also needs the default seed to be the same each
  // time. The number of jobs differs from the shard runs and must not matter.
  RunResult whole = RunRollgame({"simulate", "--players", "3", "--rolls", "5", "--format", "csv"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(merged.out, whole.out);
  // A search for the last match that may start only at position 0 tests whether the text begins
  // with these words.
  EXPECT_EQ(merged.out.rfind("configuration,players,stuck,coins_mean,", 0), 0u) << merged.out;
  const std::string svg = ReadText(path("p.svg"));
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("coins per player"), std::string::npos);
  EXPECT_NE(svg.find("laps per player"), std::string::npos);

  // The plot exists and can be read but is not a report: this ends with status 1 and names the
  // file, unlike the status 2 of refused arguments.
  RunResult broken = RunRollgame({"simulate", "merge", path("p.svg")});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("p.svg"), std::string::npos) << broken.err;
}

}  // namespace
