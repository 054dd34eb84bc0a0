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

// 1: held; 0: another tab holds it; -1: the browser can do neither. The lock was asked for as
// soon as the page ran (index.html, which says how a page without Web Locks asks).
// clang-format off
EM_JS(void, RequestLock, (), {
  var lock = window.rollgameTabLock;
  if (!lock) throw new Error("the page asked for no tab lock (window.rollgameTabLock, index.html)");
  lock.then(function(state) { _rollgame_tab_lock(state); });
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
         "this browser cannot keep two tabs of the game apart (it has neither Web Locks nor "
         "BroadcastChannel): open the game in a current browser");
}
