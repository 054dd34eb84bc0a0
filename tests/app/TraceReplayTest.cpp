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
    R"({"t":0,"ev":"idle","cell":18,"map":1,"coins":0,"dice":5,"laps":0})",
    R"({"t":1,"ev":"roll","point":3})",
    R"({"t":2,"ev":"step","from":18,"to":19,"dir":1})",
    R"({"t":3,"ev":"step","from":19,"to":0,"dir":1})",
    R"({"t":4,"ev":"step","from":0,"to":1,"dir":1})",
    R"({"t":4,"ev":"lap","laps":1})",
    R"({"t":5,"ev":"land","cell":1,"kind":2,"param":""})",
    R"({"t":6,"ev":"credit","item":7,"delta":5,"value":5})",
    R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":5,"dice":5,"laps":1})",
    R"({"t":7,"ev":"roll","point":2})",
    R"({"t":8,"ev":"step","from":1,"to":2,"dir":1})",
    R"({"t":9,"ev":"step","from":2,"to":3,"dir":1})",
    R"({"t":10,"ev":"land","cell":3,"kind":5,"param":"2"})",
    R"({"t":11,"ev":"step","from":3,"to":4,"dir":1})",
    R"({"t":12,"ev":"step","from":4,"to":5,"dir":1})",
    R"({"t":13,"ev":"land","cell":5,"kind":7,"param":"1"})",
    R"({"t":14,"ev":"idle","cell":5,"map":1,"coins":5,"dice":5,"laps":1})",
    R"({"t":15,"ev":"roll","point":3})",
    R"({"t":16,"ev":"step","from":5,"to":6,"dir":1})",
    R"({"t":17,"ev":"step","from":6,"to":7,"dir":1})",
    R"({"t":18,"ev":"step","from":7,"to":8,"dir":1})",
    R"({"t":19,"ev":"land","cell":8,"kind":6,"param":""})",
    R"({"t":20,"ev":"roll","point":2,"free":true})",
    R"({"t":21,"ev":"step","from":8,"to":9,"dir":1})",
    R"({"t":22,"ev":"step","from":9,"to":10,"dir":1})",
    R"({"t":23,"ev":"land","cell":10,"kind":4,"param":"-1"})",
    R"({"t":24,"ev":"step","from":10,"to":9,"dir":-1})",
    R"({"t":25,"ev":"land","cell":9,"kind":2,"param":""})",
    R"({"t":26,"ev":"idle","cell":9,"map":1,"coins":5,"dice":5,"laps":1})",
};

ReplayReport Check(const std::vector<std::string>& lines) {
  TempDir dir;
  std::ofstream(dir.Path() / "t.trace") << [&] {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }();
  return ReplayTrace(dir.Path() / "t.trace", engine::Resources::DefaultRoot());
}

}  // namespace

TEST(TraceReplay, ALegalRunPassesAndCountsItsLandings) {
  ReplayReport report = Check(kLegal);
  EXPECT_TRUE(report.faults.empty()) << FaultText(report);
  EXPECT_EQ(report.kindsLanded, (std::set<int>{2, 4, 5, 6, 7}));
  EXPECT_EQ(report.counts["step"], 13);
  EXPECT_TRUE(report.kindsInTables.count(8)) << "the bomb cell is on the shipped boards";
}

TEST(TraceReplay, EachBrokenTransitionIsFoundOnItsLine) {
  struct Case {
    std::size_t line;  // 1-based line of kLegal replaced
    std::string with;
    std::string fault;
  } cases[] = {
      {4, R"({"t":2,"ev":"step","from":18,"to":0,"dir":1})", "not one cell"},
      {4, R"({"t":2,"ev":"step","from":17,"to":18,"dir":1})", "the token is on cell 18"},
      {4, R"({"t":2,"ev":"step","from":18,"to":19,"dir":0})", "dir +1 or -1"},
      {3, R"({"t":1,"ev":"roll","point":4})", "3 steps where 4 were due"},
      {3, R"({"t":1,"ev":"roll","point":7})", "1 to 6"},
      {8, R"({"t":5,"ev":"land","cell":1,"kind":3,"param":""})", "is of kind 2"},
      {8, R"({"t":5,"ev":"land","cell":1,"kind":2,"param":"4"})", "has param"},
      {8, R"({"t":5,"ev":"land","cell":2,"kind":2,"param":""})", "the token is on cell 1"},
      {9, R"({"t":6,"ev":"credit","item":7,"delta":5,"value":6})", "gives 5"},
      {10, R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":4,"dice":5,"laps":1})", "coins 4"},
      {10, R"({"t":6,"ev":"idle","cell":1,"map":1,"coins":5,"dice":5,"laps":2})", "laps 2"},
      {7, R"({"t":4,"ev":"lap","laps":2})", "lap count 2"},
      {12, R"({"t":8,"ev":"lap","laps":2})", "without a forward step"},
      {12, R"({"t":8,"ev":"step","from":1,"to":0,"dir":-1})", "dir -1 where dir 1"},
      {19, R"({"t":15,"ev":"roll","point":3,"free":true})", "free roll without"},
      {28, R"({"t":24,"ev":"step","from":10,"to":11,"dir":1})", "dir 1 where dir -1"},
      {1, R"({"t":0,"ev":"map","id":99})", "not in the tables"},
      {2, R"({"t":5,"ev":"idle","cell":18,"map":1,"coins":0,"dice":5,"laps":0})", "t goes back"},
      {2, R"(not json)", "not an event"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = kLegal;
    lines[c.line - 1] = c.with;
    ReplayReport report = Check(lines);
    std::string text = FaultText(report);
    EXPECT_NE(text.find(c.fault), std::string::npos)
        << "line " << c.line << " -> " << c.with << "\nexpected a fault with \"" << c.fault
        << "\", got:\n"
        << text;
  }
}

TEST(TraceReplay, ASecondLapInOneMoveIsAFault) {
  std::vector<std::string> lines = kLegal;
  lines.insert(lines.begin() + 7, R"({"t":4,"ev":"lap","laps":2})");
  EXPECT_NE(FaultText(Check(lines)).find("a second lap in one move"), std::string::npos);
}
