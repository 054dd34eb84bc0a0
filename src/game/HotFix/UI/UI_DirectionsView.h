// Bindings of the directions page (component "DirectionsView"), its panel and its close button.
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

struct HomePageComp::UI_CLoseBtn {
  static const UIBinding::Table kTable;
  UI_CLoseBtn() = default;
  explicit UI_CLoseBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::Image> m_closeIcon;
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_DirectionsComp {
  static const UIBinding::Table kTable;
  UI_DirectionsComp() = default;
  explicit UI_DirectionsComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::TextField> m_titleText;
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::TextField> m_descText;
  std::shared_ptr<ui::Button> m_checkBox;  // stops the page from opening by itself again
  UI_CLoseBtn m_closeBtn;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_DirectionsView {
  static constexpr const char* kComponent = "DirectionsView";
  static const UIBinding::Table kTable;
  UI_DirectionsView() = default;
  explicit UI_DirectionsView(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_blackBg;  // closes the page when clicked
  UI_DirectionsComp m_directionsComp;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
