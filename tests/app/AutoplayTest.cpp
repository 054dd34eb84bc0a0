// `rollgame play --headless --autoplay N` as a whole process: the summary line, the ads watched
// when the dice run out, the same trace for the same seed, a second run going on from the first,
// the replay checker over the traces it writes, and every card used and refused and both
// ends of a bomb in a seeded run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "RunRollgame.h"
#include "Support/ReturningPlayer.h"
#include "TraceReplay.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Plays seeded headless games with the whole binary and judges them by the summary line and by the
// trace, which holds one JSON event per line. A test first prepares its data folder, because a
// stored state must be there before the run opens it. The run then writes its trace beside that
// folder, and the test reads events back by name or hands the whole trace to the replay checker.
// Lines that do not parse are passed over when events are collected, so the tests also check that
// the events they rely on are present.
std::vector<json> Events(const fs::path& trace, const std::string& name) {
  std::vector<json> out;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json ev = json::parse(line, nullptr, false);
    if (!ev.is_discarded() && ev.value("ev", "") == name) out.push_back(ev);
  }
  return out;
}

// A trace file of its own for the run on data, outside the data folder (the game refuses to
// write one into it).
fs::path TraceBeside(const TempDir& data, const std::string& name) {
  // One folder serves the whole test process and lasts until it exits. The data folder's own name
  // goes in front, so two runs that both ask for "run.trace" get different files, while a repeated
  // call with the same arguments gives the same path and can be used to read the trace back.
  static TempDir outputs;
  return outputs.Path() / (data.Path().filename().string() + "-" + name);
}

RunResult Autoplay(const TempDir& data, int rolls, const fs::path& trace, int seed = 1) {
  return RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--autoplay",
                      std::to_string(rolls), "--seed", std::to_string(seed), "--trace",
                      trace.string()});
}

// A data folder of a player who has played before and holds so many dice.
void PlayerWithDice(const TempDir& data, int dice) {
  // The records are stored through the game's own save code in this process, so the run that
  // follows loads them as it would any earlier game.
  SessionOptions options;
  options.dataDir = data.Str();
  options.withGame = false;
  auto saving = std::make_unique<GameSession>(options);
  const HotFix::Enum::PlayerData progress = ReturningPlayerProgress();
  const HotFix::Enum::PlayerItemData items = ReturningPlayerItems(dice);
  // A failed ASSERT returns from this helper only, and gtest allows it only in a function
  // returning void; keep that return type.
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerData", progress));
  ASSERT_TRUE(DataSaveMgr::Instance().Save("PlayerItemData", items));
  // The session ends here, before the caller starts the binary on the same folder.
  saving.reset();
}

// The tests read the groups by number: 1 rolls, 2 laps, 3 coins, 4 dice, 5 map, 6 cards, 7
// defused, 8 exploded, 9 ads watched, 10 closed early. A group added in the middle shifts those
// after it.
const std::regex kSummary(
    "autoplay: ([0-9]+) rolls, (-?[0-9]+) laps, (-?[0-9]+) coins, (-?[0-9]+) dice left, map "
    "([0-9]+), ([0-9]+) cards used, ([0-9]+) bombs defused, ([0-9]+) exploded, ([0-9]+) ads "
    "watched \\(([0-9]+) closed early\\)\n");

}  // namespace

