// Child and controller indices of the board and its cells.
#include "HotFix/UI/UI_Map.h"

#include <array>
#include <stdexcept>
#include <string>

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the board component and its cells to typed members. The row arrays pair a member name with
// an index and a widget kind, MakeTable turns them into the two kTable objects, and the
// constructors then fetch widgets by those same names, so a name has to be spelled alike in its
// row, its Take call and its member. UI_Map builds its cells as nested UI_PlatItem bindings, and
// Cell turns a board position into one of them. Controllers and children are numbered separately,
// which is why index 0 appears twice below.
const Row kPlatItemRows[] = {
    {"m_c_add", 0, Kind::Controller, nullptr, 3},
    {"m_img_plat", 0, Kind::Loader},
    {"m_img_standPanel", 1, Kind::Loader},
    {"m_img_item", 2, Kind::Loader},
    {"m_number", 3, Kind::Text},
};

// Taking the address is enough here: kTable is defined further down, and the rows keep a pointer
// to it rather than a copy.
constexpr const UIBinding::Table* kPlat = &HomePageComp::UI_PlatItem::kTable;

// The second column is the position among the component's children, not the cell number: child 0
// is cell 10, child 15 is cell 4 and child 19 is cell 0. Renumbering rows to look sorted would
// bind cells to the wrong widgets.
const Row kMapRows[] = {
    {"m_mapShape", 0, Kind::Controller, nullptr, HomePageComp::UI_Map::kMapPages},
    {"m_cellItem10", 0, Kind::Component, kPlat},
    {"m_cellItem11", 1, Kind::Component, kPlat},
    {"m_cellItem9", 2, Kind::Component, kPlat},
    {"m_cellItem12", 3, Kind::Component, kPlat},
    {"m_cellItem8", 4, Kind::Component, kPlat},
    {"m_cellItem7", 5, Kind::Component, kPlat},
    {"m_cellItem6", 6, Kind::Component, kPlat},
    {"m_cellItem5", 7, Kind::Component, kPlat},
    {"m_cellItem13", 8, Kind::Component, kPlat},
    {"m_cellItem14", 9, Kind::Component, kPlat},
    {"m_cellItem15", 10, Kind::Component, kPlat},
    {"m_cellItem16", 11, Kind::Component, kPlat},
    {"m_cellItem17", 12, Kind::Component, kPlat},
    {"m_cellItem18", 13, Kind::Component, kPlat},
    {"m_cellItem19", 14, Kind::Component, kPlat},
    {"m_cellItem4", 15, Kind::Component, kPlat},
    {"m_cellItem3", 16, Kind::Component, kPlat},
    {"m_cellItem2", 17, Kind::Component, kPlat},
    {"m_cellItem1", 18, Kind::Component, kPlat},
    {"m_cellItem0", 19, Kind::Component, kPlat},
    {"m_player", 20, Kind::Loader},
};

}  // namespace

const UIBinding::Table HomePageComp::UI_PlatItem::kTable =
    UIBinding::MakeTable("UI_PlatItem", kPlatItemRows);
const UIBinding::Table HomePageComp::UI_Map::kTable = UIBinding::MakeTable("UI_Map", kMapRows);

HomePageComp::UI_PlatItem::UI_PlatItem(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  // For a widget that is not a component the object stays as default-built, with null pointers
  // throughout.
  if (!com) return;
  m_c_add = UIBinding::TakeController(com, kTable, "m_c_add");
  m_img_plat = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_img_plat");
  m_img_standPanel = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_img_standPanel");
  m_img_item = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_img_item");
  m_number = UIBinding::Take<ui::TextField>(com, kTable, "m_number");
  // Set last, so a non-null m_com means the lines above have run.
  m_com = com;
}

HomePageComp::UI_Map::UI_Map(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_mapShape = UIBinding::TakeController(com, kTable, "m_mapShape");
  // Cells are taken in child order to match kMapRows. The order of these calls does not decide
  // which cell is which; the name does.
  m_cellItem10 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem10");
  m_cellItem11 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem11");
  m_cellItem9 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem9");
  m_cellItem12 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem12");
  m_cellItem8 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem8");
  m_cellItem7 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem7");
  m_cellItem6 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem6");
  m_cellItem5 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem5");
  m_cellItem13 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem13");
  m_cellItem14 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem14");
  m_cellItem15 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem15");
  m_cellItem16 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem16");
  m_cellItem17 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem17");
  m_cellItem18 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem18");
  m_cellItem19 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem19");
  m_cellItem4 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem4");
  m_cellItem3 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem3");
  m_cellItem2 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem2");
  m_cellItem1 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem1");
  m_cellItem0 = UIBinding::TakeNested<UI_PlatItem>(com, kTable, "m_cellItem0");
  m_player = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_player");
  m_com = com;
}

// Maps a cell number to its member through an array of pointers in numeric order, so Cell(4) gives
// m_cellItem4 although that is child 15. The array is built from this object on each call, so a
// copied UI_Map returns its own cells. The reference is valid only as long as this UI_Map lives.
const HomePageComp::UI_PlatItem& HomePageComp::UI_Map::Cell(int cellIndex) const {
  const std::array<const UI_PlatItem*, kCells> cells{
      &m_cellItem0,  &m_cellItem1,  &m_cellItem2,  &m_cellItem3,  &m_cellItem4,
      &m_cellItem5,  &m_cellItem6,  &m_cellItem7,  &m_cellItem8,  &m_cellItem9,
      &m_cellItem10, &m_cellItem11, &m_cellItem12, &m_cellItem13, &m_cellItem14,
      &m_cellItem15, &m_cellItem16, &m_cellItem17, &m_cellItem18, &m_cellItem19};
  // The check must come before the indexing, which has no bounds check of its own: -1 and 20
  // throw, 0 and 19 pass.
  if (cellIndex < 0 || cellIndex >= kCells)
    throw std::out_of_range("UI_Map: no board cell " + std::to_string(cellIndex));
  return *cells[cellIndex];
}

}  // namespace HotFix::UI
