// The shipped "HomePage" package against the widget contract of the game's bindings: every
// top-level component the views open holds, at each child index a binding reads, a widget of the
// kind the binding takes (unbound children must exist too), its controllers have the pages the
// game selects, and the board's outline pages put every cell where docs/board-outlines.md says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/ImageLoader.h"
#include "ui/Package.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

// Describes the widget tree the game's bindings expect as constant Shape tables and compares the
// components created from the package with them. Compare walks table and tree together and
// collects a line of text for each mismatch, so one run shows them together and the test fails
// only if the list is not empty. A second group of tests selects controller pages and reads the
// children's positions or visibility, taking the expected board cells from the outline document.
// The fixture adds the Common and HomePage packages before each test, since components can be
// created only from added packages.
enum class Kind { Any, Component, Button, Text, Loader, Image, Graph, Animation };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Any:
      return "any widget";
    case Kind::Component:
      return "component";
    case Kind::Button:
      return "button";
    case Kind::Text:
      return "text field";
    case Kind::Loader:
      return "image loader";
    case Kind::Image:
      return "image";
    case Kind::Graph:
      return "graph";
    case Kind::Animation:
      return "animation loader";
  }
  // Reached only by a value that is none of the enumerators; it also gives each path through the
  // function a result.
  return "?";
}

// A null widget fails every kind, Any included, so a missing child is caught by the same test as
// one of the wrong type. A button also passes as a Component, which Compare relies on when it
// casts a button shape's widget to Component first.
bool IsKind(const std::shared_ptr<Widget>& w, Kind k) {
  switch (k) {
    case Kind::Any:
      return w != nullptr;
    case Kind::Component:
      return As<Component>(w) != nullptr;
    case Kind::Button:
      return As<Button>(w) != nullptr;
    case Kind::Text:
      return As<TextField>(w) != nullptr;
    case Kind::Loader:
      return As<ImageLoader>(w) != nullptr;
    case Kind::Image:
      return As<Image>(w) != nullptr;
    case Kind::Graph:
      return As<Graph>(w) != nullptr;
    case Kind::Animation:
      return As<AnimationLoader>(w) != nullptr;
  }
  return false;
}

// One binding class: what it needs of the widget it is built from.
struct Shape;
// The kind is checked first, and the nested shape is followed only if it fits. The shape pointer
// refers to one of the constants below, which live as long as the program, so nothing has to free
// it.
struct Member {
  int index;
  Kind kind;
  const Shape* shape = nullptr;  // a nested binding class built from that child
};
// Each member carries its child index, so the order of the list does not matter to the check. The
// button flag adds a demand on the component itself, apart from the kind its parent's Member asks
// for.
struct Shape {
  const char* name;
  bool button;                       // the binding views the component itself as a button
  std::vector<Member> members;       // unbound children are listed as Kind::Any
  std::vector<int> controllerPages;  // page count of controller 0, 1, ...
};

// Shapes refer to each other by address, so an inner shape has to be declared before the outer one
// that uses it.
const Shape kCLoseBtn{"UI_CLoseBtn", true, {{0, Kind::Any}, {1, Kind::Image}}, {}};
const Shape kItemCardDetail{
    "UI_ItemCardDetail", true, {{0, Kind::Loader}, {1, Kind::Loader}, {2, Kind::Text}}, {}};
const Shape kCardItemDetailBtn{"UI_CardItemDetailBtn", true, {{0, Kind::Image}}, {}};
const Shape kCardItemUseBtn{
    "UI_CardItemUseBtn", true, {{0, Kind::Loader}, {1, Kind::Loader}, {2, Kind::Text}}, {}};
const Shape kCardItem{
    "UI_CardItem",
    false,
    {{0, Kind::Any}, {1, Kind::Button, &kCardItemUseBtn}, {2, Kind::Button, &kCardItemDetailBtn}},
    {}};
// The four slots share one shape, so a change to kCardItem applies to each of them.
const Shape kItemComp{"UI_ItemComp",
                      false,
                      {{0, Kind::Component, &kCardItem},
                       {1, Kind::Component, &kCardItem},
                       {2, Kind::Component, &kCardItem},
                       {3, Kind::Component, &kCardItem}},
                      {}};
