// Child indices of the background binding.
#include "HotFix/UI/UI_BgComp.h"

#include "UI/Base/UIBinding.h"

namespace HotFix::UI {

UI_BgComp::UI_BgComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_moon = UIBinding::Child<ui::Image>(com, 1);
  m_light = UIBinding::Child<ui::Image>(com, 2);
  m_title = UIBinding::Child<ui::Image>(com, 3);
  m_com = com;
}

}  // namespace HotFix::UI
