// Parsed design data that sessions run one after another in one process may share: the UI
// packages, the skeleton data and the design tables are the same for every player of a
// simulation, and parsing them again for each player cost about a quarter of a short player's
// time. Only what is never changed once made goes here (each kind says so where it opts in:
// Resources::Sharing, DataMgr::GetCfgTables); a player's state never does, so sharing keeps the
// sessions apart.
//
// An entry has a name and a fingerprint of what it was made from (the files' root, the texts
// served in their place): a look-up with another fingerprint misses, and keeping a new value
// under a name replaces the old one, so memory stays bounded however many configurations a run
// goes through. Made by whoever runs the sessions (the simulator's worker) and handed to each
// session (SessionOptions::sharedAssets). Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class SharedAssets {
 public:
  // The value kept under (type, name) when it was made from `fingerprint`; else null.
  std::shared_ptr<void> Find(const std::type_info& type, const std::string& name,
                             const std::string& fingerprint) const;
  void Keep(const std::type_info& type, std::string name, std::string fingerprint,
            std::shared_ptr<void> value);

  template <class T>
  std::shared_ptr<T> Find(const std::string& name, const std::string& fingerprint) const {
    return std::static_pointer_cast<T>(Find(typeid(T), name, fingerprint));
  }
  template <class T>
  void Keep(std::string name, std::string fingerprint, std::shared_ptr<T> value) {
    Keep(typeid(T), std::move(name), std::move(fingerprint),
         std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(value))));
  }

  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string fingerprint;
    std::shared_ptr<void> value;
  };
  std::map<std::pair<std::type_index, std::string>, Entry> entries_;
};

}  // namespace engine
