// Child indices of the confirm page.
#include "HotFix/UI/UI_ConfirmPage.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Maps the confirm page, its panel and the card on it to typed members. Each shape has rows naming
// its children with their index and kind, a table built from those rows, and a constructor that
// takes children through the table by name. Construction runs from the page down to the panel and
// then the card, and a nested row points at the table of the inner shape.
const Row kCardDetailRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_itemIcon", 1, Kind::Loader},
    {"m_count", 2, Kind::Text},
};

const Row kConfirmCompRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_cardItem", 1, Kind::Component, &HomePageComp::UI_ItemCardDetail::kTable},
    {"m_useText", 2, Kind::Text},
    {"m_confirmBtn", 3, Kind::Button},
    {"m_cancelBtn", 4, Kind::Button},
    {"m_timerText", 5, Kind::Text},
};

// The unnamed row accounts for child 0, which the binding does not take, so the panel keeps index
// 1.
const Row kConfirmPageRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_confirmComp", 1, Kind::Component, &HomePageComp::UI_ConfirmComp::kTable},
};

}  // namespace

// The true is passed for the card alone in this group, the one shape here whose constructor also
// casts its own component to a button.
const UIBinding::Table HomePageComp::UI_ItemCardDetail::kTable =
    UIBinding::MakeTable("UI_ItemCardDetail", kCardDetailRows, true);
const UIBinding::Table HomePageComp::UI_ConfirmComp::kTable =
    UIBinding::MakeTable("UI_ConfirmComp", kConfirmCompRows);
const UIBinding::Table HomePageComp::UI_ConfirmPage::kTable =
    UIBinding::MakeTable("UI_ConfirmPage", kConfirmPageRows);

HomePageComp::UI_ItemCardDetail::UI_ItemCardDetail(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  m_itemIcon = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_itemIcon");
  m_count = UIBinding::Take<ui::TextField>(com, kTable, "m_count");
  // No table row covers this, since the button is the bound component rather than a child.
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

HomePageComp::UI_ConfirmComp::UI_ConfirmComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  // The nested binding is built from child 1 and held by value, so the panel owns its own set of
  // card handles.
  m_cardItem = UIBinding::TakeNested<UI_ItemCardDetail>(com, kTable, "m_cardItem");
  m_useText = UIBinding::Take<ui::TextField>(com, kTable, "m_useText");
  m_confirmBtn = UIBinding::Take<ui::Button>(com, kTable, "m_confirmBtn");
  m_cancelBtn = UIBinding::Take<ui::Button>(com, kTable, "m_cancelBtn");
  m_timerText = UIBinding::Take<ui::TextField>(com, kTable, "m_timerText");
  m_com = com;
}

HomePageComp::UI_ConfirmPage::UI_ConfirmPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_confirmComp = UIBinding::TakeNested<UI_ConfirmComp>(com, kTable, "m_confirmComp");
  m_com = com;
}

}  // namespace HotFix::UI
