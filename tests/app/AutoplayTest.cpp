// Autoplay as a whole process: a seeded run from a fresh data folder plays the whole game (rolls,
// every card used and refused, bombs defused and exploded, ads), its trace shows it, its exchange
// code goes through `rollgame code decode`, and a second run continues from the saved state.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "RunRollgame.h"

namespace {

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

std::string FieldOf(const std::string& dump, const std::string& field) {
  auto at = dump.find("\n" + field + "=");
  if (at == std::string::npos) return {};
  at += field.size() + 2;
  return dump.substr(at, dump.find('\n', at) - at);
}

class AutoplayRun : public ::testing::Test {
 protected:
  // rolls, seed: one autoplay run into this case's data folder; returns its trace.
  std::vector<nlohmann::json> Run(int rolls, int seed, const std::string& traceName) {
    const std::string trace = (dir_.Path() / traceName).string();
    last_ = RunRollgame({"play", "--headless", "--autoplay", std::to_string(rolls), "--seed",
                         std::to_string(seed), "--data-dir", data_.string(), "--trace", trace});
    EXPECT_EQ(last_.status, 0) << last_.err;
    EXPECT_EQ(last_.err.find("error"), std::string::npos) << "an error in the log:\n" << last_.err;
    return ReadTrace(trace);
  }
  TempDir dir_{"rollgame-autoplay"};
  std::filesystem::path data_ = dir_.Path() / "data";
  RunResult last_;
};

TEST_F(AutoplayRun, ASeededRunUsesAndMeetsTheRefusalOfEveryCardAndBothEndsOfABomb) {
  auto events = Run(600, 7, "first.trace");
  std::set<std::pair<int, std::string>> cards;
  std::set<std::string> bombs, ads, pages;
  for (const auto& e : events) {
    if (e["ev"] == "card") cards.insert({e["item"].get<int>(), e["result"].get<std::string>()});
    if (e["ev"] == "bomb") bombs.insert(e["stage"].get<std::string>());
    if (e["ev"] == "ad") ads.insert(e["result"].get<std::string>());
    if (e["ev"] == "page") pages.insert(e["name"].get<std::string>());
  }
  for (int item = 3; item <= 6; ++item)
    for (const char* result : {"used", "refused"})
      EXPECT_TRUE(cards.count({item, result})) << "card " << item << " never " << result;
  for (const char* stage : {"armed", "check", "too-late", "defused", "boom"})
    EXPECT_TRUE(bombs.count(stage)) << "no bomb stage " << stage;
  EXPECT_TRUE(ads.count("reward")) << "no ad watched to the end";
  EXPECT_TRUE(pages.count("ConfirmPage"));
  EXPECT_TRUE(pages.count("DirectionsView")) << "a new player meets the directions";
  EXPECT_NE(last_.out.find("600 rolls"), std::string::npos) << last_.out;
  EXPECT_NE(last_.out.find("cards used"), std::string::npos) << last_.out;
  EXPECT_NE(last_.out.find("exploded"), std::string::npos) << last_.out;
  EXPECT_NE(last_.out.find("ads watched"), std::string::npos) << last_.out;
}

TEST_F(AutoplayRun, TheRunsExchangeCodeDecodesToIdentityCoinsAndSeconds) {
  auto events = Run(40, 3, "code.trace");
  const nlohmann::json* code = nullptr;
  for (const auto& e : events)
    if (e["ev"] == "code") code = &e;
  ASSERT_NE(code, nullptr) << "the run made an exchange code";
  std::ifstream file(data_ / "exchange-code.txt");
  std::string kept;
  ASSERT_TRUE(std::getline(file, kept)) << "the code is kept in the data folder";
  RunResult decoded = RunRollgame({"code", "decode", kept});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  RunResult dump = RunRollgame({"save", "dump", "--data-dir", data_.string()});
  const std::string id = FieldOf(dump.out, "ObjectId");
  ASSERT_EQ(id.size(), 36u) << dump.out;
  EXPECT_EQ(decoded.out, "RollGame_" + id + "_" + std::to_string((*code)["coins"].get<int>()) +
                             "_" + std::to_string((*code)["seconds"].get<long long>()) + "\n");
  EXPECT_EQ((*code)["coins"].get<int>(), std::stoi(FieldOf(dump.out, "Coins")));
}

TEST_F(AutoplayRun, ASecondRunContinuesFromTheSavedState) {
  Run(60, 5, "one.trace");
  RunResult dump = RunRollgame({"save", "dump", "--data-dir", data_.string()});
  const int laps = std::stoi(FieldOf(dump.out, "Turns"));
  const int map = std::stoi(FieldOf(dump.out, "MapId"));
  const int dice = std::stoi(FieldOf(dump.out, "ShaiziCount"));
  auto second = Run(10, 6, "two.trace");
  const nlohmann::json *board = nullptr, *die = nullptr, *idle = nullptr;
  for (const auto& e : second) {
    if (e["ev"] == "map" && !board) board = &e;
    if (e["ev"] == "credit" && e["item"] == 1 && !die) die = &e;
    if (e["ev"] == "idle" && !idle) idle = &e;
    EXPECT_FALSE(e["ev"] == "page" && e["name"] == "DirectionsView")
        << "the first run left the directions' box ticked: they do not open again";
  }
  ASSERT_TRUE(board && die && idle);
  EXPECT_EQ((*board)["id"].get<int>(), map) << "the board of the first run is built again";
  EXPECT_EQ((*die)["value"].get<int>() - (*die)["delta"].get<int>(), dice)
      << "the first die is taken from the first run's dice";
  EXPECT_GE((*idle)["turns"].get<int>(), laps) << "the laps go on from the first run's";
}

}  // namespace
