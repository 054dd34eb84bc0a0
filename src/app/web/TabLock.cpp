// The game's lock in the browser (see TabLock.h).
#include "TabLock.h"

#include <emscripten.h>

#include <utility>

namespace web::TabLock {
namespace {
std::function<void(bool, const std::string&)>& Waiting() {
  static std::function<void(bool, const std::string&)> done;
  return done;
}

// 1: held; 0: another tab holds it; -1: no Web Locks.
// clang-format off
EM_JS(void, RequestLock, (), {
  if (!navigator.locks || !navigator.locks.request) {
    _rollgame_tab_lock(-1);
    return;
  }
  navigator.locks.request("rollgame-data", {mode: "exclusive", ifAvailable: true}, function(lock) {
    if (!lock) {
      _rollgame_tab_lock(0);
      return undefined;
    }
    _rollgame_tab_lock(1);
    // Held until the tab goes: the promise never settles.
    return new Promise(function() {});
  }).catch(function(e) { console.error("rollgame: the tab lock failed: " + e); });
});
// clang-format on
}  // namespace

void Take(std::function<void(bool, const std::string&)> done) {
  Waiting() = std::move(done);
  RequestLock();
}

}  // namespace web::TabLock

extern "C" EMSCRIPTEN_KEEPALIVE void rollgame_tab_lock(int state) {
  auto done = std::move(web::TabLock::Waiting());
  if (!done) return;
  if (state == 1) done(true, {});
  if (state == 0)
    done(false,
         "the game is already open in another tab of this browser; close it there first (one "
         "game per browser)");
  if (state < 0)
    done(false,
         "this browser cannot keep two tabs of the game apart (no Web Locks): open the "
         "page over https or http://localhost in a current browser");
}
