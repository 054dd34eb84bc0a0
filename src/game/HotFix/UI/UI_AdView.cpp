// Child indices of the desktop ad overlay's binding.
#include "HotFix/UI/UI_AdView.h"

#include "UI/Base/UIBinding.h"

namespace {
using UIBinding::Kind;
using UIBinding::Row;
// Describes the ad overlay's children as rows of name, index and kind, and fills the binding by
// looking those names up in the table made from them. The names passed in the constructor must
// therefore match the rows.
const Row kAdViewRows[] = {
    {"m_backdrop", 0, Kind::Loader},
    {"m_video", 1, Kind::Loader},
    {"m_title", 2, Kind::Text},
    {"m_countdown", 3, Kind::Text},
    {"m_closeBtn", 4, Kind::Component, &HotFix::UI::HomePageComp::UI_CLoseBtn::kTable},
    {"m_hint", 5, Kind::Text},
};
}  // namespace

const UIBinding::Table UI_AdView::kTable = UIBinding::MakeTable("UI_AdView", kAdViewRows);

UI_AdView::UI_AdView(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_backdrop = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_backdrop");
  m_video = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_video");
  m_title = UIBinding::Take<ui::TextField>(com, kTable, "m_title");
  m_countdown = UIBinding::Take<ui::TextField>(com, kTable, "m_countdown");
  // The close button is a nested binding with its own table, shared with the directions page.
  m_closeBtn =
      UIBinding::TakeNested<HotFix::UI::HomePageComp::UI_CLoseBtn>(com, kTable, "m_closeBtn");
  m_hint = UIBinding::Take<ui::TextField>(com, kTable, "m_hint");
  // Stays null when the widget is not a component.
  m_com = com;
}