const Shape kCommonBtn{"UI_CommonBtn",
                       true,
                       {{0, Kind::Loader}, {1, Kind::Loader}, {2, Kind::Any}, {3, Kind::Text}},
                       {}};
const Shape kRollBtnComp{"UI_RollBtnComp",
                         false,
                         {{0, Kind::Button, &kCommonBtn},
                          {1, Kind::Button, &kCommonBtn},
                          {2, Kind::Button, &kCommonBtn}},
                         {}};
const Shape kCoinComp{"UI_CoinComp", true, {{0, Kind::Loader}, {1, Kind::Text}}, {}};
const Shape kScoreComp{
    "UI_ScoreComp",
    false,
    {{0, Kind::Loader}, {1, Kind::Button, &kCoinComp}, {2, Kind::Button, &kCardItemDetailBtn}},
    {}};
const Shape kRewardComp{"UI_RewardComp",
                        false,
                        {{0, Kind::Any}, {1, Kind::Text}, {2, Kind::Loader}, {3, Kind::Text}},
                        {}};
const Shape kTurnsComp{"UI_TurnsComp", false, {{0, Kind::Any}, {1, Kind::Text}}, {}};
const Shape kStartPage{
    "UI_StartPage", false, {{0, Kind::Any}, {1, Kind::Loader}, {2, Kind::Text}}, {}};
// The 3 stands for the page count of controller 0; what its three pages show is checked by the
// cell controller test further down.
const Shape kPlatItem{"UI_PlatItem",
                      false,
                      {{0, Kind::Loader}, {1, Kind::Loader}, {2, Kind::Loader}, {3, Kind::Text}},
                      {3}};
// kCells is also the child index of the board's token, which follows the cells at 0 to 19. kMaps
// is both the page count of the board's controller and the highest map id.
constexpr int kCells = 20, kMaps = 20;
// Filled by a function called on the spot, because its 20 cell entries differ only in their index.
const Shape kMap = [] {
  Shape s{"UI_Map", false, {}, {kMaps}};
  for (int i = 0; i < kCells; ++i) s.members.push_back({i, Kind::Component, &kPlatItem});
  s.members.push_back({kCells, Kind::Loader});
  return s;
}();
// Where an entry has no shape, as for the button at index 4, the kind of the child is checked and
// nothing below it.
const Shape kRollView{"UI_RollView",
                      false,
                      {{0, Kind::Component},
                       {1, Kind::Component, &kRewardComp},
                       {2, Kind::Component, &kRewardComp},
                       {3, Kind::Component, &kMap},
                       {4, Kind::Button},
                       {5, Kind::Component, &kTurnsComp},
                       {6, Kind::Component, &kScoreComp},
                       {7, Kind::Graph},
                       {8, Kind::Component, &kRollBtnComp},
                       {9, Kind::Component, &kItemComp},
                       {10, Kind::Animation},
                       {11, Kind::Component, &kStartPage}},
                      {}};
const Shape kConfirmComp{"UI_ConfirmComp",
                         false,
                         {{0, Kind::Loader},
                          {1, Kind::Button, &kItemCardDetail},
                          {2, Kind::Text},
                          {3, Kind::Button},
                          {4, Kind::Button},
                          {5, Kind::Text}},
                         {}};
const Shape kConfirmPage{
    "UI_ConfirmPage", false, {{0, Kind::Any}, {1, Kind::Component, &kConfirmComp}}, {}};
const Shape kDetailComp{"UI_detailComp",
                        false,
                        {{0, Kind::Loader},
                         {1, Kind::Text},
                         {2, Kind::Button, &kItemCardDetail},
                         {3, Kind::Text},
                         {4, Kind::Text}},
                        {}};
const Shape kItemDetailPage{
    "UI_ItemDetailPage", false, {{0, Kind::Loader}, {1, Kind::Component, &kDetailComp}}, {}};
const Shape kDirectionsComp{"UI_DirectionsComp",
                            false,
                            {{0, Kind::Text},
                             {1, Kind::Loader},
                             {2, Kind::Text},
                             {3, Kind::Button},
                             {4, Kind::Button, &kCLoseBtn}},
                            {}};