TEST(Autoplay, RollsThroughTheButtonsAndPrintsTheSummaryOfTheLastIdleBoard) {
  TempDir data;
  fs::path trace = TraceBeside(data, "run.trace");
  RunResult r = Autoplay(data, 30, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, kSummary)) << "no summary line in:\n" << r.out;
  EXPECT_EQ(m[1], "30");
  std::vector<json> idles = Events(trace, "idle");
  ASSERT_FALSE(idles.empty()) << "no idle event in the trace";
  // The summary must describe the board as it last came to rest, so only the final idle event
  // counts. A field missing from it reads as -1, which shows up as a mismatch against any ordinary
  // count.
  const json& last = idles.back();
  EXPECT_EQ(m[2], std::to_string(last.value("turns", -1))) << last.dump();
  EXPECT_EQ(m[3], std::to_string(last.value("coins", -1))) << last.dump();
  EXPECT_EQ(m[4], std::to_string(last.value("dice", -1))) << last.dump();
  EXPECT_EQ(m[5], std::to_string(last.value("map", -1))) << last.dump();
  std::size_t pressed = 0;
  // The comparison adds 1 or 0. Free re-rolls leave roll events too, so the trace may hold more
  // than 30 of them while exactly 30 were pressed.
  for (const json& roll : Events(trace, "roll")) pressed += roll.value("mode", "") != "free";
  EXPECT_EQ(pressed, 30u) << "rolls in the trace that were not free re-rolls";
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST(Autoplay, OutOfDiceItWatchesAdsForMoreAndPlaysOn) {
  TempDir data;
  // Three dice against forty rolls make the run need more on the way.
  PlayerWithDice(data, 3);
  fs::path trace = TraceBeside(data, "run.trace");
  RunResult r = Autoplay(data, 40, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, kSummary)) << r.out;
  EXPECT_EQ(m[1], "40") << "the run goes on past the three dice it had";
  EXPECT_EQ(r.out.find("out of dice"), std::string::npos) << "no stop below the ad limit";
  std::vector<json> ads = Events(trace, "ad");
  ASSERT_FALSE(ads.empty()) << "no ad was watched";
  int rewarded = 0;
  // Only an ad that ended in a reward adds to the count, and the last ad event must carry the same
  // total in its own field.
  for (const json& ad : ads) rewarded += ad.value("result", "") == "reward";
  EXPECT_EQ(m[9], std::to_string(rewarded)) << "the summary counts the rewarded ads";
  EXPECT_EQ(ads.back().value("count", -1), rewarded);
}

TEST(Autoplay, TheSameSeedOnTheSameFolderGivesTheSameTraceByteForByte) {
  TempDir a, b;
  ASSERT_EQ(Autoplay(a, 300, TraceBeside(a, "run.trace")).status, 0);
  ASSERT_EQ(Autoplay(b, 300, TraceBeside(b, "run.trace")).status, 0);
  // The paths are asked for again here; they are the ones the runs wrote to.
  std::string first = Slurp(TraceBeside(a, "run.trace")),
              second = Slurp(TraceBeside(b, "run.trace"));
  // Two empty traces would also be equal, so the size is checked first.
  EXPECT_GT(first.size(), 0u);
  // Compared as a bool so that a failure prints the two sizes and not both traces in full.
  EXPECT_TRUE(first == second) << "the traces differ (" << first.size() << " and " << second.size()
                               << " bytes)";
  // A third fresh folder leaves the seed as the only difference from the first run.
  TempDir c;
  ASSERT_EQ(Autoplay(c, 300, TraceBeside(c, "run.trace"), 2).status, 0);
  EXPECT_NE(Slurp(TraceBeside(c, "run.trace")), first) << "another seed plays another game";
}

