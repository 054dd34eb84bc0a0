// The view manager's list of views: the last open window, start-up and shutdown.
#include "Mgr/UIMgr.h"

namespace Mgr {

BaseUIView* UIMgr::GetLastActiveWindow(const std::type_info& t) const {
  if (!m_Active) return nullptr;
  // The list is in order of first opening, and reopening does not move a view: with windows A and
  // B opened in that order and A opened again, a search for a third class still gives B while B is
  // open.
  for (auto it = m_Active->rbegin(); it != m_Active->rend(); ++it) {
    BaseUIView* v = it->get();
    if (typeid(*v) != t && v->UIViewType == UIViewTypeEnum::Window &&
        v->UIViewOpenStatus == ::UIViewOpenStatus::Open)
      return v;
  }
  return nullptr;
}

std::vector<BaseUIView*> UIMgr::ActiveViews() const {
  std::vector<BaseUIView*> views;
  if (m_Active)
    for (const auto& v : *m_Active) views.push_back(v.get());
  return views;
}

void UIMgr::OnInit() {
  Singleton::OnInit();
  m_Active = std::make_unique<std::vector<std::shared_ptr<BaseUIView>>>();
}

void UIMgr::OnUnInit() {
  // The views are closed while the whole list is still alive, since LastUIView is a plain pointer
  // to another view that the list owns.
  if (m_Active)
    for (const auto& v : *m_Active) v->Close();
  m_Active.reset();
  Singleton::OnUnInit();
}

std::vector<std::shared_ptr<BaseUIView>>& UIMgr::ActiveList(const char* operation) {
  if (!m_Active)
    throw std::logic_error(std::string("Mgr.UIMgr: ") + operation +
                           " called while the view manager is not initialised");
  return *m_Active;
}

// Needs an initialised manager, as m_Active is not checked here; Open makes sure of it by calling
// ActiveList first.
bool UIMgr::Contains(const BaseUIView* view) const {
  for (const auto& v : *m_Active)
    if (v.get() == view) return true;
  return false;
}

}  // namespace Mgr
