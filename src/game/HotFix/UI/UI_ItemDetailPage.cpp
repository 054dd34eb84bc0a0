// Child indices of the item detail page.
#include "HotFix/UI/UI_ItemDetailPage.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the item detail page and its panel, reusing the card shape of the confirm page. The page
// constructor takes the dark background and builds the panel, which takes its texts and builds the
// card. Children are found by name through the tables, whose rows hold the index and expected
// kind.
const Row kDetailCompRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_itemName", 1, Kind::Text},
    {"m_cardItem", 2, Kind::Component, &HomePageComp::UI_ItemCardDetail::kTable},
    {"m_descText", 3, Kind::Text},
    {"m_closeText", 4, Kind::Text},
};

const Row kItemDetailPageRows[] = {
    {"m_blackBg", 0, Kind::Loader},
    {"m_detailComp", 1, Kind::Component, &HomePageComp::UI_detailComp::kTable},
};

}  // namespace

// Neither table passes the extra true, as neither the panel nor the page is bound as a button.
const UIBinding::Table HomePageComp::UI_detailComp::kTable =
    UIBinding::MakeTable("UI_detailComp", kDetailCompRows);
const UIBinding::Table HomePageComp::UI_ItemDetailPage::kTable =
    UIBinding::MakeTable("UI_ItemDetailPage", kItemDetailPageRows);

HomePageComp::UI_detailComp::UI_detailComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  m_itemName = UIBinding::Take<ui::TextField>(com, kTable, "m_itemName");
  // The card sits at index 2 here but at 1 on the confirm panel; its inner layout is the same, so
  // one binding serves both.
  m_cardItem = UIBinding::TakeNested<UI_ItemCardDetail>(com, kTable, "m_cardItem");
  m_descText = UIBinding::Take<ui::TextField>(com, kTable, "m_descText");
  m_closeText = UIBinding::Take<ui::TextField>(com, kTable, "m_closeText");
  m_com = com;
}

HomePageComp::UI_ItemDetailPage::UI_ItemDetailPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_blackBg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_blackBg");
  m_detailComp = UIBinding::TakeNested<UI_detailComp>(com, kTable, "m_detailComp");
  // Reached only for a real component, so it also tells whether the page was bound.
  m_com = com;
}

}  // namespace HotFix::UI
