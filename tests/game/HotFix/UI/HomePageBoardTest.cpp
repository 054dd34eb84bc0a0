// The board build through the real package and tables: the outline page, the cell looks and
// texts, the 50 ms pace with or without cell sounds, the token's place, a missing map or cell
// kind, and the cell's tooltip.
#include <gtest/gtest.h>

#include "HotFix/UI/HomePageFixture.h"
#include "Mgr/DataMgr.h"
#include "Utils/UIUtils.h"

namespace {

using HotFix::UI::HomePageView;

class HomePageBoardTest : public HomePageFixture {
 protected:
  // The standing cell is written before the login, so the first build of the board already places
  // the token there.
  HomePageView& Open(int cell = 0) {
    Start();
    Player().PlayedGame = true;
    Player().CurStandCellIndex = cell;
    return LoginAndSettle();
  }
};

TEST_F(HomePageBoardTest, BuildingAMapSelectsItsPageAndKeepsTheTokensCell) {
  std::vector<Cell> third = QuietBoard();
  third[12] = Cell{kCoin};
  SetMap(3, third);
  HomePageView& home = Open(12);
  // Sounds from the opening are dropped, so the 20 counted later belong to this build.
  ClearSounds();
  // The token is placed by the end callback, which is why it stays hidden until the last cell is
  // done.
  home.InitMap(3, true, [&] { home.InitPlayerPos(); });
  EXPECT_FALSE(home.m_UiComp.m_map.m_player->Visible()) << "hidden while the board builds";
  // Pages count from 0 and maps from 1, so map 3 shows page 2.
  EXPECT_EQ(home.m_UiComp.m_map.m_mapShape->SelectedIndex(), 2);
  EXPECT_EQ(Player().MapId, 3);
  EXPECT_EQ(SavedPlayer().MapId, 3) << "stored at once";
  // At 50 ms a cell, 20 cells need about a second; after half of that roughly ten have been built.
  loop_.Advance(0.5);
  EXPECT_LT(Played("CellBuild"), 20) << "cells follow 50 ms apart";
  EXPECT_FALSE(home.IsIdle()) << "a build is pending";
  Settle();
  EXPECT_EQ(Played("CellBuild"), 20);
  EXPECT_EQ(Player().CurStandCellIndex, 12);
  const auto& cell = home.map->Cells[12].m_com;
  const auto& token = home.m_UiComp.m_map.m_player;
  EXPECT_TRUE(token->Visible());
  // The token is centred on the cell across, and down it sits half its own height below the cell's
  // top edge.
  EXPECT_FLOAT_EQ(token->X(), cell->X() + cell->Width() / 2);
  EXPECT_FLOAT_EQ(token->Y(), cell->Y() + token->Height() / 2);
  // Later children are drawn over earlier ones, so the last index is the top place.
  EXPECT_EQ(home.m_UiComp.m_map.m_com->GetChildIndex(*token),
            home.m_UiComp.m_map.m_com->NumChildren() - 1)
      << "the token draws above every cell";
}

TEST_F(HomePageBoardTest, TheFirstShowingBuildsWithoutCellSounds) {
  // The sounds are not cleared here, because the board is built during the login and that build is
  // the one being checked.
  Start();
  Player().PlayedGame = true;
  Login();
  Settle();
  EXPECT_EQ(Played("CellBuild"), 0);
  EXPECT_GT(Played("BgMusic"), 0) << "the board screen's music";
}

TEST_F(HomePageBoardTest, CellsShowTheirKindStepsAndStartLook) {
  std::vector<Cell> cells = QuietBoard();
  // Steps are held as text. Both step kinds use look 1, which shows the number; the start cell
  // uses look 2 and a coin cell look 0.
  cells[4] = Cell{kGoBack, 1, "-3"};
  cells[5] = Cell{kGoAhead, 1, "2"};
  cells[6] = Cell{kCoin};
  SetMap(1, cells);
  HomePageView& home = Open();
  const auto& start = home.map->Cells[0];
  EXPECT_EQ(start.m_c_add->SelectedIndex(), 2);
  EXPECT_EQ(start.m_img_item->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 30));
  EXPECT_EQ(start.m_img_standPanel->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 30))
      << "shown twice";
  EXPECT_EQ(home.map->Cells[4].m_c_add->SelectedIndex(), 1);
  EXPECT_EQ(home.map->Cells[4].m_number->Text(), "-3") << "as stored, sign included";
  EXPECT_EQ(home.map->Cells[5].m_number->Text(), "2");
  EXPECT_EQ(home.map->Cells[6].m_c_add->SelectedIndex(), 0);
  EXPECT_EQ(home.map->Cells[6].m_img_item->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 31));
  EXPECT_EQ(home.map->Cells[6].m_img_plat->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 40));
}

