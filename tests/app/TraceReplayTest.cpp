// The replay checker itself: legal hand-written traces on map 1 of the shipped tables pass, and
// each broken copy is caught with a message that names the broken line.
#include "TraceReplay.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Support/TempDir.h"
#include "engine/Resources.h"

namespace {

// Map 1: cell 0 start, 1 and 2 plain, 3 go ahead "2", 8 free re-roll, 9 plain, 10 go back "-1".
const std::vector<std::string> kLegal = {
    R"({"t":0,"ev":"map","id":1})",
    R"({"t":0,"ev":"idle","cell":18,"map":1,"coins":0,"turns":0,"dice":5,"frags":0,"cards":[1,1,1,1]})",
    R"({"t":1,"ev":"credit","item":1,"delta":-1,"value":4})",
    R"({"t":1,"ev":"roll","mode":"weighted","point":3,"dice":4})",
    R"({"t":2,"ev":"step","cell":19,"dir":1})",
    R"({"t":3,"ev":"step","cell":0,"dir":1})",
    R"({"t":4,"ev":"step","cell":1,"dir":1})",
    R"({"t":4,"ev":"lap","turns":1})",
    R"({"t":5,"ev":"land","cell":1,"map":1,"kind":"Normal","param":""})",
    R"({"t":6,"ev":"credit","item":7,"delta":5,"value":5})",
    R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":5,"turns":1,"dice":4,"frags":0,"cards":[1,1,1,1]})",
    R"({"t":7,"ev":"roll","mode":"uniform","point":2})",
    R"({"t":8,"ev":"step","cell":2,"dir":1})",
    R"({"t":9,"ev":"step","cell":3,"dir":1})",
    R"({"t":10,"ev":"land","cell":3,"map":1,"kind":"GoAhead","param":"2"})",
    R"({"t":11,"ev":"step","cell":4,"dir":1})",
    R"({"t":12,"ev":"step","cell":5,"dir":1})",
    R"({"t":13,"ev":"land","cell":5,"map":1,"kind":"RandomReward","param":"1"})",
    R"({"t":14,"ev":"credit","item":6,"delta":1,"value":2})",
    R"({"t":14,"ev":"idle","cell":5,"map":1,"coins":5,"turns":1,"dice":4,"frags":0,"cards":[1,1,1,2]})",
    R"({"t":15,"ev":"roll","mode":"weighted","point":3})",
    R"({"t":16,"ev":"step","cell":6,"dir":1})",
    R"({"t":17,"ev":"step","cell":7,"dir":1})",
    R"({"t":18,"ev":"step","cell":8,"dir":1})",
    R"({"t":19,"ev":"land","cell":8,"map":1,"kind":"TryAgain","param":""})",
    R"({"t":20,"ev":"roll","mode":"free","point":2})",
    R"({"t":21,"ev":"step","cell":9,"dir":1})",
    R"({"t":22,"ev":"step","cell":10,"dir":1})",
    R"({"t":23,"ev":"land","cell":10,"map":1,"kind":"GoBack","param":"-1"})",
    R"({"t":24,"ev":"step","cell":9,"dir":-1})",
    R"({"t":25,"ev":"land","cell":9,"map":1,"kind":"Normal","param":""})",
    R"({"t":26,"ev":"idle","cell":9,"map":1,"coins":5,"turns":1,"dice":4,"frags":0,"cards":[1,1,1,2]})",
};

// Writes the lines to a file of their own and replays it against the shipped tables. Element i of
// the vector becomes line i + 1 of the file, and the checker's messages count lines that way. The
// folder belongs to this call, so the report must carry everything a test needs once it returns.
ReplayReport Check(const std::vector<std::string>& lines) {
  TempDir dir;
  // The stream is a temporary that dies at the end of this statement, which flushes and closes the
  // file before ReplayTrace opens it. A named stream could still hold the text in its buffer at
  // that point.
  std::ofstream(dir.Path() / "t.trace") << [&] {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }();
  // The shipped tables are used on purpose: the kinds and params in the traces of this file have
  // to match the boards found there.
  return ReplayTrace(dir.Path() / "t.trace", engine::Resources::DefaultRoot());
}

}  // namespace

