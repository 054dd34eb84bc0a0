// The exchange code shown under the tip 复制成功: a small dark panel with the code in it, on top of
// the UI root for long enough to copy it by hand where no clipboard reaches the partner game. A
// new code replaces the one shown and starts its time again. The home page owns one; it goes
// with the page. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/Component.h"
#include "ui/ImageLoader.h"
#include "ui/TextField.h"
#include "ui/Timer.h"

namespace HotFix::UI {

class CodePanel {
 public:
  static constexpr double kSeconds = 20.0;

  CodePanel();
  ~CodePanel();
  CodePanel(const CodePanel&) = delete;
  CodePanel& operator=(const CodePanel&) = delete;

  void Show(const std::string& code);
  // The code shown, or empty when the panel is not up.
  std::string Shown() const;
  void Clear();

 private:
  std::shared_ptr<ui::Component> panel_ = std::make_shared<ui::Component>();
  std::shared_ptr<ui::Graph> back_ = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::TextField> text_ = std::make_shared<ui::TextField>();
  ui::Timers::Id timer_ = 0;
};

}  // namespace HotFix::UI