const Shape kDirectionsView{
    "UI_DirectionsView", false, {{0, Kind::Loader}, {1, Kind::Component, &kDirectionsComp}}, {}};
// The desktop stand-in of the rewarded video ad.
const Shape kAdView{"AdView",
                    false,
                    {{0, Kind::Loader},
                     {1, Kind::Loader},
                     {2, Kind::Text},
                     {3, Kind::Text},
                     {4, Kind::Button, &kCLoseBtn},
                     {5, Kind::Text}},
                    {}};

// Every way `w` falls short of `shape`, one line each, naming the path of child indices.
void Compare(const std::shared_ptr<Widget>& w, const Shape& shape, const std::string& path,
             std::vector<std::string>& faults) {
  // Without a component there are no children or controllers to look at, so this one fault ends
  // the branch; a null widget ends up here too.
  auto com = As<Component>(w);
  if (!com) {
    faults.push_back(path + ": " + shape.name + " needs a component");
    return;
  }
  // Does not return: a component that is not a button can still have its children and controllers
  // compared.
  if (shape.button && !As<Button>(w))
    faults.push_back(path + ": " + shape.name + " needs a button");
  for (const Member& m : shape.members) {
    // The path grows by one index per level, so "RollView/3/20" is the token of the board inside
    // the roll view.
    std::string at = path + "/" + std::to_string(m.index);
    auto c = com->GetChildAt(m.index);
    if (!IsKind(c, m.kind)) {
      faults.push_back(at + ": " + shape.name + " needs a " + KindName(m.kind) + ", got " +
                       (c ? typeid(*c).name() : "no child"));
      // A wrong child counts as a single fault. Its own shape is skipped, which keeps one mistake
      // from producing a row of follow-up lines.
      continue;
    }
    if (m.shape) Compare(c, *m.shape, at, faults);
  }
  // Controllers beyond the listed ones are not looked at, but a listed one must have exactly the
  // given number of pages, neither fewer nor more.
  for (std::size_t i = 0; i < shape.controllerPages.size(); ++i) {
    Controller* ctrl = com->GetControllerAt(static_cast<int>(i));
    if (!ctrl)
      faults.push_back(path + ": " + shape.name + " needs controller " + std::to_string(i));
    else if (ctrl->PageCount() != shape.controllerPages[i])
      faults.push_back(path + ": controller " + std::to_string(i) + " has " +
                       std::to_string(ctrl->PageCount()) + " pages, expected " +
                       std::to_string(shape.controllerPages[i]));
  }
}

class HomePagePackage : public UiTest {
 protected:
  void SetUp() override {
    Packages::Add("UIPackage/Common");
    Packages::Add("UIPackage/HomePage");
  }
};

TEST_F(HomePagePackage, EveryComponentHoldsTheWidgetsItsBindingTakesByIndex) {
  const std::pair<const char*, const Shape*> components[] = {{"RollView", &kRollView},
                                                             {"ConfirmPage", &kConfirmPage},
                                                             {"ItemDetailPage", &kItemDetailPage},
                                                             {"DirectionsView", &kDirectionsView},
                                                             {"AdView", &kAdView}};
  for (const auto& [name, shape] : components) {
    std::vector<std::string> faults;
    // The component's name serves as the start of each fault's path.
    Compare(Packages::Create("HomePage", name), *shape, name, faults);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << name << " does not match " << shape->name << ":" << all;
  }
}

TEST_F(HomePagePackage, TheShapeCheckNoticesAMissingOrMistypedChild) {
  // The check itself: a cell without its step-count text, and a board whose token is a text.
  auto cell = As<Component>(Packages::Create("HomePage", "PlatItem"));
  ASSERT_TRUE(cell);
  // Child 3 is the last one the shape asks for, so removing it shifts no index that is still
  // checked and exactly one fault remains.
  cell->RemoveChild(*cell->GetChildAt(3));
  std::vector<std::string> faults;
  Compare(cell, kPlatItem, "PlatItem", faults);
  EXPECT_EQ(faults.size(), 1u);

  auto board = As<Component>(Packages::Create("HomePage", "MapComp"));
  ASSERT_TRUE(board);
  board->RemoveChild(*board->GetChildAt(kCells));
  // Added at the end, behind the 20 cells, the text field takes the token's index, so this fault
  // is a wrong kind and not a missing child.
  board->AddChild(std::make_shared<TextField>());
  faults.clear();
  Compare(board, kMap, "MapComp", faults);
  EXPECT_EQ(faults.size(), 1u);
}

