// Choice of the player's data folder (see PersistentData.h).
#include "engine/PersistentData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine::PersistentData {
namespace {
std::string g_override;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Trim(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}
}  // namespace

std::string Resolve() {
  if (!g_override.empty()) return Trim(g_override);
  if (std::string env = Env("ROLLGAME_DATA_DIR"); !env.empty()) return Trim(env);
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return Trim(xdg) + "/rollgame";
  if (std::string home = Env("HOME"); !home.empty()) return Trim(home) + "/.local/share/rollgame";
  return ".";
}

std::string Path() {
  std::string dir = Resolve();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error("cannot make the data folder " + dir + ": " + ec.message());
  return dir;
}

void SetOverride(std::string dir) {
  g_override = std::move(dir);
}
void ClearOverride() {
  g_override.clear();
}

}  // namespace engine::PersistentData
