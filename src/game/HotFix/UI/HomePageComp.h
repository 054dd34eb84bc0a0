// The bindings of the "HomePage" package: every binding class of the board screen and its pop-up
// pages is nested here. Each binding takes its widgets by child and controller index from its
// own table (UI/Base/BindingTable.h); the tables are the contract with the package, and
// `rollgame check` walks the package against them (CheckHomePagePackage).
//
// Where the classes are:
//   UI_RollView.h       UI_RollView (the whole board screen)
//   UI_Map.h            UI_Map, UI_PlatItem (the board and one cell)
//   UI_RollBtnComp.h    UI_RollBtnComp, UI_CommonBtn, UI_RollBtn (the bottom buttons)
//   UI_ItemComp.h       UI_ItemComp, UI_CardItem, UI_CardItemUseBtn, UI_CardItemDetailBtn
//   UI_ScoreComp.h      UI_ScoreComp, UI_CoinComp, UI_RewardComp, UI_TurnsComp, UI_StartPage
//   UI_ConfirmPage.h    UI_ConfirmPage, UI_ConfirmComp, UI_ItemCardDetail
//   UI_ItemDetailPage.h UI_ItemDetailPage, UI_detailComp
//   UI_DirectionsView.h UI_DirectionsView, UI_DirectionsComp, UI_CLoseBtn
//
// A binding made from an absent widget, or from one that is not a component, has every member
// empty; a child of another kind leaves that member empty. Nothing here reports an error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"

namespace HotFix::UI {

class HomePageComp {
 public:
  void Init(const std::shared_ptr<ui::Widget>& go) {
    m_Comp = std::dynamic_pointer_cast<ui::Component>(go);
  }
  void InitComp() {}

  std::shared_ptr<ui::Component> m_Comp;

  struct UI_RollView;
  struct UI_Map;
  struct UI_PlatItem;
  struct UI_RollBtnComp;
  struct UI_CommonBtn;
  struct UI_RollBtn;
  struct UI_ItemComp;
  struct UI_CardItem;
  struct UI_CardItemUseBtn;
  struct UI_CardItemDetailBtn;
  struct UI_ScoreComp;
  struct UI_CoinComp;
  struct UI_RewardComp;
  struct UI_TurnsComp;
  struct UI_StartPage;
  struct UI_ConfirmPage;
  struct UI_ConfirmComp;
  struct UI_ItemCardDetail;
  struct UI_ItemDetailPage;
  struct UI_detailComp;
  struct UI_DirectionsView;
  struct UI_DirectionsComp;
  struct UI_CLoseBtn;
};

// Problems of the "HomePage" package under assetsRoot against the binding tables, one line each
// naming the component, the child path and what is wrong; none for a package that does not load
// (ui::CheckPackages reports that). The components are made and walked on their own, without a UI
// root; the check forgets every loaded package before and after (it is for `rollgame check` and
// tests, not a running game).
std::vector<std::string> CheckHomePagePackage(const std::filesystem::path& assetsRoot);

}  // namespace HotFix::UI