// One run goes through a lap (18 to 1 over cell 0), a go-ahead landing, a free roll and a go-back
// landing, so a fault here means the checker refuses legal play.
TEST(TraceReplay, ALegalRunPassesAndCountsItsLandings) {
  ReplayReport report = Check(kLegal);
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  // Five kinds for seven landings: cells 1 and 9 are both Normal, and so is counted once, as kind
  // 2; cells 3, 5, 8 and 10 add the other four.
  EXPECT_EQ(report.kindsLanded, (std::set<int>{2, 4, 5, 6, 7}));
  // 3 steps for the first roll, 2 for the second, 2 for the go-ahead cell, 3 for the third roll, 2
  // for the free roll and 1 back: 13.
  EXPECT_EQ(report.counts["step"], 13);
  // Kind 8 is not among the landings above, so this can only come from reading the tables, not
  // from the trace.
  EXPECT_TRUE(report.kindsInTables.count(8)) << "the bomb cell is on the shipped boards";
}

TEST(TraceReplay, EachBrokenTransitionIsFoundOnItsLine) {
  struct Case {
    std::size_t line;  // 1-based line of kLegal replaced
    std::string with;
    std::string fault;
  } cases[] = {
      {5, R"({"t":2,"ev":"step","cell":0,"dir":1})", "not one cell"},
      {5, R"({"t":2,"ev":"step","cell":19,"dir":0})", "dir +1 or -1"},
      {4, R"({"t":1,"ev":"roll","mode":"weighted","point":4,"dice":4})", "3 steps where 4"},
      {4, R"({"t":1,"ev":"roll","mode":"weighted","point":7,"dice":4})", "1 to 6"},
      {4, R"({"t":1,"ev":"roll","mode":"weighted","point":3,"dice":5})", "dice 5"},
      {9, R"({"t":5,"ev":"land","cell":1,"map":1,"kind":"RefreshMap","param":""})", "is of kind 2"},
      {9, R"({"t":5,"ev":"land","cell":1,"map":1,"kind":"Normal","param":"4"})", "has param"},
      {9, R"({"t":5,"ev":"land","cell":2,"map":1,"kind":"Normal","param":""})",
       "the token is on cell 1"},
      {9, R"({"t":5,"ev":"land","cell":1,"map":2,"kind":"Normal","param":""})", "map 1 is built"},
      {10, R"({"t":6,"ev":"credit","item":7,"delta":5,"value":6})", "gives 5"},
      {11,
       R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":4,"turns":1,"dice":4,"frags":0,"cards":[1,1,1,1]})",
       "coins 4"},
      {11,
       R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":5,"turns":2,"dice":4,"frags":0,"cards":[1,1,1,1]})",
       "turns 2"},
      {20,
       R"({"t":14,"ev":"idle","cell":5,"map":1,"coins":5,"turns":1,"dice":4,"frags":0,"cards":[1,1,1,1]})",
       "card 6 1"},
      {8, R"({"t":4,"ev":"lap","turns":2})", "lap count 2"},
      {13, R"({"t":8,"ev":"lap","turns":2})", "without a forward step"},
      {13, R"({"t":8,"ev":"step","cell":0,"dir":-1})", "no roll or landing asked for"},
      {21, R"({"t":15,"ev":"roll","mode":"free","point":3})", "free roll without"},
      {30, R"({"t":24,"ev":"step","cell":11,"dir":1})", "no roll or landing asked for"},
      {30, R"({"t":24,"ev":"lap","turns":2})", "still due after the landing on line 29"},
      {1, R"({"t":0,"ev":"map","id":99})", "not in the tables"},
      {2,
       R"({"t":5,"ev":"idle","cell":18,"map":1,"coins":0,"turns":0,"dice":5,"frags":0,"cards":[1,1,1,1]})",
       "t goes back"},
      {2, R"(not json)", "not an event"},
  };
  // Each case starts from a fresh copy of the legal trace, so breaks do not pile up from one case
  // to the next.
  for (const Case& c : cases) {
    std::vector<std::string> lines = kLegal;
    // The table counts lines from 1 as the messages do, the vector from 0.
    lines[c.line - 1] = c.with;
    ReplayReport report = Check(lines);
    std::string text = FaultText(report);
    // Only a part of the text is looked for, because one broken line can upset later ones and add
    // more faults. FaultText gives at most 20 of them by default, so the expected one has to be
    // among those.
    EXPECT_NE(text.find(c.fault), std::string::npos)
        << "line " << c.line << " -> " << c.with << "\nexpected a fault with \"" << c.fault
        << "\", got:\n"
        << text;
  }
}

