// The board's binding classes and their tables: members by fixed child index (never by name or
// place on screen), button-like bindings that are their own button, empty members for absent or
// mistyped widgets, and the package check that walks a package against the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "BaseUIView.h"
#include "HotFix/UI/HomePageComp.h"
#include "HotFix/UI/UI_ConfirmPage.h"
#include "HotFix/UI/UI_DirectionsView.h"
#include "HotFix/UI/UI_ItemDetailPage.h"
#include "HotFix/UI/UI_RollView.h"
#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "engine/Resources.h"
#include "ui/Package.h"
#include "ui/Root.h"

namespace {

namespace fs = std::filesystem;
using HotFix::UI::HomePageComp;

// Builds components from the shipped HomePage package and wraps them in the binding classes,
// without starting the game itself.
class HomePageBindingTest : public ::testing::Test {
 protected:
  // session_ is a member and so is set up before this body runs; the package is added with the
  // session already in place.
  HomePageBindingTest() { BaseUIView::AddUIPackage("HomePage"); }
  // Gives null when the package has no such component or its root is of another kind, and the
  // bindings accept null.
  static std::shared_ptr<ui::Component> Make(const char* component) {
    return std::dynamic_pointer_cast<ui::Component>(ui::Packages::Create("HomePage", component));
  }
  GameSession session_{TestOptions({.withGame = false})};
};

TEST_F(HomePageBindingTest, TheShippedPackageMatchesEveryBindingTable) {
  // The check returns one text per problem, so an empty list means that package and tables agree.
  EXPECT_EQ(HotFix::UI::CheckHomePagePackage(engine::Resources::DefaultRoot()),
            std::vector<std::string>{});
}

TEST_F(HomePageBindingTest, BoardCellsAreBoundByChildIndexNotByPlace) {
  auto view = Make("RollView");
  HomePageComp::UI_RollView bound(view);
  auto board = bound.m_map.m_com;
  ASSERT_TRUE(board);
  EXPECT_EQ(board, view->GetChildAt(3));
  // Cell numbers follow the path of the board, not the order of the children: cell 0 is child 19,
  // cell 5 is child 7 and cell 10 is child 0.
  EXPECT_EQ(bound.m_map.m_cellItem0.m_com, board->GetChildAt(19));
  EXPECT_EQ(bound.m_map.m_cellItem10.m_com, board->GetChildAt(0));
  EXPECT_EQ(bound.m_map.m_cellItem5.m_com, board->GetChildAt(7));
  EXPECT_EQ(bound.m_map.m_player, board->GetChildAt(20));
  for (int i = 0; i < HomePageComp::UI_Map::kCells; ++i)
    EXPECT_TRUE(bound.m_map.Cell(i).m_com) << "cell " << i;

  // A board whose child 19 sits at the top-left corner still binds it as cell 0.
  auto other = std::make_shared<ui::Component>();
  // Child 19 is put at (0, 0) and the others in a row at y 500, child 2 for example at (200, 500).
  // Binding by position would choose differently from binding by index.
  for (int i = 0; i < 21; ++i) {
    auto child = std::make_shared<ui::Component>();
    child->SetPosition(i == 19 ? 0 : 100.f * i, i == 19 ? 0 : 500);
    other->AddChild(child);
  }
  HomePageComp::UI_Map map(other);
  EXPECT_EQ(map.m_cellItem0.m_com, other->GetChildAt(19));
  // Child 20 exists here but is a plain component. A child of the wrong kind is treated like an
  // absent one and leaves its member null.
  EXPECT_EQ(map.m_player, nullptr) << "child 20 is not an image loader";
  EXPECT_EQ(map.m_mapShape, nullptr) << "no controller";
}

TEST_F(HomePageBindingTest, ButtonLikeBindingsAreTheirOwnButton) {
  HomePageComp::UI_RollView bound(Make("RollView"));
  const auto& composite = bound.m_rollBtnComp.m_btnComposite;
  ASSERT_TRUE(composite.m_btn);
  // m_btn is the bound child itself, not a button found among its children.
  EXPECT_EQ(composite.m_btn, bound.m_rollBtnComp.m_com->GetChildAt(0));
  const auto& coins = bound.m_score.m_coinIcon;
  ASSERT_TRUE(coins.m_btn);
  EXPECT_EQ(coins.m_btn, bound.m_score.m_com->GetChildAt(1));
  EXPECT_EQ(bound.m_itemComp.m_removeCard.m_useBtn.m_btn,
            bound.m_itemComp.m_removeCard.m_com->GetChildAt(1));
}

TEST_F(HomePageBindingTest, AnAbsentOrWrongWidgetLeavesEveryMemberEmpty) {
  // Null is passed down through the nested bindings, so code may read a member several levels deep
  // without first checking each level.
  HomePageComp::UI_RollView none(nullptr);
  EXPECT_FALSE(none.m_com);
  EXPECT_FALSE(none.m_map.m_com);
  EXPECT_FALSE(none.m_map.m_cellItem0.m_img_plat);
  EXPECT_FALSE(none.m_rollBtnComp.m_btnRoll.m_btn);
  EXPECT_FALSE(none.m_rewardRoot);
  // A graph has no children to bind, so it is handled like a null widget.
  HomePageComp::UI_CommonBtn notAComponent(std::make_shared<ui::Graph>());
  EXPECT_FALSE(notAComponent.m_btn);
  EXPECT_FALSE(notAComponent.m_itemIcon);
  HomePageComp::UI_ConfirmPage page(nullptr);
  EXPECT_FALSE(page.m_confirmComp.m_confirmBtn);
  HomePageComp::UI_DirectionsView directions(std::make_shared<ui::TextField>());
  EXPECT_FALSE(directions.m_directionsComp.m_closeBtn.m_btn);

  // A plain component (not a button) with children of other kinds.
  auto odd = std::make_shared<ui::Component>();
  // Four text fields: members that expect a text are filled, while child 2, expected to be an
  // image loader, stays empty. One mistyped child does not empty its neighbours.
  for (int i = 0; i < 4; ++i) odd->AddChild(std::make_shared<ui::TextField>());
  HomePageComp::UI_RewardComp reward(odd);
  EXPECT_EQ(reward.m_com, odd);
  EXPECT_TRUE(reward.m_turnText);
  EXPECT_FALSE(reward.m_rewardIcon) << "child 2 is a text, not an image loader";
  HomePageComp::UI_CoinComp coin(odd);
  EXPECT_FALSE(coin.m_btn) << "the component is not a button";
}

TEST_F(HomePageBindingTest, AMemberOutsideItsTableIsAProgrammingError) {
  const auto& table = HomePageComp::UI_RewardComp::kTable;
  // A wrong name or kind in the calling code throws, unlike a package that differs from the table,
  // which just leaves members empty.
  EXPECT_THROW(table.Of("m_nothing"), std::logic_error);
  auto com = std::make_shared<ui::Component>();
  // The component has no children, so a mere lookup would give an empty member; the throw comes
  // from comparing the requested kind with the table.
  EXPECT_THROW(UIBinding::Take<ui::Button>(com, table, "m_count"), std::logic_error)
      << "m_count is a text field in the table";
  EXPECT_THROW(UIBinding::TakeNested<HomePageComp::UI_CoinComp>(com, table, "m_count"),
               std::logic_error);
}

// A copy of the shipped packages with one change to HomePage.json.
class BrokenHomePage : public ::testing::Test {
 protected:
  // Works on a copy in a temporary folder, so the shipped package stays as it is whatever a test
  // changes.
  BrokenHomePage() {
    fs::copy(engine::Resources::DefaultRoot() / "UIPackage", dir_.Path() / "UIPackage",
             fs::copy_options::recursive);
    package_ = nlohmann::json::parse(std::ifstream(dir_.Path() / "UIPackage/HomePage.json"));
  }
  // Writes the changed package back, then checks the folder. The output stream is a temporary that
  // closes at the end of its statement, so the file is complete before it is read.
  std::vector<std::string> Check() {
    std::ofstream(dir_.Path() / "UIPackage/HomePage.json", std::ios::trunc) << package_.dump();
    return HotFix::UI::CheckHomePagePackage(dir_.Path());
  }
  // True when at least one problem contains the given part, so tests need not depend on the order
  // of the list.
  static bool Has(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  }
  TempDir dir_{"rollgame-binding"};
  nlohmann::json package_;
};

TEST_F(BrokenHomePage, ATokenOfAnotherKindIsNamedByItsMember) {
  // The board's child 20 becomes a text. Exactly one problem is expected, with the path from
  // RollView through m_map to m_player.
  package_["components"]["MapComp"]["children"][20] = {{"type", "text"}, {"text", "x"}};
  auto problems = Check();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(Has(problems,
                  "ui://HomePage/RollView: child 3 (m_map): child 20 (m_player): "
                  "expected an image loader, found a text field"))
      << problems[0];
}

TEST_F(BrokenHomePage, TooFewBoardPagesAndAMissingCellAreBothReported) {
  auto& map = package_["components"]["MapComp"];
  map["controllers"][0]["pages"] = 19;
  // The per-page values for page 19 are removed too, so that the package agrees with its own
  // smaller page count and differs just from the tables.
  for (auto& child : map["children"])
    if (child.contains("pages")) child["pages"]["mapShape"].erase(19);
  // Child 20 is the last one, so removing it shifts no other child into its place.
  map["children"].erase(20);
  auto problems = Check();
  // Both problems must be listed: the check goes on after the first one it finds.
  EXPECT_TRUE(Has(problems, "controller 0 (m_mapShape): has 19 pages, needs 20"));
  EXPECT_TRUE(Has(problems, "child 20 (m_player): missing"));
}

TEST_F(BrokenHomePage, AMissingPopUpComponentIsReported) {
  package_["components"].erase("DirectionsView");
  auto problems = Check();
  EXPECT_TRUE(Has(problems, "ui://HomePage/DirectionsView: missing"));
}

}  // namespace
