// The board binding (UI_Map) and one cell (UI_PlatItem). The board's children are not in cell
// order: the table gives each cell's child index, and m_cellItemN is board cell N.
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

// One board cell: controller 0 its look (page 0 plain, 1 shows a step count, 2 start cell), the
// platform picture, the start cell's stand panel, the kind's icon and the step count text.
struct HomePageComp::UI_PlatItem {
  static constexpr int kPlainPage = 0;
  static constexpr int kStepsPage = 1;
  static constexpr int kStartPage = 2;
  static const UIBinding::Table kTable;

  UI_PlatItem() = default;
  explicit UI_PlatItem(const std::shared_ptr<ui::Widget>& go);
  ui::Controller* m_c_add = nullptr;
  std::shared_ptr<ui::ImageLoader> m_img_plat;
  std::shared_ptr<ui::ImageLoader> m_img_standPanel;
  std::shared_ptr<ui::ImageLoader> m_img_item;
  std::shared_ptr<ui::TextField> m_number;
  std::shared_ptr<ui::Component> m_com;
};

// The board: 20 cells, the token (child 20) and the outline controller (one page per map).
struct HomePageComp::UI_Map {
  static constexpr int kCells = 20;
  // Map ids 1 to 20 can be built, each on its own page of m_mapShape.
  static constexpr int kMapPages = 20;
  static const UIBinding::Table kTable;

  UI_Map() = default;
  explicit UI_Map(const std::shared_ptr<ui::Widget>& go);
  ui::Controller* m_mapShape = nullptr;
  UI_PlatItem m_cellItem10;
  UI_PlatItem m_cellItem11;
  UI_PlatItem m_cellItem9;
  UI_PlatItem m_cellItem12;
  UI_PlatItem m_cellItem8;
  UI_PlatItem m_cellItem7;
  UI_PlatItem m_cellItem6;
  UI_PlatItem m_cellItem5;
  UI_PlatItem m_cellItem13;
  UI_PlatItem m_cellItem14;
  UI_PlatItem m_cellItem15;
  UI_PlatItem m_cellItem16;
  UI_PlatItem m_cellItem17;
  UI_PlatItem m_cellItem18;
  UI_PlatItem m_cellItem19;
  UI_PlatItem m_cellItem4;
  UI_PlatItem m_cellItem3;
  UI_PlatItem m_cellItem2;
  UI_PlatItem m_cellItem1;
  UI_PlatItem m_cellItem0;
  std::shared_ptr<ui::ImageLoader> m_player;
  std::shared_ptr<ui::Component> m_com;

  // m_cellItem0 .. m_cellItem19 by board cell index (0 to 19).
  const UI_PlatItem& Cell(int cellIndex) const;
};

}  // namespace HotFix::UI
