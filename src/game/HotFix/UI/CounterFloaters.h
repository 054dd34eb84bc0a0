// The short "+5" / "-10" that rises and fades beside a counter of the board when it changes:
// coins, dice, fragments and the four cards. A gain whose icons are still flying to the counter
// waits for the next icon to arrive (a credit comes before the last icon lands); a decrement, or
// a gain with nothing on the way, shows at once. Several changes of one counter follow each
// other a line apart, and changes made while one still waits to start are added into it.
//
// Pure presentation: it reads no rule, writes no trace event, keeps nothing pending and puts no
// event on the loop (no tween, no timer). The floaters are moved by a frame hook at the game
// time of each frame, and the loop is told that something moves, so a window keeps drawing
// frames; both are on the loop only while a floater is up, so the many frames of a board with
// none cost nothing here; the event-jumping clock of a headless run takes no frame more for them,
// so its presses, and the whole game, happen at the times they would without them. The floaters are
// the last children of the board screen while they rise, above the board and below the flying
// icons. A floater that has gone is kept and shown again for a later change (one that shows the
// same text first, else any, its text and colour set afresh), so a board builds only as many as
// are ever up at once. The home page owns one. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/TextField.h"
#include "ui/Widget.h"

namespace HotFix::UI {

class CounterFloaters {
 public:
  CounterFloaters() = default;
  ~CounterFloaters();
  CounterFloaters(const CounterFloaters&) = delete;
  CounterFloaters& operator=(const CounterFloaters&) = delete;

  static constexpr double kSeconds = 0.9;  // rising and fading
  static constexpr float kRise = 90;       // design units over kSeconds
  static constexpr float kLine = 50;       // one floater's height: the next follows this far
  static constexpr int kFontSize = 44;
  static constexpr ui::Color kGain{255, 226, 122, 255};  // the board's gold
  static constexpr ui::Color kLoss{255, 92, 80, 255};
  static constexpr int kKinds = 8;  // item kinds 1 to 7 (AllItemType)
  // A floater is a component of this name holding its text (the last child) over a dark
  // outline made of copies of it.
  static constexpr const char* kName = "CounterFloater";

  // The component the floaters are drawn in (the board screen).
  void Attach(const std::shared_ptr<ui::Component>& view) { view_ = view; }
  // The text field that shows the counter of an item kind; kinds outside 1 .. 7 are ignored.
  void Watch(int itemType, std::weak_ptr<ui::TextField> counter);
  // The counter of itemType changed by delta (0: nothing to show).
  void Changed(int itemType, int delta);
  // Icons of a flight set off toward the counter of itemType / one of them arrived.
  void Expect(int itemType, int icons);
  void Arrived(int itemType);

  // How many floaters are rising or waiting to (tests).
  int Live() const { return static_cast<int>(floaters_.size()); }
  // How many floaters have gone and wait to be shown again (tests).
  int Spare() const { return static_cast<int>(spare_.size()); }
  // Whether its frame hook is on the loop (tests).
  bool Hooked() const { return hook_ != 0; }

 private:
  struct Counter {
    std::weak_ptr<ui::TextField> text;
    int flying = 0;   // icons on their way to it
    int held = 0;     // a gain waiting for one of them
    double free = 0;  // game time from which a new floater does not cover the last one
    std::weak_ptr<ui::Component> waiting;  // a floater whose start is still ahead
    int waitingDelta = 0;
  };
  struct Floater {
    std::shared_ptr<ui::Component> widget;
    float x, y;    // where it starts, in the board screen's space
    double start;  // game time
  };
  void Show(Counter& counter, int delta);
  // A spare floater in this colour (one showing `text` if there is one), or a new one.
  std::shared_ptr<ui::Component> Take(ui::Color color, const std::string& text);
  // Moves every floater to where it is at game time `now`; those done go.
  void Update(double now);
  // Puts the frame hook and the moving source on the running loop (engine::Loop::Main()) / takes
  // them off the loop they were put on.
  void Hook();
  void Unhook();
  static bool Known(int itemType) { return itemType > 0 && itemType < kKinds; }

  std::weak_ptr<ui::Component> view_;
  std::array<Counter, kKinds> counters_;
  std::vector<Floater> floaters_;
  std::vector<std::shared_ptr<ui::Component>> spare_;
  std::uint64_t loopSerial_ = 0;
  std::uint64_t hook_ = 0, source_ = 0;
};

}  // namespace HotFix::UI