// The outline table of docs/board-outlines.md: map id -> 20 cell corners.
std::map<int, std::vector<Vec2>> DocumentedOutlines() {
  std::ifstream in(std::filesystem::path(ROLLGAME_ASSETS_DIR) / ".." / "docs" /
                   "board-outlines.md");
  EXPECT_TRUE(in) << "cannot read docs/board-outlines.md";
  // The document lists map ids by shape name and cells under a heading with that name. Both are
  // collected by shape and joined only at the end, so it does not matter which comes first.
  std::map<std::string, std::vector<int>> mapsOf;
  std::map<std::string, std::vector<Vec2>> cellsOf;
  std::string line, shape;
  // A row such as "| 1, 5 | ring |" gives the id list "1, 5" and the shape "ring"; the shape name
  // has to be a single word.
  std::regex mapsRow(R"(^\| ([0-9, ]+) \| (\w+) \|$)");
  // A row such as "| 0 | 120 | 340 | 2 |" gives the corner (120, 340). The cell number is matched
  // but not used, so the rows of a shape must stand in cell order, starting with cell 0.
  std::regex cellRow(R"(^\| (\d+) \| (\d+) \| (\d+) \| \d \|$)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, mapsRow)) {
      // A named copy, because the regex iterator keeps iterators into the string and a pointer to
      // the regex; both must outlive the loop.
      std::string ids = m[1];
      std::regex num(R"(\d+)");
      for (auto it = std::sregex_iterator(ids.begin(), ids.end(), num);
           it != std::sregex_iterator(); ++it)
        mapsOf[m[2]].push_back(std::stoi(it->str()));
    } else if (line.rfind("## ", 0) == 0) {
      // The rest of the heading after "## " becomes the key for the cell rows below it and must
      // equal the name in the map row exactly.
      shape = line.substr(3);
    } else if (std::regex_match(line, m, cellRow)) {
      cellsOf[shape].push_back({std::stof(m[2]), std::stof(m[3])});
    }
  }
  std::map<int, std::vector<Vec2>> out;
  // A shape without cell rows gives its maps an empty outline here, which the size check in the
  // board test then reports.
  for (const auto& [s, ids] : mapsOf)
    for (int id : ids) out[id] = cellsOf[s];
  return out;
}

TEST_F(HomePagePackage, EachBoardPagePutsTheCellsOnTheOutlineOfItsMap) {
  // Child index -> cell number, the board binding's fixed table.
  const int cellOfChild[kCells] = {10, 11, 9,  12, 8,  7, 6, 5, 13, 14,
                                   15, 16, 17, 18, 19, 4, 3, 2, 1,  0};
  auto outlines = DocumentedOutlines();
  // Twenty entries do not yet prove that the ids are 1 to 20; a missing id shows up in the loop as
  // an empty outline.
  ASSERT_EQ(outlines.size(), static_cast<std::size_t>(kMaps));
  auto board = As<Component>(Packages::Create("HomePage", "MapComp"));
  ASSERT_TRUE(board);
  for (int mapId = 1; mapId <= kMaps; ++mapId) {
    // Map ids count from 1 and pages from 0. Selecting the page is what moves the cells, so
    // positions are read after it.
    board->GetControllerAt(0)->SetSelectedIndex(mapId - 1);
    ASSERT_EQ(outlines[mapId].size(), static_cast<std::size_t>(kCells)) << "map " << mapId;
    for (int child = 0; child < kCells; ++child) {
      // The outline is in cell order, the children are not: child 0 is compared with corner 10 and
      // child 19 with corner 0.
      Vec2 want = outlines[mapId][cellOfChild[child]];
      Vec2 got = board->GetChildAt(child)->Position();
      EXPECT_EQ(got, want) << "map " << mapId << " cell " << cellOfChild[child] << ": expected ("
                           << want.x << ", " << want.y << "), got (" << got.x << ", " << got.y
                           << ")";
    }
  }
}

