// The engine's share of a session's state: the random source, the device in use and the folders
// the save store holds open. The loop, the resource root and the scene are session members of
// their own (Loop.h, Resources.h, Scene.h). A session makes one Context at its start; destroying
// it closes the held folders, and the next session's Context starts from nothing, as a new
// process does: Random, Device and HoldFolder (PersistentData.h) reach the current one. Main
// thread only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/SessionPart.h"

namespace engine {

struct HeldFolder {
  std::string path;
  int fd;
  dev_t device;
  ino_t inode;
};

class Context : public SessionPart<Context> {
 public:
  // The random source seeded with seed, or from the system's entropy (as a new process starts).
  explicit Context(std::optional<std::uint64_t> seed = std::nullopt);
  ~Context();

  std::mt19937_64 random;
  // Device::Current(): the installed device (a window's), else the recording headless twin.
  HeadlessDevice headlessDevice;
  Device* device = nullptr;
  std::vector<HeldFolder> heldFolders;  // oldest first
};

}  // namespace engine