TEST(Autoplay, ASecondRunGoesOnFromTheSavedState) {
  TempDir data;
  fs::path one = TraceBeside(data, "one.trace"), two = TraceBeside(data, "two.trace");
  ASSERT_EQ(Autoplay(data, 40, one).status, 0);
  // Another seed gives this run its own dice; the checks below concern only where it starts, not
  // what it rolls.
  RunResult r = Autoplay(data, 40, two, 2);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> before = Events(one, "idle"), after = Events(two, "idle");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  const json& last = before.back();
  // Leaving on the bomb cell puts the player on the start cell for the next run.
  std::vector<json> lands = Events(one, "land");
  const int cell = lands.back().value("kind", "") == "GoZero" ? 0 : last.value("cell", -1);
  // Run 2's first die, first coins and first step start where run 1's last idle board stood.
  json firstDie, firstCoins;
  // A default json is null, so each variable keeps the first matching credit and ignores later
  // ones. Item 1 is compared with the dice and item 7 with the coins.
  for (const json& c : Events(two, "credit")) {
    if (c.value("item", 0) == 1 && firstDie.is_null()) firstDie = c;
    if (c.value("item", 0) == 7 && firstCoins.is_null()) firstCoins = c;
  }
  ASSERT_FALSE(firstDie.is_null());
  ASSERT_FALSE(firstCoins.is_null());
  // A credit records the balance after it, so taking the delta off gives the balance before it. A
  // value of 6 with a delta of -1, for example, means 7 dice, which must be what run 1 left.
  EXPECT_EQ(firstDie["value"].get<int>() - firstDie["delta"].get<int>(), last.value("dice", -1))
      << firstDie.dump() << " after " << last.dump();
  EXPECT_EQ(firstCoins["value"].get<int>() - firstCoins["delta"].get<int>(),
            last.value("coins", -1))
      << firstCoins.dump() << " after " << last.dump();
  std::vector<json> steps = Events(two, "step");
  ASSERT_FALSE(steps.empty());
  // The board has 20 cells in a ring: from cell 19 the first step goes to (19 + 1) % 20 = 0, and
  // from the start cell it goes to 1.
  EXPECT_EQ(steps.front().value("cell", -1), (cell + 1) % 20) << steps.front().dump();
  EXPECT_EQ(Events(two, "map").front().value("id", -1), last.value("map", -1));
  // Not an equality, since laps may have been added by the time run 2 first comes to rest; they
  // must not have been lost.
  EXPECT_GE(after.front().value("turns", -1), last.value("turns", -1));
}

