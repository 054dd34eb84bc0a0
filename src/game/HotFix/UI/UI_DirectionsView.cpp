// Child indices of the directions page.
#include "HotFix/UI/UI_DirectionsView.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the directions page, its panel and the close button shape that the ad overlay also uses.
// Rows give each child's name, index and kind; the tables wrap the rows, and the constructors
// fetch children by those names. A renamed row has to be renamed in its constructor too, because
// the link between them is a plain string.
const Row kCloseBtnRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_closeIcon", 1, Kind::Image},
};

const Row kDirectionsCompRows[] = {
    {"m_titleText", 0, Kind::Text},
    {"m_bg", 1, Kind::Loader},
    {"m_descText", 2, Kind::Text},
    {"m_checkBox", 3, Kind::Button},
    {"m_closeBtn", 4, Kind::Component, &HomePageComp::UI_CLoseBtn::kTable},
};

// Each nested row stores the address of the inner table, not its contents, so it can be written
// before that table is defined below.
const Row kDirectionsViewRows[] = {
    {"m_blackBg", 0, Kind::Loader},
    {"m_directionsComp", 1, Kind::Component, &HomePageComp::UI_DirectionsComp::kTable},
};

}  // namespace

// The close button is itself a button, and the true marks its table apart from the panel's and the
// page's.
const UIBinding::Table HomePageComp::UI_CLoseBtn::kTable =
    UIBinding::MakeTable("UI_CLoseBtn", kCloseBtnRows, true);
const UIBinding::Table HomePageComp::UI_DirectionsComp::kTable =
    UIBinding::MakeTable("UI_DirectionsComp", kDirectionsCompRows);
const UIBinding::Table HomePageComp::UI_DirectionsView::kTable =
    UIBinding::MakeTable("UI_DirectionsView", kDirectionsViewRows);

HomePageComp::UI_CLoseBtn::UI_CLoseBtn(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_closeIcon = UIBinding::Take<ui::Image>(com, kTable, "m_closeIcon");
  // Null if the component is not a button, even when the icon was bound.
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

HomePageComp::UI_DirectionsComp::UI_DirectionsComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_titleText = UIBinding::Take<ui::TextField>(com, kTable, "m_titleText");
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  m_descText = UIBinding::Take<ui::TextField>(com, kTable, "m_descText");
  m_checkBox = UIBinding::Take<ui::Button>(com, kTable, "m_checkBox");
  // Child 4 goes through the close button's own constructor, so its icon and button are reached as
  // m_closeBtn.m_closeIcon and m_closeBtn.m_btn.
  m_closeBtn = UIBinding::TakeNested<UI_CLoseBtn>(com, kTable, "m_closeBtn");
  m_com = com;
}

HomePageComp::UI_DirectionsView::UI_DirectionsView(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_blackBg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_blackBg");
  m_directionsComp = UIBinding::TakeNested<UI_DirectionsComp>(com, kTable, "m_directionsComp");
  m_com = com;
}

}  // namespace HotFix::UI
