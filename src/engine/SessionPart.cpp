// The message of a missing session part (see SessionPart.h).
#include "engine/SessionPart.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void NoCurrentPart(const std::string& typeName) {
  std::fprintf(stderr, "engine: no %s exists (a session makes one at its start)\n",
               typeName.c_str());
  std::abort();
}

}  // namespace engine