// The added lap carries turns 2, the right number after a lap count of 1, so the count itself is
// no reason to refuse it; what is wrong is that the move has already had its lap.
TEST(TraceReplay, ASecondLapInOneMoveIsAFault) {
  std::vector<std::string> lines = kLegal;
  // Index 8 is the landing on cell 1, so the new line goes between the first lap and that landing,
  // while the move is still under way.
  lines.insert(lines.begin() + 8, R"({"t":4,"ev":"lap","turns":2})");
  EXPECT_NE(FaultText(Check(lines)).find("a second lap in one move"), std::string::npos);
}

// The token lands on the bomb at cell 16, the board changes to map 2, and the token lands on 16
// again, now a Normal cell. The idle on cell 0 is still legal: the second landing must not cancel
// the leave to go home that the first one gave.
TEST(TraceReplay, TheBombSendsTheTokenHomeEvenAfterARebuiltBoardLandedAgain) {
  const std::vector<std::string> lines = {
      R"({"t":0,"ev":"map","id":1})",
      R"({"t":0,"ev":"idle","cell":14,"map":1})",
      R"({"t":1,"ev":"roll","mode":"weighted","point":2})",
      R"({"t":2,"ev":"step","cell":15,"dir":1})",
      R"({"t":3,"ev":"step","cell":16,"dir":1})",
      R"({"t":4,"ev":"land","cell":16,"map":1,"kind":"GoZero","param":""})",
      R"({"t":5,"ev":"map","id":2})",
      R"({"t":6,"ev":"land","cell":16,"map":2,"kind":"Normal","param":""})",
      R"({"t":9,"ev":"idle","cell":0,"map":2})",
  };
  // The idle events here show only cell and map, and the roll shows no dice, so the checker has to
  // accept events that leave the counters out.
  ReplayReport report = Check(lines);
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  std::vector<std::string> noBomb = lines;
  // Index 5 is the bomb landing. Calling it Normal also contradicts the table for that cell, so
  // the report holds another fault besides the one looked for below.
  noBomb[5] = R"({"t":4,"ev":"land","cell":16,"map":1,"kind":"Normal","param":""})";
  EXPECT_NE(FaultText(Check(noBomb)).find("idle on cell 0 but the token is on cell 16"),
            std::string::npos)
      << "without a bomb the token cannot jump home";
}

// A board rebuilt during a move lands the token again on the new board while the first landing
// still runs: two go-back moves then step in turn, and each lands.
TEST(TraceReplay, OverlappingMovesAreEachCountedOnTheirOwn) {
  // The second landing on cell 10 comes before the first one's step back, so two moves of one step
  // are due at once. The token goes 10 to 9 for one and 9 to 8 for the other, and then lands twice
  // on 8. A checker that kept a single due move would refuse the second step.
  std::vector<std::string> lines = {
      R"({"t":0,"ev":"map","id":1})",
      R"({"t":0,"ev":"idle","cell":8,"map":1})",
      R"({"t":1,"ev":"roll","mode":"weighted","point":2})",
      R"({"t":2,"ev":"step","cell":9,"dir":1})",
      R"({"t":3,"ev":"step","cell":10,"dir":1})",
      R"({"t":3,"ev":"map","id":1})",
      R"({"t":4,"ev":"land","cell":10,"map":1,"kind":"GoBack","param":"-1"})",
      R"({"t":4.5,"ev":"land","cell":10,"map":1,"kind":"GoBack","param":"-1"})",
      R"({"t":7,"ev":"step","cell":9,"dir":-1})",
      R"({"t":7.5,"ev":"step","cell":8,"dir":-1})",
      R"({"t":8,"ev":"land","cell":8,"map":1,"kind":"TryAgain","param":""})",
      R"({"t":8.5,"ev":"land","cell":8,"map":1,"kind":"TryAgain","param":""})",
      R"({"t":9,"ev":"idle","cell":8,"map":1})",
  };
  ReplayReport report = Check(lines);
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  // Index 7 is the second go-back landing. Without it one step back is due, so the step from 9 to
  // 8 has nothing that asked for it.
  lines.erase(lines.begin() + 7);  // one go-back landing only, but two steps back
  EXPECT_NE(FaultText(Check(lines)).find("no roll or landing asked for"), std::string::npos);
}
