// The Esc key: the open pop-ups, the one drawn on top, and its close action.
#include "Desktop/PopupEscape.h"

#include <functional>
#include <vector>

#include "Desktop/ShowAdsDesktop.h"
#include "HotFix/UI/ConfirmPageView.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/ItemDetailPageView.h"
#include "Mgr/UIMgr.h"
#include "ui/Root.h"

namespace {

// Finds the open pop-ups, picks the one whose window has the highest child index under the UI
// root, and runs its close action. Each entry pairs a window with the call that closes it. Both
// hold plain pointers to views they do not own, so entries are built afresh for each key press and
// must not be kept.
struct OpenPopup {
  const ui::Window* window;
  std::function<void()> close;
};

template <class View>
void AddView(std::vector<OpenPopup>& open) {
  if (View* view = Mgr::UIMgr::Instance().GetActivePanel<View>())
    open.push_back({view->Wnd.get(), [view] { view->OnCloseClick(); }});
}

void AddAd(std::vector<OpenPopup>& open) {
  ShowAdsDesktop* service = ShowAdsDesktop::Find();
  if (AdView* ad = service ? service->Playing() : nullptr)
    open.push_back({ad->Wnd().get(), [ad] { ad->Close(); }});
}

}  // namespace

bool CloseTopPopup() {
  std::vector<OpenPopup> open;
  AddView<HotFix::UI::ConfirmPageView>(open);
  AddView<HotFix::UI::ItemDetailPageView>(open);
  AddView<HotFix::UI::DirectionsViewPage>(open);
  AddAd(open);
  const ui::Root& root = ui::Root::Instance();
  // Starting from -1 lets a window at index 0 win: indices 3, 5 and 4 select the one at 5.
  const OpenPopup* top = nullptr;
  int topIndex = -1;
  for (const OpenPopup& popup : open) {
    int index = root.GetChildIndex(*popup.window);
    if (index > topIndex) {
      topIndex = index;
      top = &popup;
    }
  }
  if (!top) return false;
  top->close();
  return true;
}
