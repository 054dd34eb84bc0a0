// The item detail page: its bindings, the fill from the item table and its close.
#include "HotFix/UI/ItemDetailPageView.h"

#include <any>
#include <string>

#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"

namespace HotFix::UI {

// Presents one item record in a popup window. InitElements binds the widgets and the closing tap,
// then OnShow stores the item id that InitView reads. InitView takes the texts and icon from the
// item table and the count from HomePageMgr.
ItemDetailPageView::ItemDetailPageView() {
  CreateWindow("HomePage", HomePageComp::UI_ItemDetailPage::kComponent, false);
  UIViewType = UIViewTypeEnum::Popup;
}

void ItemDetailPageView::InitElements() {
  m_UiComp = std::make_unique<HomePageComp::UI_ItemDetailPage>(WndComp);
  if (m_UiComp->m_blackBg) m_UiComp->m_blackBg->SetClickHandler([this] { OnCloseClick(); });
}

void ItemDetailPageView::OnShow(const UIViewParams& parameters) {
  // any_cast does not convert, so the first parameter must hold exactly an int; an enum or a long
  // throws. This happens before the trace is opened, so a bad parameter records no opening.
  itemId = std::any_cast<int>(parameters.at(0));
  trace_.Opened();
  InitView();
}

void ItemDetailPageView::OnHide() {
  trace_.Closed();
}

void ItemDetailPageView::InitView() {
  const HomePageComp::UI_detailComp& detail = m_UiComp->m_detailComp;
  const Data::RollItemData* item =
      Mgr::DataMgr::Instance().CfgTables().RollItem.GetOrDefault(itemId);
  if (!item)
    engine::Log::Error("HotFix.UI.ItemDetailPageView: rollitem has no item " +
                       std::to_string(itemId));
  // Each bound field is written even without a record, so nothing from a previously shown item
  // remains.
  if (detail.m_descText) detail.m_descText->SetText(item ? item->Desc : "");
  if (detail.m_cardItem.m_itemIcon)
    detail.m_cardItem.m_itemIcon->SetUrl(
        item ? UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, item->Icon) : "");
  if (detail.m_itemName) detail.m_itemName->SetText(item ? item->Name : "");
  if (detail.m_cardItem.m_count)
    detail.m_cardItem.m_count->SetText(
        std::to_string(HomePageMgr::Instance().GetItemCount(itemId)));
}

void ItemDetailPageView::OnCloseClick() {
  Mgr::UIMgr::Instance().Close<ItemDetailPageView>(false);
}

}  // namespace HotFix::UI
