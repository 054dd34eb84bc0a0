// Floating tips on the UI root, each on its own 3 s timer.
#include "Mgr/TipsMgr.h"

#include "HotFix/Enum/GameConst.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Timer.h"

namespace Mgr {

void TipsMgr::ShowTips(const std::string& desc) {
  if (!tipsComp) {
    try {
      // The pointer is set only once Create has returned, so after a failure it stays null and the
      // next tip tries again.
      tipsComp = std::make_unique<Mgr::CommonComp::UI_TipsComp>(
          ui::Packages::Create("Common", "TipsComp"));
    } catch (const ui::PackageError& e) {
      engine::Log::Error(std::string("Mgr.TipsMgr: no tip shown: ") + e.what());
      return;
    }
  }
  const auto& com = tipsComp->m_com;
  const auto& list = tipsComp->m_tipsList;
  if (!com || !list) {
    engine::Log::Error("Mgr.TipsMgr: ui://Common/TipsComp has no list at child 0");
    return;
  }
  ui::Root& root = ui::Root::Instance();
  root.AddChild(com);
  com->SetPosition(root.Width() / 2, static_cast<float>(HotFix::Enum::GameConst::TipsPosY));
  com->SetVisible(true);
  // With 2 items the test 2 > 2 fails and a third tip is added; with 3 it holds and the text is
  // dropped, though the component has been placed and shown again.
  if (list->NumItems() > kMaxTips - 1) return;

  std::shared_ptr<ui::Widget> item;
  try {
    item = list->AddItemFromPool();
  } catch (const ui::PackageError& e) {
    engine::Log::Error(std::string("Mgr.TipsMgr: no tip shown: ") + e.what());
    return;
  }
  Mgr::CommonComp::UI_CcTips2 tip(item);
  if (tip.m_title) tip.m_title->SetText(desc);
  if (engine::trace::On()) engine::trace::Emit("tip", {{"text", desc}});

  // The timer holds weak pointers only, so a pending tip does not keep its widgets alive; if the
  // list or the item has gone by then, the callback does nothing.
  std::weak_ptr<ui::Widget> weakItem = item;
  std::weak_ptr<ui::List> weakList = list;
  std::weak_ptr<ui::Component> weakCom = com;
  ui::Timers::CallLater(kTipSeconds, [weakItem, weakList, weakCom] {
    auto list = weakList.lock();
    auto item = weakItem.lock();
    if (!list || !item) return;
    list->RemoveChildToPool(*item);
    // Tips shown at 0, 1 and 2 s leave at 3, 4 and 5 s, so the component comes off the root at 5
    // s.
    if (list->NumItems() == 0) {
      if (auto com = weakCom.lock()) {
        com->SetVisible(false);
        com->RemoveFromParent();
      }
    }
  });
}

}  // namespace Mgr
