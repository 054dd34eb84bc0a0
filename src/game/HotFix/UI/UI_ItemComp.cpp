// Child indices of the item cards.
#include "HotFix/UI/UI_ItemComp.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the row of four item cards, down to the two buttons on each. The row's constructor builds
// four cards of one shape, each card builds its use button and detail button, and the buttons take
// their pictures and text. Each level reads its children by name through its own table, so the
// names in the rows and in the constructors must agree.
const Row kUseBtnRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_itemIcon", 1, Kind::Loader},
    {"m_count", 2, Kind::Text},
};

const Row kDetailBtnRows[] = {
    {"m_img", 0, Kind::Image},
};

// Child 0 is listed without a name because no member takes it; the two buttons follow at 1 and 2.
const Row kCardItemRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_useBtn", 1, Kind::Component, &HomePageComp::UI_CardItemUseBtn::kTable},
    {"m_detailBtn", 2, Kind::Component, &HomePageComp::UI_CardItemDetailBtn::kTable},
};

// All four cards share one table, so a change to the card's rows applies to each of them.
constexpr const UIBinding::Table* kCard = &HomePageComp::UI_CardItem::kTable;
// The index alone tells the cards apart, as their shape is the same; swapping two indices would
// bind a member to another card's widgets without any kind mismatch.
const Row kItemCompRows[] = {
    {"m_jumpOverCard", 0, Kind::Component, kCard},
    {"m_refreshCard", 1, Kind::Component, kCard},
    {"m_removeCard", 2, Kind::Component, kCard},
    {"m_addPointCard", 3, Kind::Component, kCard},
};

}  // namespace

// Both button tables pass true, matching the constructors that cast their own component to a
// button; the card and the row do not.
const UIBinding::Table HomePageComp::UI_CardItemUseBtn::kTable =
    UIBinding::MakeTable("UI_CardItemUseBtn", kUseBtnRows, true);
const UIBinding::Table HomePageComp::UI_CardItemDetailBtn::kTable =
    UIBinding::MakeTable("UI_CardItemDetailBtn", kDetailBtnRows, true);
const UIBinding::Table HomePageComp::UI_CardItem::kTable =
    UIBinding::MakeTable("UI_CardItem", kCardItemRows);
const UIBinding::Table HomePageComp::UI_ItemComp::kTable =
    UIBinding::MakeTable("UI_ItemComp", kItemCompRows);

HomePageComp::UI_CardItemUseBtn::UI_CardItemUseBtn(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  m_itemIcon = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_itemIcon");
  m_count = UIBinding::Take<ui::TextField>(com, kTable, "m_count");
  // The clickable part is the component itself, so it is cast here instead of being taken from a
  // row.
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

HomePageComp::UI_CardItemDetailBtn::UI_CardItemDetailBtn(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_img = UIBinding::Take<ui::Image>(com, kTable, "m_img");
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

HomePageComp::UI_CardItem::UI_CardItem(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_useBtn = UIBinding::TakeNested<UI_CardItemUseBtn>(com, kTable, "m_useBtn");
  m_detailBtn = UIBinding::TakeNested<UI_CardItemDetailBtn>(com, kTable, "m_detailBtn");
  // The card is a plain container: it keeps its component, while presses belong to the buttons
  // inside it.
  m_com = com;
}

HomePageComp::UI_ItemComp::UI_ItemComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_jumpOverCard = UIBinding::TakeNested<UI_CardItem>(com, kTable, "m_jumpOverCard");
  m_refreshCard = UIBinding::TakeNested<UI_CardItem>(com, kTable, "m_refreshCard");
  m_removeCard = UIBinding::TakeNested<UI_CardItem>(com, kTable, "m_removeCard");
  m_addPointCard = UIBinding::TakeNested<UI_CardItem>(com, kTable, "m_addPointCard");
  m_com = com;
}

}  // namespace HotFix::UI
