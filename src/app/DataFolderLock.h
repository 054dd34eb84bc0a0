// One game per data folder: `rollgame play` holds an exclusive lock on the player's data folder
// for the whole run, so that two games never write the same save files at once. The lock is an
// flock on the folder itself (no lock file to leave behind); the kernel drops it when the process
// ends, however it ends. Tools that only read (`rollgame save dump`) take no lock. While it is
// held the game writes the folder only through the descriptor it locked: a folder moved,
// replaced or reached by a retargeted link is never written (engine/PersistentData.h).
#pragma once

#include <memory>
#include <string>

class DataFolderLock {
 public:
  // Makes the folder if it is missing (durably) and takes its lock. Null with a reason for the
  // player when another process holds it or the folder cannot be made or opened.
  static std::unique_ptr<DataFolderLock> Take(const std::string& folder, std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  DataFolderLock() = default;
};
