// Binding of the background component shared by the login page and the home page package: child
// 0 is its look (not bound), then the moon, the light and the title images. Members stay null
// when the widget is absent or a child is of another kind.
#pragma once

#include <memory>

#include "ui/Component.h"
#include "ui/ImageLoader.h"

namespace HotFix::UI {

struct UI_BgComp {
  UI_BgComp() = default;
  explicit UI_BgComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::Image> m_moon;
  std::shared_ptr<ui::Image> m_light;
  std::shared_ptr<ui::Image> m_title;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
