// The view manager: opens and closes views by class, makes each view the first time it is opened
// and keeps it for the rest of the run (until UnInit), and remembers for each view the page it
// was opened over, so closing a view can bring that page back.
//
// Open<T>(closePreView, para):
//   view = the T in the list, or a new T (window, bindings, InitElements)
//   view.WindowName = its dotted class name
//   if the list is not empty and view.LastUIView is unset: LastUIView = GetLastActiveWindow
//   if closePreView and LastUIView is set: close LastUIView
//   append the view if it is new; view.para = para; view.Open(para)
// Close<T>(openPreView):
//   view = the T in the list (nothing when none); WindowName = its class name; close it;
//   if openPreView, reopen its LastUIView with that view's last parameters; clear LastUIView
// OnUnInit closes every view once more, in the order they were first opened, then drops them.
//
// Failure: a view whose package or component cannot be had throws ui::PackageError from Open<T>
// and is not added. Open<T> before Init (or after UnInit) is a programming error and throws
// std::logic_error. Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "BaseUIView.h"
#include "Utils/Singleton.h"
#include "engine/TypeName.h"

namespace Mgr {

class UIMgr : public Singleton<UIMgr> {
 public:
  template <class T>
  T* Open(bool closePreView, const UIViewParams& para = {}) {
    auto& active = ActiveList("Open");
    std::shared_ptr<T> view = GetView<T>();
    view->WindowName = engine::DottedTypeName(typeid(*view));
    if (!active.empty() && !view->LastUIView) view->LastUIView = GetLastActiveWindow(typeid(*view));
    if (closePreView && view->LastUIView) view->LastUIView->Close();
    if (!Contains(view.get())) active.push_back(view);
    view->para = para;
    view->Open(para);
    return view.get();
  }

  template <class T>
  void Close(bool openPreView) {
    T* view = GetActive<T>();
    if (!view) return;
    view->WindowName = engine::DottedTypeName(typeid(*view));
    BaseUIView* previous = view->LastUIView;
    view->Close();
    if (previous && openPreView) previous->Open(previous->para);
    view->LastUIView = nullptr;
  }

  // The first view of the list that is a T, or null.
  template <class T>
  T* GetActive() const {
    if (!m_Active) return nullptr;
    for (const auto& v : *m_Active)
      if (auto* t = dynamic_cast<T*>(v.get())) return t;
    return nullptr;
  }

  // The T of the list, or a new T that is not in the list yet.
  template <class T>
  std::shared_ptr<T> GetView() const {
    if (m_Active)
      for (const auto& v : *m_Active)
        if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
    return std::make_shared<T>();
  }

  template <class T>
  T* GetActivePanel() const {
    T* view = GetActive<T>();
    return view && view->UIViewOpenStatus == ::UIViewOpenStatus::Open ? view : nullptr;
  }

  template <class T>
  bool CheckOpen() const {
    return GetActivePanel<T>() != nullptr;
  }

  // The last open full-screen window of the list that is not exactly of class t; pop-ups never.
  BaseUIView* GetLastActiveWindow(const std::type_info& t) const;

  // The views made so far, in the order each was first opened (empty when not initialised).
  std::vector<BaseUIView*> ActiveViews() const;
  // How many views have been made so far. A view, once made, stays in the list until UnInit, so
  // a caller that found a view once keeps it, and looks again for one it did not find only when
  // this count has grown.
  std::size_t ViewCount() const { return m_Active ? m_Active->size() : 0; }

 protected:
  void OnInit() override;
  void OnUnInit() override;

 private:
  friend class Singleton<UIMgr>;
  UIMgr() = default;

  std::vector<std::shared_ptr<BaseUIView>>& ActiveList(const char* operation);
  bool Contains(const BaseUIView* view) const;

  std::unique_ptr<std::vector<std::shared_ptr<BaseUIView>>> m_Active;
};

}  // namespace Mgr
