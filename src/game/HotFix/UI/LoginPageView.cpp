// The login page: bindings, the button's bob and the login action.
#include "HotFix/UI/LoginPageView.h"

#include "HotFix/UI/HomePageView.h"
#include "Mgr/UIMgr.h"
#include "UI/Base/UIBinding.h"
#include "engine/Log.h"
#include "ui/Tween.h"

namespace HotFix::UI {

// Binds the login window's children by position, sets the button moving and opens the home page on
// a tap. If the window is not a component, the binding stops early and the button stays null,
// which InitElements checks before using it.
LoginPageComp::UI_LoginPage::UI_LoginPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UI_BgComp(com->GetChildAt(0));
  m_loginBtn = UIBinding::Child<ui::Button>(com, 1);
  m_com = com;
}

LoginPageView::LoginPageView() {
  CreateWindow("LoginPage", "LoginPage", false);
}

void LoginPageView::InitElements() {
  m_UiComp = std::make_unique<LoginPageComp::UI_LoginPage>(WndComp);
  const auto& button = m_UiComp->m_loginBtn;
  if (!button) {
    engine::Log::Error(
        "HotFix.UI.LoginPageView: ui://LoginPage/LoginPage has no button at child 1");
    return;
  }
  // The end point is taken from the button's current Y: at Y 600 with height 80 it moves between
  // 600 and 560.
  ui::TweenMoveY(button, button->Y() - button->Height() / 2, kBobSeconds)->SetRepeat(-1, true);
  button->SetClickHandler([this] { OnLogin(); });
}

void LoginPageView::OnLogin() {
  Mgr::UIMgr::Instance().Open<HomePageView>(true, {});
}

}  // namespace HotFix::UI
