// The game's access point to packed resources: typed loads by path, and copies of scene
// templates (kept in a cache while the manager is initialised).
//
// Get<T> works before Init (start-up loads the click sound through it) and does not cache by
// itself; the resource layer below keeps what was loaded until Clear asks it to drop what nobody
// holds. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Utils/Singleton.h"
#include "engine/ObjectTemplate.h"
#include "engine/Resources.h"

namespace Mgr {

class ResMgr : public Singleton<ResMgr> {
 public:
  // The resource at path as T, or null when there is none (or it is not a T).
  template <class T>
  std::shared_ptr<T> Get(const std::string& path) {
    engine::Resources* resources = engine::Resources::CurrentOrNull();
    return resources ? resources->Load<T>(path) : nullptr;
  }
  // A fresh copy of the scene template at path in the current scene, or null.
  engine::SceneObject* GetGo(const std::string& path);
  // Empties the template cache, then unloads every resource nobody holds.
  void Clear();
  std::size_t CachedTemplates() const { return m_ResMgr ? m_ResMgr->size() : 0; }

 protected:
  void OnInit() override;
  void OnUnInit() override;

 private:
  std::optional<std::map<std::string, std::shared_ptr<engine::ObjectTemplate>>> m_ResMgr;
};

}  // namespace Mgr