TEST_F(HomePagePackage, TheCellControllerShowsTheStepCountOrTheStandPanelOnItsPages) {
  auto cell = As<Component>(Packages::Create("HomePage", "PlatItem"));
  ASSERT_TRUE(cell);
  struct Case {
    int page;
    bool standPanel, number;
  };
  // Page 0 hides both, page 1 shows only the number in child 3 and page 2 only the panel in child
  // 1.
  for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}}) {
    cell->GetControllerAt(0)->SetSelectedIndex(c.page);
    EXPECT_EQ(cell->GetChildAt(1)->Visible(), c.standPanel) << "page " << c.page;
    EXPECT_EQ(cell->GetChildAt(3)->Visible(), c.number) << "page " << c.page;
  }
}

TEST_F(HomePagePackage, TheDirectionsTickBoxShowsItsTickOnlyWhileTicked) {
  auto page = As<Component>(Packages::Create("HomePage", "DirectionsView"));
  ASSERT_TRUE(page);
  // The tick box is child 3 of the panel that is child 1 of the page, and the tick is the box's
  // own child 1.
  auto box = As<Button>(As<Component>(page->GetChildAt(1))->GetChildAt(3));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Mode(), ButtonMode::Check);
  auto tick = box->GetChildAt(1);
  ASSERT_TRUE(tick);
  // Ticks the box in code first, so that the single click afterwards has to untick it.
  box->SetSelected(true);
  EXPECT_TRUE(tick->Visible());
  box->PerformClick();
  EXPECT_FALSE(tick->Visible()) << "unticked by a click";
}

TEST_F(HomePagePackage, TheTokenPlacedAsTheGamePlacesItStandsCentredOnItsCell) {
  // The game puts the token at (cell x + cell width / 2, cell y + token height / 2) and turns it
  // with the sign of its horizontal scale; either way it must stand on the middle of the cell.
  auto board = As<Component>(Packages::Create("HomePage", "MapComp"));
  ASSERT_TRUE(board);
  auto token = As<ImageLoader>(board->GetChildAt(kCells));
  ASSERT_TRUE(token);
  // The picture has to be there before anything is measured, since the checks below work on the
  // rectangle it fills.
  token->SetUrl("ui://HomePage/token_stand");
  ASSERT_TRUE(token->Content());
  // With the pivot in the middle, changing the sign of the horizontal scale turns the token about
  // its own middle, so both facings must pass the same checks.
  token->SetPivot(0.5f, 0.5f);
  for (float facing : {1.0f, -1.0f}) {
    // By the board's child order these are cells 0, 5 and 10.
    for (int child : {19, 7, 0}) {
      const Widget& cell = *board->GetChildAt(child);
      token->SetScale(facing, 1);
      token->SetPosition(cell.X() + cell.Width() * 0.5f, cell.Y() + token->Height() * 0.5f);
      Rect pic = token->ContentRect();
      // Takes two opposite corners of the picture from the token's own coordinates into the
      // board's, where the cells are placed.
      Vec2 a = token->LocalXform().Apply({pic.x, pic.y});
      Vec2 b = token->LocalXform().Apply({pic.x + pic.w, pic.y + pic.h});
      // Mirroring swaps left and right, but the average of both corners is the middle either way.
      // Y grows downwards, so the larger one is the picture's lower edge.
      float middle = (a.x + b.x) / 2, feet = std::max(a.y, b.y);
      EXPECT_NEAR(middle, cell.X() + cell.Width() / 2, 0.5f)
          << "child " << child << " facing " << facing << ": the token is off the cell's middle";
      // Together with the next check this keeps the feet in the lower half of the cell, its bottom
      // edge included.
      EXPECT_GT(feet, cell.Y() + cell.Height() / 2) << "child " << child << ": feet too high";
      EXPECT_LE(feet, cell.Y() + cell.Height()) << "child " << child << ": feet below the cell";
    }
  }
}

}  // namespace
}  // namespace ui::test