TEST_F(HomePageBoardTest, ClickingACellShowsItsDescriptionAndARebuiltCellTheNewOne) {
  // Cell 3 has a different kind in each map, so the text tells which map the tooltip was taken
  // from.
  std::vector<Cell> second = QuietBoard();
  second[3] = Cell{kBomb};
  SetMap(2, second);
  std::vector<Cell> first = QuietBoard();
  first[3] = Cell{kCoin};
  SetMap(1, first);
  HomePageView& home = Open();
  // The cell's widget is kept across the rebuild. The same object is tapped both times, so its
  // click must lead to the new description.
  std::shared_ptr<ui::Component> cell = home.map->Cells[3].m_com;
  ui::Root::Instance().Tap(*cell);
  const auto& tooltip = ui::Root::Instance().TooltipWindow();
  ASSERT_TRUE(tooltip);
  EXPECT_TRUE(tooltip->OnRoot());
  // Reads the tooltip's first text child at each call, so it follows a change of text; without one
  // it gives an empty string.
  auto text = [&] {
    for (const auto& c : tooltip->Children())
      if (auto t = std::dynamic_pointer_cast<ui::TextField>(c)) return t->Text();
    return std::string();
  };
  EXPECT_EQ(text(), "停在这里可获得5金币");
  // A build without an end callback is allowed.
  home.InitMap(2, false, nullptr);
  Settle();
  ui::Root::Instance().Tap(*cell);
  EXPECT_EQ(text(), "锅里有炸弹!扣除10金币,3秒内使用拆弹卡可以免于回到起点");
}

TEST_F(HomePageBoardTest, AMissingMapIsLoggedAndLeavesTheBoardEmpty) {
  HomePageView& home = Open();
  // The capture begins after the opening, so the message must come from the request for map 42.
  engine::LogCapture log;
  bool ended = false;
  // The map id is stored before the map is looked up, so 42 remains in the record. As the callback
  // is not called, nothing shows the token again.
  home.InitMap(42, true, [&] { ended = true; });
  Settle();
  EXPECT_TRUE(log.Contains("map id == null42"));
  EXPECT_FALSE(ended) << "end is not called";
  EXPECT_EQ(Player().MapId, 42);
  EXPECT_EQ(home.map->Cells[0].m_img_item->Url(), "") << "the board is cleared";
  EXPECT_FALSE(home.m_UiComp.m_map.m_player->Visible());
}

TEST_F(HomePageBoardTest, AMissingCellKindIsLoggedAndTheBuildGoesOn) {
  std::vector<Cell> cells = QuietBoard();
  cells[5] = Cell{77};
  SetMap(1, cells);
  // Has to stand before Open, because the board with the unknown kind 77 is built during the
  // login.
  engine::LogCapture log;
  HomePageView& home = Open();
  EXPECT_TRUE(log.Contains("Roll Cell Id is null == 77"));
  // The cell keeps an empty icon, and cell 6 after it shows that the build did not stop there.
  EXPECT_EQ(home.map->Cells[5].m_img_item->Url(), "");
  EXPECT_EQ(home.map->Cells[6].m_img_item->Url(),
            UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 38))
      << "the next cell";
  EXPECT_TRUE(home.m_UiComp.m_map.m_player->Visible()) << "the build ended and placed the token";
}

}  // namespace
