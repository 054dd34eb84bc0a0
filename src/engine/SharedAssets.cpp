// The store of parsed design data shared between sessions (see SharedAssets.h).
#include "engine/SharedAssets.h"

namespace engine {

// Looks values up by type and name; a differing fingerprint is a miss that leaves the old entry
// until Keep overwrites it.
std::shared_ptr<void> SharedAssets::Find(const std::type_info& type, const std::string& name,
                                         const std::string& fingerprint) const {
  auto it = entries_.find({std::type_index(type), name});
  if (it == entries_.end() || it->second.fingerprint != fingerprint) return nullptr;
  return it->second.value;
}

void SharedAssets::Keep(const std::type_info& type, std::string name, std::string fingerprint,
                        std::shared_ptr<void> value) {
  // Replaces fingerprint and value together; holders of the old shared_ptr keep their value alive.
  entries_[{std::type_index(type), std::move(name)}] = {std::move(fingerprint), std::move(value)};
}

}  // namespace engine
