// The engine's share of a session (see Context.h).
#include "engine/Context.h"

#include "engine/PersistentData.h"

namespace engine {

Context::Context(std::optional<std::uint64_t> seed)
    : random(seed ? *seed : std::random_device{}()) {}

Context::~Context() {
  PersistentData::ReleaseFolders();
}

}  // namespace engine
