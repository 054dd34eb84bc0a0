// Child indices of the "Common" package's bindings.
#include "Mgr/CommonComp.h"

#include "UI/Base/UIBinding.h"

namespace Mgr {

CommonComp::UI_TipsComp::UI_TipsComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  // On this early return m_com stays null too, so it tells whether the binding took hold.
  if (!com) return;
  m_tipsList = UIBinding::Child<ui::List>(com, 0);
  m_com = com;
}

CommonComp::UI_CcTips2::UI_CcTips2(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_subtitle = UIBinding::Child<ui::TextField>(com, 2);
  m_title = UIBinding::Child<ui::RichTextField>(com, 3);
  // Set even when a child above was not found, so a non-null m_com does not vouch for m_title.
  m_com = com;
}

}  // namespace Mgr
