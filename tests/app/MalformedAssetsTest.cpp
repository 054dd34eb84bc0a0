// Broken asset files through the real binary: `rollgame check` reports every broken table and
// package of one run, each naming its file and place, and `rollgame play` refuses a broken package
// or table with a message naming it -- neither aborts, overflows its stack, nor runs out of
// memory.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunRollgame.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// Puts text right after the first occurrence of anchor in the file.
void InsertAfter(const fs::path& p, const std::string& anchor, const std::string& text) {
  // A missing anchor fails the test but leaves only this helper, with the file unchanged. The
  // temporary stream below closes at the end of its statement, so the bytes are written before any
  // game process reads them.
  std::string s = Slurp(p);
  std::size_t at = s.find(anchor);
  ASSERT_NE(at, std::string::npos) << anchor << " not in " << p;
  s.insert(at + anchor.size(), text);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// A copy of the shipped assets to break.
class BrokenAssets {
 public:
  // Each object copies the assets into its own temporary folder, so breaking one neither touches
  // the shipped files nor carries over to the next case. The folder member is already constructed
  // when this body runs.
  BrokenAssets() {
    fs::copy(engine::Resources::DefaultRoot(), Root(), fs::copy_options::recursive);
  }
  fs::path Root() const { return dir_.Path() / "assets"; }
  fs::path Table(const std::string& name) const {
    return Root() / "CfgDataJson" / (name + ".json");
  }
  fs::path Package(const std::string& name) const {
    return Root() / "UIPackage" / (name + ".json");
  }
  // Adds a member to the top object of a package file (after its name).
  void AddToPackage(const std::string& name, const std::string& member) const {
    // The name member serves as anchor, so the spacing must match the file. With "\"n\": 1e999"
    // for Common the result reads "name": "Common", "n": 1e999.
    InsertAfter(Package(name), "\"name\": \"" + name + "\"", ", " + member);
  }
  RunResult Check() const { return RunRollgame({"check", "--assets", Root().string()}); }
  // Presses the login button, which builds the design tables for the board.
  RunResult Autoplay() const {
    // The data folder lies beside the assets in the same temporary folder, so the run starts
    // without stored progress and is removed with it.
    return RunRollgame({"play", "--headless", "--assets", Root().string(), "--data-dir",
                        (dir_.Path() / "data").string(), "--autoplay", "1"});
  }
  // No button is pressed here, so this run suits faults in packages; a broken design table needs
  // Autoplay.
  RunResult Play() const {
    return RunRollgame({"play", "--headless", "--assets", Root().string(), "--data-dir",
                        (dir_.Path() / "data").string(), "--run-for", "1"});
  }

 private:
  TempDir dir_;
};

// Nested(3) gives [[[]]], which is well-formed at any depth, so depth is the one thing the reader
// can object to.
std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// "components": {"C0": {children: [C1]}, "C1": ..., } -- each component holding the next.
std::string ComponentChain(int n) {
  // For n = 2 this gives "C0": {"children": [{"type": "component", "src": "C1"}]}, "C1": {}. The
  // last component is empty and no comma follows it; the caller adds one before the members
  // already there.
  std::string comps;
  for (int i = 0; i < n; ++i) {
    comps += (i ? ", " : "") + std::string("\"C") + std::to_string(i) + "\": {";
    if (i + 1 < n)
      comps += R"("children": [{"type": "component", "src": "C)" + std::to_string(i + 1) + "\"}]";
    comps += "}";
  }
  return comps;
}

// The page-count controller and the oversized list, inside the login page's first component.
const char* kHugePages = R"("controllers": [{"name": "huge", "pages": 2000000000}], )";

// Both the check test and the play test use these rows. The play test tells a package row by its
// first expected part, which must therefore start with "UIPackage/" and have a colon right after
// the package's name.
struct Row {
  std::string what;
  std::function<void(const BrokenAssets&)> breakIt;
  std::vector<std::string> expected;  // each in one line of the check's output
};

