// The installed data folder beside the binary (see InstallLayout.h).
#include "engine/InstallLayout.h"

#include <system_error>

// The data folder relative to the binary's folder, from the install directories of the build
// (src/engine/CMakeLists.txt).
#ifndef ROLLGAME_INSTALLED_DATA_RELATIVE
#define ROLLGAME_INSTALLED_DATA_RELATIVE "../share/rollgame"
#endif

namespace engine::InstallLayout {

std::filesystem::path ExecutableFolder() {
#ifdef __EMSCRIPTEN__
  // A page is no file; asking the page's file system for /proc/self/exe only costs its failure.
  return {};
#else
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
#endif
}

std::filesystem::path DataFolderBeside(const std::filesystem::path& exeFolder) {
  if (exeFolder.empty()) return {};
  std::filesystem::path folder = (exeFolder / ROLLGAME_INSTALLED_DATA_RELATIVE).lexically_normal();
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

std::filesystem::path InstalledDataFolder() {
  return DataFolderBeside(ExecutableFolder());
}

}  // namespace engine::InstallLayout
