// The sound mark in the board's top-right corner, beside the directions button: a small speaker
// with its sound waves while sound plays, crossed out by a red bar while muted. Pressing it does
// what the M key does (the sound manager's mute toggle, kept in the settings file), and either way
// the mark follows the sound manager's state. Main thread only.
#pragma once

#include <memory>

#include "ui/Component.h"
#include "ui/ImageLoader.h"

namespace HotFix::UI {

class SoundMark {
 public:
  static constexpr float kSize = 72;
  static constexpr float kMargin = 36;
  // The board's directions button holds the corner itself; the mark sits to its left.
  static constexpr float kRightGap = 170;

  SoundMark();
  ~SoundMark();
  SoundMark(const SoundMark&) = delete;
  SoundMark& operator=(const SoundMark&) = delete;

  // Puts the mark in parent's top-right corner, left of the directions button, and starts following
  // the sound manager.
  void Attach(ui::Component& parent);
  const std::shared_ptr<ui::Component>& Widget() const { return mark_; }
  // What the mark shows: true for the crossed-out speaker.
  bool ShowsMuted() const { return bar_->Visible(); }

 private:
  void Show(bool muted);

  std::shared_ptr<ui::Component> mark_ = std::make_shared<ui::Component>();
  std::shared_ptr<ui::Graph> back_ = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::Graph> body_ = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::Graph> cone_ = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::Graph> waves_ = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::Graph> bar_ = std::make_shared<ui::Graph>();
};

}  // namespace HotFix::UI
