// The login page, first screen of every run: the night-sky background and a bobbing button that
// enters the game. It signs in nowhere: the button opens the home page in its place (the home
// page's open closes this page, the last open window).
//
// InitElements: binds the page, starts the button's bob (up by half its height over 3 s, back
// again, without end, never stopped) and sets the button's click handler. Main thread only.
#pragma once

#include <memory>

#include "BaseUIView.h"
#include "HotFix/UI/UI_BgComp.h"
#include "ui/Button.h"

namespace HotFix::UI {

class LoginPageComp {
 public:
  void Init(const std::shared_ptr<ui::Widget>& go) { (void)go; }

  // Component "LoginPage": child 0 the background, child 1 the login button.
  struct UI_LoginPage {
    explicit UI_LoginPage(const std::shared_ptr<ui::Widget>& go);
    UI_BgComp m_bg;
    std::shared_ptr<ui::Button> m_loginBtn;
    std::shared_ptr<ui::Component> m_com;
  };
};

class LoginPageView : public BaseUIView {
 public:
  static constexpr double kBobSeconds = 3.0;

  LoginPageView();
  void InitElements() override;

  std::unique_ptr<LoginPageComp::UI_LoginPage> m_UiComp;

 private:
  void OnLogin();
};

}  // namespace HotFix::UI
