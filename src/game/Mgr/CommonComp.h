// Bindings of the package "Common": the floating tips' component and one tip of its list. Members
// are taken by child index and stay null when the widget is absent or of another kind.
#pragma once

#include <memory>

#include "ui/Component.h"
#include "ui/List.h"
#include "ui/TextField.h"

namespace Mgr {

class CommonComp {
 public:
  void Init(const std::shared_ptr<ui::Widget>& go) { (void)go; }

  // Component "TipsComp": child 0 is the list of tips.
  struct UI_TipsComp {
    explicit UI_TipsComp(const std::shared_ptr<ui::Widget>& go);
    std::shared_ptr<ui::List> m_tipsList;
    std::shared_ptr<ui::Component> m_com;
  };

  // One tip, the list's item: children 0 and 1 are its look; child 2 a text not used; child 3
  // the tip's text.
  struct UI_CcTips2 {
    explicit UI_CcTips2(const std::shared_ptr<ui::Widget>& go);
    std::shared_ptr<ui::TextField> m_subtitle;
    std::shared_ptr<ui::RichTextField> m_title;
    std::shared_ptr<ui::Component> m_com;
  };
};

}  // namespace Mgr
