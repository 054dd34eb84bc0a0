// Child indices of the bottom buttons.
#include "HotFix/UI/UI_RollBtnComp.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// UI_CommonBtn and UI_RollBtn share one shape.
const Row kButtonRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_itemIcon", 1, Kind::Loader},
    {nullptr, 2, Kind::Any},
    {"m_itemCount", 3, Kind::Text},
};

// The first and last buttons share the UI_CommonBtn table and differ only in child index; the
// middle one has its own type.
const Row kRollBtnCompRows[] = {
    {"m_btnComposite", 0, Kind::Component, &HomePageComp::UI_CommonBtn::kTable},
    {"m_btnRoll", 1, Kind::Component, &HomePageComp::UI_RollBtn::kTable},
    {"m_btnAd", 2, Kind::Component, &HomePageComp::UI_CommonBtn::kTable},
};

// Fills either button type, since both have the same member names and a kTable of their own.
// B::kTable picks the table that belongs to the type being built. Child 2 has no name in the rows
// and is not fetched.
template <class B>
void BindButton(B& b, const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  b.m_bg = UIBinding::Take<ui::ImageLoader>(com, B::kTable, "m_bg");
  b.m_itemIcon = UIBinding::Take<ui::ImageLoader>(com, B::kTable, "m_itemIcon");
  b.m_itemCount = UIBinding::Take<ui::TextField>(com, B::kTable, "m_itemCount");
  // The component itself is the button. The cast gives null if it is a plain component, while the
  // pictures and the text above stay bound, so m_btn needs its own null check.
  b.m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

}  // namespace

const UIBinding::Table HomePageComp::UI_CommonBtn::kTable =
    UIBinding::MakeTable("UI_CommonBtn", kButtonRows, true);
// Same rows as the table above, but filed under the other type's name.
const UIBinding::Table HomePageComp::UI_RollBtn::kTable =
    UIBinding::MakeTable("UI_RollBtn", kButtonRows, true);
const UIBinding::Table HomePageComp::UI_RollBtnComp::kTable =
    UIBinding::MakeTable("UI_RollBtnComp", kRollBtnCompRows);

HomePageComp::UI_CommonBtn::UI_CommonBtn(const std::shared_ptr<ui::Widget>& go) {
  BindButton(*this, go);
}

HomePageComp::UI_RollBtn::UI_RollBtn(const std::shared_ptr<ui::Widget>& go) {
  BindButton(*this, go);
}

HomePageComp::UI_RollBtnComp::UI_RollBtnComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  // Without a component the three buttons keep their default state, with null widgets inside.
  if (!com) return;
  m_btnComposite = UIBinding::TakeNested<UI_CommonBtn>(com, kTable, "m_btnComposite");
  m_btnRoll = UIBinding::TakeNested<UI_RollBtn>(com, kTable, "m_btnRoll");
  m_btnAd = UIBinding::TakeNested<UI_CommonBtn>(com, kTable, "m_btnAd");
  m_com = com;
}

}  // namespace HotFix::UI
