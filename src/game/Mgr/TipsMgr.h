// Floating tips: a short text shown near the top of the screen above everything, gone by itself
// after 3 s. At most three show at once, stacked in the tips component's list; a tip asked for
// while three show is dropped (not queued).
//
// ShowTips(desc):
//   make the tips component from "ui://Common/TipsComp" the first time (the package must be
//   loaded already, as a dependency of a view's package)
//   put it on the UI root's top at (root width / 2, GameConst::TipsPosY), visible
//   if the list holds 3 items already: stop
//   take an item from the list's pool, set its text, and after 3 s return it to the pool; the
//   last one to leave takes the component off the root
//
// Failure: when the tips component cannot be made the error is logged and no tip shows. Main
// thread only; the timers fire on the main loop.
#pragma once

#include <memory>
#include <string>

#include "Mgr/CommonComp.h"
#include "Utils/Singleton.h"

namespace Mgr {

class TipsMgr : public Singleton<TipsMgr> {
 public:
  static constexpr int kMaxTips = 3;
  static constexpr double kTipSeconds = 3.0;

  void ShowTips(const std::string& desc);
  // The binding of the tips component, or null before the first tip.
  const Mgr::CommonComp::UI_TipsComp* TipsComp() const { return tipsComp.get(); }
  // Drops the tips component; the next tip makes it again (a fresh UI root in tests).
  void Clear() { tipsComp.reset(); }

 private:
  friend class Singleton<TipsMgr>;
  TipsMgr() = default;

  std::unique_ptr<Mgr::CommonComp::UI_TipsComp> tipsComp;
};

}  // namespace Mgr
