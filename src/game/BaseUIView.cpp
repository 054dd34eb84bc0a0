// The open and close sequences of a view, its window and content, the child pool and the pop-up
// animation; the order of each sequence is written at the top of BaseUIView.h.
#include "BaseUIView.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

BaseUIView::BaseUIView() : Wnd(std::make_shared<ui::Window>()) {}

void BaseUIView::CreateWindow(const std::string& packageName, const std::string& compName,
                              bool isAsync) {
  (void)isAsync;
  m_PackageName = packageName;
  AddUIPackage(packageName);
  auto comp = std::dynamic_pointer_cast<ui::Component>(ui::Packages::Create(packageName, compName));
  ui::Root& root = ui::Root::Instance();
  comp->SetSize(root.Width(), root.Height());
  WndComp = comp;
  Wnd->SetContent(comp);
  WindowName = packageName + "_" + compName;
  Wnd->SetName(WindowName);
  comp->SetName(WindowName);
  // Runs last, so an override finds Wnd, WndComp and both names already set.
  InitElements();
}

void BaseUIView::AddUIPackage(const std::string& packageName) {
  const ui::PackageData& pkg = ui::Packages::Add(ui::kPackageResourceDir + packageName);
  for (const std::string& dep : pkg.dependencies) ui::Packages::Add(ui::kPackageResourceDir + dep);
}

void BaseUIView::Open(const UIViewParams& parameters) {
  // The leading :: is needed because the member of the same name hides the enum inside the class.
  UIViewOpenStatus = ::UIViewOpenStatus::Open;
  RegisterEvent();
  // Set anew on each open, so an animation given earlier through SetDoShowAnimation is replaced,
  // or cleared when the view is not a pop-up.
  if (UIViewType == UIViewTypeEnum::Popup)
    Wnd->SetShowAnimation([this] { __DoShowAnimation(); });
  else
    Wnd->SetShowAnimation(nullptr);
  // Called before Show, so a pop-up already has its start scale when the window is shown.
  if (const auto& show = Wnd->ShowAnimation()) show();
  Wnd->Show();
  OnShow(parameters);
}

void BaseUIView::Close() {
  UIViewOpenStatus = ::UIViewOpenStatus::Close;
  UnRegisterEvent();
  // Removing the old entry first keeps repeated closes from stacking callbacks and lets a changed
  // or emptied _onHide take effect.
  Wnd->RemoveHideListener(this, "_onHide");
  if (_onHide) Wnd->AddHideListener(this, "_onHide", _onHide);
  OnHide();
  Wnd->Hide();
  if (WndComp) ui::Root::Instance().RemoveChild(*WndComp);
}

std::shared_ptr<ui::Component> BaseUIView::GetChild(const std::string& packageName,
                                                    const std::string& rootName) {
  AddUIPackage(packageName);
  auto child =
      std::dynamic_pointer_cast<ui::Component>(ui::Packages::Create(packageName, rootName));
  // In the middle of the screen, as the view's component covers it.
  child->CenterIn(ui::Root::Instance());
  child->SetName(rootName);
  WndComp->AddChild(child);
  return child;
}

std::shared_ptr<ui::Component> BaseUIView::CreateChild(const std::string& packageName,
                                                       const std::string& rootName) {
  auto it = m_ChildPool.find(rootName);
  // The pool is keyed by rootName alone, so a hit ignores packageName. The child returned earliest
  // is reused first, without being centred or named again; an emptied queue stays in the map,
  // hence the empty test.
  if (it != m_ChildPool.end() && !it->second.empty()) {
    auto child = std::move(it->second.front());
    it->second.pop_front();
    WndComp->AddChild(child);
    return child;
  }
  return GetChild(packageName, rootName);
}

void BaseUIView::RemoveChild(const std::shared_ptr<ui::Component>& child) {
  if (!child) return;
  WndComp->RemoveChild(*child);
  // This key has to match the rootName that CreateChild looks up. The pool's shared pointer keeps
  // the component alive while it is off the view.
  m_ChildPool[child->PackageItemName()].push_back(child);
}

bool BaseUIView::ContainChild(const std::shared_ptr<ui::Component>& child) const {
  if (!child) return false;
  return m_ChildPool.count(child->PackageItemName()) != 0;
}

void BaseUIView::__DoShowAnimation() {
  Wnd->Center();
  // Each open starts again from the small scale, since the previous tween ended at 1.
  Wnd->SetScale(kPopupStartScale, kPopupStartScale);
  Wnd->SetPivot(0.5f, 0.5f);
  ui::TweenScale(Wnd, {1, 1}, kPopupSeconds)->SetEase(ui::Ease::BackOut);
}
