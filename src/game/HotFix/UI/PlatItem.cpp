// Filling and clearing one board cell (see PlatItem.h).
#include "HotFix/UI/PlatItem.h"

#include <charconv>
#include <string>

#include "Data/TableDataError.h"
#include "HotFix/Enum/GameEnums.h"
#include "Mgr/DataMgr.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "ui/Root.h"

namespace HotFix::UI {

// Draws one board cell from its content entry and the cell kind that entry names, or empties it
// again. Init looks up the kind first, then sets the tap handler, the controller page, the item
// icon and last the platform icon. Taps show the kind's description as a tooltip.
PlatItem::PlatItem(const HomePageComp::UI_PlatItem& item) : platItem(item) {}

void PlatItem::Clear() {
  if (platItem.m_img_item) platItem.m_img_item->SetUrl("");
  if (platItem.m_img_plat) platItem.m_img_plat->SetUrl("");
  if (platItem.m_img_standPanel) platItem.m_img_standPanel->SetUrl("");
  if (platItem.m_number) platItem.m_number->SetText("");
  if (platItem.m_com) platItem.m_com->ClearClickListeners();
}

void PlatItem::Init(const Data::RollCellContent& cellContent) {
  rollCellData = Mgr::DataMgr::Instance().CfgTables().RollCell.GetShared(cellContent.RollCellId);
  // An unknown kind is only logged, so Map::Init goes on with the next cell, whereas the exception
  // for a bad platform icon ends the build.
  if (!rollCellData) {
    engine::Log::Error("Roll Cell Id is null == " + std::to_string(cellContent.RollCellId));
    return;
  }
  using UIBinding::Need;
  std::shared_ptr<const Data::RollCellData> cell = rollCellData;
  // The handler captures the shared record, not this: Map calls Init on a temporary PlatItem that
  // is gone long before a tap.
  Need(platItem.m_com, "UI_PlatItem.m_com").SetClickHandler([cell] { ShowDescription(*cell); });
  ui::Controller& look = Need(platItem.m_c_add, "UI_PlatItem.m_c_add");
  // Clear does not reset the controller, so the plain page is selected first; otherwise a reused
  // cell would keep the steps or start page of the previous map.
  look.SetSelectedIndex(HomePageComp::UI_PlatItem::kPlainPage);
  auto type = static_cast<Enum::CellType>(cell->CellType);
  if (type == Enum::CellType::GoBack || type == Enum::CellType::GoAhead) {
    Need(platItem.m_number, "UI_PlatItem.m_number").SetText(cellContent.Parameter2);
    look.SetSelectedIndex(HomePageComp::UI_PlatItem::kStepsPage);
  }
  if (type == Enum::CellType::Start) {
    look.SetSelectedIndex(HomePageComp::UI_PlatItem::kStartPage);
    Need(platItem.m_img_standPanel, "UI_PlatItem.m_img_standPanel")
        .SetUrl(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, cell->Icon));
  }
  Need(platItem.m_img_item, "UI_PlatItem.m_img_item")
      .SetUrl(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, cell->Icon));

  const std::string& text = cellContent.Parameter1;
  int platIcon = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), platIcon);
  // The whole text must be a number: "12" passes, while "12a" leaves a remainder and " 12" fails
  // because from_chars skips no spaces. The item icon and tap handler are already set when this
  // throws.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw Data::TableDataError("the platform icon '" + text + "' is not a decimal integer",
                               "Parameter1");
  Need(platItem.m_img_plat, "UI_PlatItem.m_img_plat")
      .SetUrl(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, platIcon));
}

// Does nothing until Init has found a cell kind.
void PlatItem::OnClickPlat() const {
  if (rollCellData) ShowDescription(*rollCellData);
}

void PlatItem::ShowDescription(const Data::RollCellData& cell) {
  ui::Root::Instance().ShowTooltips(cell.Desc);
}

}  // namespace HotFix::UI