TEST(Autoplay, EveryTransitionOfASeededRunIsLegal) {
  TempDir data;
  // Ten dice for each of the 2,000 rolls.
  PlayerWithDice(data, 20'000);
  fs::path trace = TraceBeside(data, "run.trace");
  ASSERT_EQ(Autoplay(data, 2000, trace).status, 0);
  ReplayReport report = ReplayTrace(trace, engine::Resources::DefaultRoot());
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  // A trace lacking these events would give the checker little to fault, so each kind must have
  // occurred for the empty fault list to mean something.
  for (const char* ev : {"roll", "step", "land", "credit", "idle", "sound", "tip", "save"})
    EXPECT_GT(report.counts[ev], 0) << "no " << ev << " event in the trace";
}

// From an empty folder the first-run dice last some hundred rolls and the ads give more; the rolls
// land on every kind of cell.
TEST(Autoplay, TwoThousandRollsOfSeedOneFromAnEmptyFolderLandOnEveryCellKindWithoutAnError) {
  TempDir data;
  fs::path trace = TraceBeside(data, "run.trace");
  RunResult r = Autoplay(data, 2000, trace);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
  ReplayReport report = ReplayTrace(trace, engine::Resources::DefaultRoot());
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  // The kinds to reach come from the report and not from a list here, so the test follows the
  // tables when they change.
  for (int kind : report.kindsInTables)
    EXPECT_TRUE(report.kindsLanded.count(kind)) << "never landed on a cell of kind " << kind;
}

TEST(Autoplay, FrameSteppedAndEventJumpingClocksPlayTheSameGame) {
  TempDir jumping, stepped;
  fs::path a = TraceBeside(jumping, "run.trace"), b = TraceBeside(stepped, "run.trace");
  ASSERT_EQ(Autoplay(jumping, 40, a).status, 0);
  RunResult r = RunRollgame({"play", "--headless", "--frame-stepped", "--data-dir", stepped.Str(),
                             "--autoplay", "40", "--seed", "1", "--trace", b.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream inA(a), inB(b);
  // The tolerance for event times: a clock that moves in frames can be up to one frame, about
  // 0.0167 s, away from one that jumps straight to the event. 2.000 against 2.016 passes, 2.000
  // against 2.017 does not.
  constexpr double kFrame = 1.0 / 60;
  std::string lineA, lineB;
  int line = 0;
  double worst = 0;
  while (std::getline(inA, lineA)) {
    ++line;
    ASSERT_TRUE(std::getline(inB, lineB)) << "the frame-stepped trace ends at line " << line;
    json evA = json::parse(lineA), evB = json::parse(lineB);
    const double dt = std::abs(evA["t"].get<double>() - evB["t"].get<double>());
    worst = std::max(worst, dt);
    EXPECT_LE(dt, kFrame) << "line " << line << ":\n" << lineA << "\n" << lineB;
    // The time has been compared with its tolerance above. With it removed, everything else in the
    // two events must match exactly, and the first difference ends the test, as later lines would
    // only repeat it.
    evA.erase("t");
    evB.erase("t");
    ASSERT_EQ(evA, evB) << "line " << line << " differs:\n" << lineA << "\n" << lineB;
  }
  // The loop ends with the first trace, so a longer second one is noticed only here.
  EXPECT_FALSE(std::getline(inB, lineB)) << "the frame-stepped trace goes on: " << lineB;
  // Keeps two very short traces from passing as agreement.
  EXPECT_GT(line, 100);
  // Goes into gtest's report, to show how much of the tolerance is used.
  RecordProperty("largest_t_difference", std::to_string(worst));
}

TEST(Autoplay, ASeededRunUsesAndMeetsTheRefusalOfEveryCardAndBothEndsOfABomb) {
  TempDir data;
  fs::path trace = TraceBeside(data, "run.trace");
  // What this run meets depends on its seed and length. A change in how the game draws random
  // numbers can leave a card or bomb stage out, and the seed or the number of rolls then has to be
  // chosen anew.
  RunResult last = Autoplay(data, 600, trace, 7);
  ASSERT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.err.find("error"), std::string::npos) << last.err;
  std::vector<json> events;
  // The events end up grouped by kind and not in trace order, which is enough for the sets and
  // counts below.
  for (const char* ev : {"card", "bomb", "ad", "page"})
    for (json& e : Events(trace, ev)) events.push_back(std::move(e));
  std::set<std::pair<int, std::string>> cards;
  std::set<std::string> bombs, ads, pages;
  std::map<std::string, int> bombEnds;
  for (const auto& e : events) {
    if (e["ev"] == "card") cards.insert({e["item"].get<int>(), e["result"].get<std::string>()});
    if (e["ev"] == "bomb") bombs.insert(e["stage"].get<std::string>());
    // The set above drops repeats, so the ends are counted separately for the comparison with the
    // summary.
    if (e["ev"] == "bomb") ++bombEnds[e["stage"].get<std::string>()];
    if (e["ev"] == "ad") ads.insert(e["result"].get<std::string>());
    if (e["ev"] == "page") pages.insert(e["name"].get<std::string>());
  }
  // Four card ids with two results each: eight pairs, all needed.
  for (int item = 3; item <= 6; ++item)
    for (const char* result : {"used", "refused"})
      EXPECT_TRUE(cards.count({item, result})) << "card " << item << " never " << result;
  for (const char* stage : {"armed", "check", "too-late", "defused", "boom"})
    EXPECT_TRUE(bombs.count(stage)) << "no bomb stage " << stage;
  EXPECT_TRUE(ads.count("reward")) << "no ad watched to the end";
  EXPECT_TRUE(pages.count("ConfirmPage"));
  EXPECT_TRUE(pages.count("DirectionsView")) << "a new player meets the directions";
  EXPECT_NE(last.out.find("600 rolls"), std::string::npos) << last.out;
  EXPECT_NE(last.out.find("cards used"), std::string::npos) << last.out;
  EXPECT_NE(last.out.find("ads watched"), std::string::npos) << last.out;
  // This run lands on a bomb while another counts down; the summary still counts every end.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(last.out, m, kSummary)) << last.out;
  // Groups 7 and 8 of the summary are the bombs defused and exploded.
  EXPECT_EQ(std::stoi(m[7]), bombEnds["defused"]) << last.out;
  EXPECT_EQ(std::stoi(m[8]), bombEnds["boom"]) << last.out;
}