// Built once, on first use. Several rows splice text onto a number already in the file: "e999"
// after "Id": 1 makes 1e999, and in the last row "1e20" lands before the digit 2, which is why the
// message speaks of 1e+202.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"1e999 in a table",
       [](const BrokenAssets& a) { InsertAfter(a.Table("rollitem"), "\"Id\": 1", "e999"); },
       {"rollitem.json: resource CfgDataJson/rollitem is not valid JSON: line ",
        "number overflow parsing '1e999'"}},
      {"1e999 in a package",
       [](const BrokenAssets& a) { a.AddToPackage("Common", "\"n\": 1e999"); },
       {"UIPackage/Common: Common.json is not valid JSON: line ",
        "number overflow parsing '1e999'"}},
      {"100,000 nested arrays in a table",
       [](const BrokenAssets& a) { InsertAfter(a.Table("icon"), "[", Nested(100000) + ","); },
       {"icon.json: resource CfgDataJson/icon is not valid JSON: line 1, column ",
        "nest deeper than 64 levels"}},
      {"100,000 nested arrays in a package",
       [](const BrokenAssets& a) { a.AddToPackage("Common", "\"n\": " + Nested(100000)); },
       {"UIPackage/Common: Common.json is not valid JSON: line ", "nest deeper than 64 levels"}},
      {"60,000 nested components",
       [](const BrokenAssets& a) {
         // The 60003 entries are the 60000 of the chain and three that the package has itself. The
         // expected message is about their number, so the limit on entries answers before the
         // depth of the chain matters.
         InsertAfter(a.Package("LoginPage"), "\"components\": {", ComponentChain(60000) + ", ");
       },
       {"UIPackage/LoginPage: components: has 60003 entries; at most 1000 are allowed"}},
      {"two billion controller pages",
       [](const BrokenAssets& a) {
         // With the brace in the anchor this finds the component's object and not the package's
         // name member, which has the same word as its value.
         InsertAfter(a.Package("LoginPage"), "\"LoginPage\": {", kHugePages);
       },
       {"UIPackage/LoginPage: components.LoginPage.controllers[0]: 'pages' is 2000000000; it "
        "must be from 1 to 100"}},
      {"a hundred million list items",
       [](const BrokenAssets& a) {
         // The first "children" list may belong to any component of the package, so the expected
         // text is split in two and leaves the component's name open. Putting the item first in
         // the list makes it children[0].
         InsertAfter(a.Package("LoginPage"), "\"children\": [",
                     R"({"type": "list", "items": 100000000}, )");
       },
       {"UIPackage/LoginPage: components.",
        ".children[0]: 'items' is 100000000; it must be from 0 "
        "to 1000"}},
      {"1e20 for a size",
       [](const BrokenAssets& a) {
         // Unlike 1e999, 1e20 fits a double, so the file parses and it is the range check on the
         // member that has to refuse it.
         InsertAfter(a.Package("LoginPage"), "\"children\": [",
                     R"({"type": "graph", "width": 1e20}, )");
       },
       {"UIPackage/LoginPage: components.",
        ".children[0]: 'width' is 1e+20; it must be from "
        "-100000 to 100000"}},
      {"1e20 for an index",
       [](const BrokenAssets& a) { InsertAfter(a.Table("rollturn"), "\"MapId\": ", "1e20"); },
       {"rollturn.json, record 1 (Id 1), field MapId: value 1e+202 is outside the 32-bit range"}},
  };
  return rows;
}

}  // namespace

TEST(MalformedAssets, CheckNamesTheFileAndPlaceOfEachFault) {
  for (const Row& row : Rows()) {
    // A new copy for each row, so that the message looked for can come only from this row's fault.
    BrokenAssets assets;
    row.breakIt(assets);
    RunResult r = assets.Check();
    EXPECT_EQ(r.status, 1) << row.what << "\n" << r.out << r.err;
    for (const std::string& part : row.expected)
      EXPECT_NE(r.out.find(part), std::string::npos)
          << row.what << ": expected '" << part << "' in:\n"
          << r.out.substr(0, 2000);
  }
}

// Two tables and two packages are broken at once, by syntax as well as by content, so a check that
// stopped at its first failure, or after the tables, would miss an expected line.
TEST(MalformedAssets, CheckReportsEveryBrokenTableAndPackageInOneRun) {
  BrokenAssets assets;
  InsertAfter(assets.Table("rollitem"), "\"Id\": 1", "e999");
  // Turns "Id": 1 into "Id": "1", "x": 1. The id becomes a string while the old number moves to
  // another member, so the file stays valid JSON and the fault lies in the field's type.
  InsertAfter(assets.Table("rollcell"), "\"Id\": ", "\"1\", \"x\": ");
  assets.AddToPackage("Common", "\"n\": 1e999");
  InsertAfter(assets.Package("LoginPage"), "\"LoginPage\": {", kHugePages);
  RunResult r = assets.Check();
  EXPECT_EQ(r.status, 1) << r.err;
  for (const char* part :
       {"rollitem.json: resource CfgDataJson/rollitem is not valid JSON",
        "rollcell.json, record 1, field Id: expected a number, found a string",
        "UIPackage/Common: Common.json is not valid JSON", "UIPackage/LoginPage: components."})
    EXPECT_NE(r.out.find(part), std::string::npos) << "expected '" << part << "' in:\n" << r.out;
}

TEST(MalformedAssets, APackageFileThatIsAFolderIsNamed) {
  BrokenAssets assets;
  // The file has to go first: create_directory cannot make a folder where a file has the same
  // name.
  fs::remove(assets.Package("Common"));
  fs::create_directory(assets.Package("Common"));
  RunResult r = assets.Check();
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("UIPackage/Common: " + assets.Package("Common").string() + " is a folder"),
            std::string::npos)
      << r.out << r.err;
}

