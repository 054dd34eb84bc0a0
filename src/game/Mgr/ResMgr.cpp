// The resource access point and its template cache (see ResMgr.h).
#include "Mgr/ResMgr.h"

namespace Mgr {

void ResMgr::OnInit() {
  Singleton::OnInit();
  m_ResMgr.emplace();
}

void ResMgr::OnUnInit() {
  Clear();
  Singleton::OnUnInit();
}

engine::SceneObject* ResMgr::GetGo(const std::string& path) {
  std::shared_ptr<engine::ObjectTemplate> prefab;
  if (m_ResMgr)
    if (auto it = m_ResMgr->find(path); it != m_ResMgr->end()) prefab = it->second;
  if (!prefab) {
    prefab = Get<engine::ObjectTemplate>(path);
    // A failed load is not cached, so the next call for this path asks the resource layer again.
    if (!prefab) return nullptr;
    if (m_ResMgr) m_ResMgr->emplace(path, prefab);
  }
  return &prefab->Instantiate();
}

void ResMgr::Clear() {
  // The cache goes first: its shared pointers would otherwise keep the cached templates held, and
  // the unload below would pass them over.
  m_ResMgr.reset();
  if (engine::Resources* resources = engine::Resources::CurrentOrNull()) resources->UnloadUnused();
}

}  // namespace Mgr
