// What the bomb looks like through its countdown, and the token's trip home after the explosion:
// effects of our own over the board, drawn from the pictures fx_* of the "HomePage" package.
//
//   BombFuse   from the countdown's start: a fuse rising out of the pot on the bomb's cell and
//              burning down over the countdown, a spark at its burning end. Its owner is the
//              countdown, so the fuse goes when the countdown ends, however it ends.
//   ShowBurst  at the explosion: a fireball over the bomb's cell that grows and fades.
//   ShowPuff   a puff of dust at a spot of the board: where the token vanishes, where it appears.
//
// Each is a child of the board component, so it moves with the board's shake. The burst and the
// puffs end and go by themselves. None of them reads or changes anything of the game, and none
// writes a trace event: the countdown's timing is the countdown's own. A board without the cell
// or the widgets asked for shows no effect. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "HotFix/UI/UI_Map.h"
#include "ui/Component.h"
#include "ui/ImageLoader.h"
#include "ui/Tween.h"

namespace HotFix::UI {

class BombFuse {
 public:
  static constexpr const char* kName = "bombFuse";
  // The rope is strung from this many twists; the first is at the pot, the last at the tip.
  static constexpr int kBits = 16;

  // Lights the fuse of the bomb on board cell cellIndex, to burn out in `seconds`.
  BombFuse(const HomePageComp::UI_Map& board, int cellIndex, double seconds);
  // Takes the fuse off the board.
  ~BombFuse();
  BombFuse(const BombFuse&) = delete;
  BombFuse& operator=(const BombFuse&) = delete;

  // The share of the fuse not yet burnt: 1 when lit, 0 when burnt out (and with no board).
  float Left() const { return left_; }

 private:
  void Burn(float left);

  std::shared_ptr<ui::Component> fuse_;
  std::shared_ptr<ui::ImageLoader> spark_;
  std::vector<std::shared_ptr<ui::ImageLoader>> bits_;
  ui::TweenPtr burn_;
  double seconds_;
  float left_ = 0;
};

// The explosion's fireball over board cell cellIndex.
void ShowBurst(const HomePageComp::UI_Map& board, int cellIndex);
// A puff of dust centred on `at`, in the board's space.
void ShowPuff(const HomePageComp::UI_Map& board, ui::Vec2 at);

}  // namespace HotFix::UI
