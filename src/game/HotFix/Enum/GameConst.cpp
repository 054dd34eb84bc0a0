// The login-service settings and their defaults.
#include "HotFix/Enum/GameConst.h"

#include <cstdlib>

namespace HotFix::Enum {
namespace {
// An unset variable and one set to empty text both give the fallback, so the environment can
// replace a default but not blank it.
std::string Setting(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}
}  // namespace

const std::string& GameConst::ClientId() {
  // Read once, on the first call: later changes to the environment have no effect in this process.
  static const std::string value = Setting("ROLLGAME_CLIENT_ID", "rg7k2m9x4q1w8e5t3a");
  return value;
}
const std::string& GameConst::ServerURL() {
  static const std::string value = Setting("ROLLGAME_SERVER_URL", "https://login.rollgame.invalid");
  return value;
}
const std::string& GameConst::ClientToken() {
  static const std::string value =
      Setting("ROLLGAME_CLIENT_TOKEN", "RgDemoToken0000000000000000000000000000A");
  return value;
}

}  // namespace HotFix::Enum