TEST(MalformedAssets, LapIdsOutOfOrderWarnButDoNotFailTheCheck) {
  BrokenAssets assets;
  std::string turns = Slurp(assets.Table("rollturn"));
  // Ids 2, 1, 3, ...: out of order, yet each id the lap position walks has its record.
  std::size_t first = turns.find("\"Id\": 1,"), second = turns.find("\"Id\": 2,");
  ASSERT_NE(first, std::string::npos) << turns.substr(0, 200);
  ASSERT_NE(second, std::string::npos) << turns.substr(0, 200);
  // Both texts are 8 characters long, so the first replacement leaves the other position valid.
  // The comma in them keeps "Id": 1 from matching an id such as 10.
  turns.replace(second, 8, "\"Id\": 1,");
  turns.replace(first, 8, "\"Id\": 2,");
  std::ofstream(assets.Table("rollturn"), std::ios::binary | std::ios::trunc) << turns;
  RunResult r = assets.Check();
  // A warning must leave the exit status at 0, and the design tables must still be reported as ok
  // below.
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("warning: rollturn.json, record 1 (Id 2), field Id: "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ok: design tables"), std::string::npos) << r.out;
}

TEST(MalformedAssets, PlayRefusesABrokenPackageNamingIt) {
  for (const Row& row : Rows()) {
    // Table rows are skipped, since Play does not press the button that builds the tables; the
    // next test covers them with Autoplay.
    bool aPackage = row.expected[0].rfind("UIPackage/", 0) == 0;
    if (!aPackage) continue;
    BrokenAssets assets;
    row.breakIt(assets);
    RunResult r = assets.Play();
    EXPECT_NE(r.status, 0) << row.what;
    // A status of -1 means the process did not exit normally. It differs from 0 too, so without
    // this line a crash would count as a refusal.
    EXPECT_NE(r.status, -1) << row.what << ": the game did not exit normally\n" << r.err;
    // Cuts "UIPackage/Common: Common.json is not..." down to "UIPackage/Common", as the wording
    // after the name may differ between play and check.
    std::string file = row.expected[0].substr(0, row.expected[0].find(':'));
    EXPECT_NE(r.err.find(file), std::string::npos)
        << row.what << ": expected '" << file << "' in:\n"
        << r.err.substr(0, 2000);
  }
}

// Here the full place is compared, so the numbers depend on the layout of the shipped tables. For
// the nested arrays, the table's own bracket is column 1 and level 1; inserted brackets fill
// levels 2 to 64 up to column 64, and the one at column 65 is the first too deep.
TEST(MalformedAssets, PlayNamesTheFileAndPlaceOfABrokenTable) {
  struct Case {
    std::string what;
    std::function<void(const BrokenAssets&)> breakIt;
    std::string expected;
  } cases[] = {
      {"1e999 in a table",
       [](const BrokenAssets& a) { InsertAfter(a.Table("rollitem"), "\"Id\": 1", "e999"); },
       "rollitem.json: resource CfgDataJson/rollitem is not valid JSON: line 2, column 10: number "
       "overflow parsing '1e999'"},
      {"100,000 nested arrays in a table",
       [](const BrokenAssets& a) { InsertAfter(a.Table("icon"), "[", Nested(100000) + ","); },
       "icon.json: resource CfgDataJson/icon is not valid JSON: line 1, column 65: arrays and "
       "objects nest deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    BrokenAssets assets;
    c.breakIt(assets);
    RunResult r = assets.Autoplay();
    EXPECT_NE(r.status, -1) << c.what << ": the game did not exit normally\n" << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos)
        << c.what << ": expected '" << c.expected << "' in:\n"
        << r.err.substr(0, 2000);
  }
}

TEST(MalformedAssets, AMapShortOfCellsIsNamedWithItsCountAndTheCellMissing) {
  // No cells, a single one, and one short of the 20 the board has.
  for (std::size_t count : {0u, 1u, 19u}) {
    SCOPED_TRACE(count);
    BrokenAssets assets;
    nlohmann::json maps = nlohmann::json::parse(Slurp(assets.Table("rollmap")));
    // The json class has no resize of its own, so the underlying vector is reached by reference.
    // FaceList is cut to the same length, which keeps the two lists in step and leaves the cell
    // count as the fault.
    maps[0]["Cells"].get_ref<nlohmann::json::array_t&>().resize(count);
    maps[0]["FaceList"].get_ref<nlohmann::json::array_t&>().resize(count);
    std::ofstream(assets.Table("rollmap"), std::ios::trunc) << maps.dump();
    RunResult r =
        RunRollgame({"play", "--headless", "--assets", assets.Root().string(), "--data-dir",
                     (assets.Root() / "../data").string(), "--autoplay", "30", "--seed", "1"});
    // The text stops before the cell's number, which this test leaves open.
    const std::string said =
        "map 1 has " + std::to_string(count) + " cells and the board 20: it has no cell ";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err.substr(0, 2000);
    // libstdc++ puts this name into the message of a vector's out-of-range exception; finding it
    // would mean that the raw exception text reached the player.
    EXPECT_EQ(r.err.find("_M_range_check"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(r.status, 1) << "the run failed, and its exit status says so";
    EXPECT_NE(r.err.find("rollgame: autoplay stopped: the "), std::string::npos)
        << r.err.substr(0, 2000);
  }
}

namespace {

// An SVG that declares side x side pixels and draws one rectangle over all of it.
std::string SquareSvg(int side) {
  // The file stays a few hundred bytes at any side; only rasterising it at the declared size would
  // be costly.
  const std::string n = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
         "\" viewBox=\"0 0 " + n + " " + n + "\"><rect width=\"" + n + "\" height=\"" + n +
         "\" fill=\"#3366aa\"/></svg>";
}

// The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// Rasterised at its declared size, 30000 x 30000 took 3.5 GB and 100000 x 100000 ran out of
// memory; neither is rasterised now.
TEST(MalformedAssets, CheckReportsAnSvgDeclaringMoreThanTheLimit) {
  for (int side : {30000, 100000}) {
    SCOPED_TRACE(side);
    BrokenAssets assets;
    const fs::path sky = assets.Root() / "UIPackage/LoginPage/sky.svg";
    // Overwrites a picture the login page already has, so the package itself needs no change to
    // refer to it.
    std::ofstream(sky, std::ios::trunc) << SquareSvg(side);
    RunResult r = assets.Check();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string n = std::to_string(side);
    EXPECT_NE(r.out.find("UIPackage/LoginPage: pictures.sky: cannot read " + sky.string() +
                         ": declares " + n + " x " + n + " pixels, past the limit of 8192 a side"),
              std::string::npos)
        << r.out;
  }
}

TEST(MalformedAssets, CheckPassesAnSvgAtTheLimit) {
  BrokenAssets assets;
  // Exactly 8192 has to pass: the limit is the largest side allowed, not the first one refused.
  std::ofstream(assets.Root() / "UIPackage/LoginPage/sky.svg", std::ios::trunc) << SquareSvg(8192);
  RunResult r = assets.Check();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(MalformedAssets, TheWindowDrawsNothingForAnSvgDeclaringMoreThanTheLimitAndSaysSoOnce) {
  BrokenAssets assets;
  const fs::path sky = assets.Root() / "UIPackage/LoginPage/sky.svg";
  std::ofstream(sky, std::ios::trunc) << SquareSvg(30000);
  // An empty cache folder of its own keeps anything left by earlier runs from affecting this one.
  const TempDir data, cache;
  RunResult r = RunRollgame({"play", "--assets", assets.Root().string(), "--data-dir", data.Str(),
                             "--renderer", "software", "--run-for", "1"},
                            {{"ROLLGAME_CACHE_DIR", cache.Str()}});
  // The window run differs from the check here: an unreadable picture is reported, yet the game
  // goes on and exits with 0.
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  const std::string said = "cannot read picture " + sky.string() +
                           ": declares 30000 x 30000 pixels, past the limit of 8192 a side";
  // One second of play draws many frames, so a message repeated with each drawing would show up as
  // a higher count.
  EXPECT_EQ(Occurrences(r.err, said), 1u) << r.err.substr(0, 2000);
}

// The dice animation's loader was the first member the board used, so the removed child was
// reported as "SkeletonAni::InitAnimation: no loader".
TEST(MalformedAssets, ARemovedMapChildOfTheHomePageIsNamedAsSuch) {
  BrokenAssets assets;
  nlohmann::json home = nlohmann::json::parse(Slurp(assets.Package("HomePage")));
  nlohmann::json& children = home["components"]["RollView"]["children"];
  // Ties the index to the child's name, so that a reordered package fails here and not with a
  // puzzling message further down.
  ASSERT_EQ(children[3]["name"], "map");
  // Later children move down by one, so position 3 now holds another child or none, and the
  // message must name that position and the member expected there.
  children.erase(3);
  std::ofstream(assets.Package("HomePage"), std::ios::trunc) << home.dump();
  // Autoplay is needed to get past the login page to the board.
  RunResult r = assets.Autoplay();
  EXPECT_EQ(r.status, 1) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("ui://HomePage/RollView: child 3 (m_map): "), std::string::npos)
      << r.err.substr(0, 2000);
  // The missing child has to be reported where it is looked up, not through a later failure in the
  // animation.
  EXPECT_EQ(r.err.find("SkeletonAni"), std::string::npos) << r.err.substr(0, 2000);
}
