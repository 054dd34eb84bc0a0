// The data folder's lock (see DataFolderLock.h); the lock itself is engine::PersistentData's,
// which writes the folder through the locked descriptor.
#include "DataFolderLock.h"

#include "engine/PersistentData.h"

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder,
                                                     std::string& error) {
  error = engine::PersistentData::LockDataFolder(folder);
  if (!error.empty()) return nullptr;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock());
}

DataFolderLock::~DataFolderLock() {
  engine::PersistentData::UnlockDataFolder();
}
