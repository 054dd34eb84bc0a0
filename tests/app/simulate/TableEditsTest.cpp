// The trial values: arguments refused naming the part that is wrong, sweeps, and changed tables
// checked by the design rules.
#include "simulate/TableEdits.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"

namespace {

// One refused argument; the parsing tests and the test against the tables share this form.
struct Refusal {
  const char* argument;
  const char* names;  // a part of the message that points at what is wrong
};

// These are refused on the argument alone: its form, the table's name, the Id and an empty field
// name. Whether the record and the field exist is found out later, when the configurations are
// built.
TEST(TableEdits, BadSetArgumentsAreRefusedNamingThePart) {
  const Refusal cases[] = {
      {"RollReward.2.Count", "Table.Id.Field=VALUE"},      {"RollReward.2=5", "Table.Id.Field"},
      {"NoSuchTable.2.Count=5", "no table 'NoSuchTable'"}, {"RollReward.two.Count=5", "Id 'two'"},
      {"RollReward.2.=5", "field name is empty"},
  };
  for (const Refusal& c : cases) {
    std::string error;
    EXPECT_FALSE(sim::ParseSet(c.argument, error)) << c.argument;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.argument << ": " << error;
  }
}

// A sweep needs three numbers, FROM not above TO and a STEP above 0. The number of values is
// limited as well: 0:5000:1 would make 5001 configurations. The last case has no values at all, so
// the message shows the form wanted.
TEST(TableEdits, BadSweepArgumentsAreRefusedNamingThePart) {
  const Refusal cases[] = {
      {"RollReward.2.Count=5:50", "'5:50'"},
      {"RollReward.2.Count=5:x:15", "'5:x:15'"},
      {"RollReward.2.Count=50:5:15", "FROM <= TO"},
      {"RollReward.2.Count=5:50:0", "STEP above 0"},
      {"RollReward.2.Count=0:5000:1", "more than 1000"},
      {"Rollreward.2.Count", "FROM:TO:STEP"},
  };
  for (const Refusal& c : cases) {
    std::string error;
    EXPECT_FALSE(sim::ParseSweep(c.argument, error)) << c.argument;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.argument << ": " << error;
  }
}

TEST(TableEdits, ASweepRunsFromFromToToInSteps) {
  std::string error;
  std::optional<sim::Sweep> sweep = sim::ParseSweep("RollReward.2.Count=5:50:15", error);
  ASSERT_TRUE(sweep) << error;
  // TO belongs to the sweep when a step meets it: 5, 20, 35, 50.
  EXPECT_EQ(sweep->values, (std::vector<std::string>{"5", "20", "35", "50"}));
  // The target holds the table's file name in lower case, however the argument spells it.
  EXPECT_EQ(sweep->target.file, "rollreward");
  sweep = sim::ParseSweep("RollReward.2.Count=0.5:1.4:0.25", error);
  ASSERT_TRUE(sweep) << error;
  // The next step would be 1.5, above 1.4, so the sweep ends at 1.25. The values are texts without
  // trailing zeros: "1", not "1.00".
  EXPECT_EQ(sweep->values, (std::vector<std::string>{"0.5", "0.75", "1", "1.25"}));
}

// These arguments are well formed and fail only against the shipped tables: a record or field that
// is not there, a value that does not suit the field, or a table that breaks the design rules once
// changed.
TEST(TableEdits, EditsThatDoNotFitTheTablesAreRefusedNamingRecordFieldOrRule) {
  const Refusal cases[] = {
      {"RollReward.99.Count=5", "no record with Id 99"},
      {"RollReward.2.Colour=5", "no field 'Colour'"},
      {"RollReward.2.Count=many", "'many' is not a number"},
      {"RollReward.2.Count=2.5", "whole numbers, not '2.5'"},
      {"RollTurn.1.MapId=99", "breaks the tables"},
  };
  for (const Refusal& c : cases) {
    std::string error;
    std::optional<sim::TableEdit> edit = sim::ParseSet(c.argument, error);
    // Parsing has to succeed here; otherwise the refusal would come from the wrong stage.
    ASSERT_TRUE(edit) << error;
    auto configs =
        sim::BuildConfigurations(engine::Resources::DefaultRoot(), {*edit}, std::nullopt, error);
    // A refusal gives an empty list, with the reason in error.
    EXPECT_TRUE(configs.empty()) << c.argument;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.argument << ": " << error;
  }
}

// The set value holds for both configurations and the sweep adds its own, so the second has two
// changed tables: rollreward with Count 7 and the turn table with reward 4.
TEST(TableEdits, AConfigurationCarriesTheChangedTableOnly) {
  std::string error;
  std::optional<sim::TableEdit> set = sim::ParseSet("rollreward.2.Count=7", error);
  std::optional<sim::Sweep> sweep = sim::ParseSweep("RollTurn.1.OneRewardId=3:4:1", error);
  ASSERT_TRUE(set && sweep) << error;
  auto configs = sim::BuildConfigurations(engine::Resources::DefaultRoot(), {*set}, sweep, error);
  ASSERT_EQ(configs.size(), 2u) << error;
  // The label keeps the spelling of the arguments, while the key of the text below is the
  // lower-case resource path.
  EXPECT_EQ(configs[1].label, "rollreward.2.Count=7, RollTurn.1.OneRewardId=4");
  ASSERT_EQ(configs[1].texts.size(), 2u);
  const std::string& rewards = configs[1].texts.at("CfgDataJson/rollreward");
  EXPECT_NE(rewards.find("\"Count\": 7"), std::string::npos);
  // Without edits there is still one configuration, and it carries no table texts.
  EXPECT_TRUE(sim::BuildConfigurations(engine::Resources::DefaultRoot(), {}, std::nullopt, error)
                  .front()
                  .texts.empty());
}

}  // namespace
