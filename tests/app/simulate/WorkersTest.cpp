// The worker processes of a run: whichever worker plays a task, the results come back in the
// tasks' order and the same as one worker gives; a player whose game cannot start stops the run
// naming it, after the results of the tasks before it and none after.
#include "simulate/Workers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Resources.h"

namespace {

struct Seen {
  std::int32_t config;
  std::uint64_t index;
  std::int64_t coins, rolls;
  bool operator==(const Seen&) const = default;
};

sim::WorkPlan Plan(int jobs) {
  sim::WorkPlan plan;
  plan.assets = engine::Resources::DefaultRoot();
  plan.configs.resize(2);
  plan.rolls = 4;
  plan.seed = 5;
  plan.jobs = jobs;
  // Configurations mixed, so that workers finish out of the tasks' order.
  for (std::uint64_t i = 0; i < 7; ++i) plan.tasks.push_back({static_cast<std::int32_t>(i % 2), i});
  return plan;
}

std::vector<Seen> Play(const sim::WorkPlan& plan, bool expectOk, std::string& error) {
  std::vector<Seen> seen;
  const bool ok = sim::RunWorkers(
      plan,
      [&](const sim::PlayerResult& r, const std::string&) {
        seen.push_back({r.config, r.index, r[sim::Measure::Coins], r[sim::Measure::Rolls]});
      },
      error);
  EXPECT_EQ(ok, expectOk) << error;
  return seen;
}

TEST(Workers, ResultsComeInTheTasksOrderAndAsOneWorkerGivesThem) {
  std::string error;
  const std::vector<Seen> one = Play(Plan(1), true, error);
  ASSERT_EQ(one.size(), 7u);
  for (std::size_t t = 0; t < one.size(); ++t) {
    EXPECT_EQ(one[t].index, t);
    EXPECT_EQ(one[t].config, static_cast<std::int32_t>(t % 2));
    EXPECT_EQ(one[t].rolls, 4);
  }
  for (int jobs : {2, 3, 7}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    EXPECT_EQ(Play(Plan(jobs), true, error), one);
  }
}

TEST(Workers, APlayerThatCannotPlayStopsTheRunAfterTheResultsBeforeIt) {
  for (int jobs : {1, 3}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    sim::WorkPlan plan = Plan(jobs);
    plan.configs.resize(3);
    // A table under a path the resources refuse: that player's game cannot start.
    plan.configs[2].texts["/CfgDataJson/rollreward"] = "[]";
    plan.tasks[3].config = 2;
    std::string error;
    const std::vector<Seen> seen = Play(plan, false, error);
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t].index, t);
    EXPECT_NE(error.find("player 3 (seed " + std::to_string(sim::PlayerSeed(5, 3)) +
                         ") of configuration 3 could not play"),
              std::string::npos)
        << error;
  }
}

}  // namespace
