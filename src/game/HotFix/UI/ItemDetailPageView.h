// The item detail page: one item's name, picture, count and description over the home page,
// opened from a card's detail button with UIMgr::Open<ItemDetailPageView>(false, {itemId}) and
// closed by a tap on its dark background.
//
// Failure: a parameter list without an int first is a programming error (std::bad_any_cast or
// std::out_of_range from OnShow). An id with no item record (the cards only pass ids they found)
// shows empty texts and logs an error. Main thread only.
#pragma once

#include <memory>

#include "BaseUIView.h"
#include "HotFix/UI/PageTrace.h"
#include "HotFix/UI/UI_ItemDetailPage.h"

namespace HotFix::UI {

class ItemDetailPageView : public BaseUIView {
 public:
  ItemDetailPageView();
  void InitElements() override;
  void OnShow(const UIViewParams& parameters) override;
  void OnHide() override;

  // Fills the page from the item record and the player's count.
  void InitView();
  // Closes the page without reopening the page below.
  void OnCloseClick();

  std::unique_ptr<HomePageComp::UI_ItemDetailPage> m_UiComp;
  int itemId = 0;

 private:
  PageTrace trace_{"ItemDetailPage"};
};

}  // namespace HotFix::UI
