// The base of every screen and pop-up page: one UI window whose content is a component of a UI
// package, the view's open and close sequences, a pool of child components, and the pop-up
// animation.
//
// Life of a view: made (constructor -> CreateWindow -> InitElements) -> Close -> Open -> Close ...
// for the rest of the run; the view manager (Mgr::UIMgr) makes, opens and closes views, views
// only override the five operations below.
//
// Open:  status Open, RegisterEvent, show animation (pop-ups only) run once, window shown, OnShow.
// Close: status Close, UnRegisterEvent, hide callback attached once, OnHide, window hidden,
//        content taken off the UI root when it is a direct child of it.
//
// Failure: a package or component that cannot be had raises ui::PackageError from CreateWindow,
// so the view is never made. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Window.h"

enum class UIViewTypeEnum : std::int32_t { None = 0, Window = 1, Popup = 2 };
enum class UIViewOpenStatus : std::int32_t { Open = 0, Close = 1 };

// The parameters of an open, handed to OnShow.
using UIViewParams = std::vector<std::any>;

class BaseUIView {
 public:
  // The pop-up animation: from this scale to 1 with the back-out easing.
  static constexpr float kPopupStartScale = 0.8f;
  static constexpr double kPopupSeconds = 0.3;

  BaseUIView();
  virtual ~BaseUIView() = default;
  BaseUIView(const BaseUIView&) = delete;
  BaseUIView& operator=(const BaseUIView&) = delete;

  // The view this one was opened over (set by the manager); null for the first view.
  BaseUIView* LastUIView = nullptr;
  std::string m_PackageName;
  // For diagnostics: "<Package>_<Component>" once the window is made, then the view's dotted
  // class name each time the manager opens or closes it.
  std::string WindowName;
  std::shared_ptr<ui::Window> Wnd;
  std::shared_ptr<ui::Component> WndComp;
  UIViewParams para;
  UIViewTypeEnum UIViewType = UIViewTypeEnum::Window;
  ::UIViewOpenStatus UIViewOpenStatus = ::UIViewOpenStatus::Close;
  std::map<std::string, std::deque<std::shared_ptr<ui::Component>>> m_ChildPool;
  std::function<void()> _onShown;
  std::function<void()> _onHide;

  // Makes the window's content from a package component sized to the UI root, then runs
  // InitElements. isAsync has no effect: loading is always synchronous.
  void CreateWindow(const std::string& packageName, const std::string& compName, bool isAsync);
  // Loads "UIPackage/<packageName>" and then each package of its dependency list (one level).
  static void AddUIPackage(const std::string& packageName);

  void Open(const UIViewParams& parameters);
  void Close();

  // The child pool (components kept for reuse, by package item name).
  std::shared_ptr<ui::Component> CreateChild(const std::string& packageName,
                                             const std::string& rootName);
  std::shared_ptr<ui::Component> GetChild(const std::string& packageName,
                                          const std::string& rootName);
  void RemoveChild(const std::shared_ptr<ui::Component>& child);
  bool ContainChild(const std::shared_ptr<ui::Component>& child) const;

  // The window's show and hide animations.
  const std::function<void()>& DoShowAnimation() const { return Wnd->ShowAnimation(); }
  void SetDoShowAnimation(std::function<void()> animation) {
    Wnd->SetShowAnimation(std::move(animation));
  }
  const std::function<void()>& DoHideAnimation() const { return Wnd->HideAnimation(); }
  void SetDoHideAnimation(std::function<void()> animation) {
    Wnd->SetHideAnimation(std::move(animation));
  }

  // The pop-up animation: window centred on the UI root, pivot in its middle, scale 0.8 tweened
  // to 1 over 0.3 s with the back-out easing.
  void __DoShowAnimation();

  virtual void InitElements() {}
  virtual void RegisterEvent() {}
  virtual void UnRegisterEvent() {}
  virtual void OnShow(const UIViewParams& parameters) { (void)parameters; }
  virtual void OnHide() {}
};
