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

// 1: held; 0: another tab holds it; -1: the browser can do neither.
//
// Web Locks exist only on secure pages (https, http://localhost); a phone that opens the game
// from a computer on its network (http://192.168.x.y:8080/) has none. There the tabs ask each
// other on a BroadcastChannel: a new tab asks who holds the game and takes it when nobody answers
// within ANSWER_MS; the holder answers every question. Of two tabs asking at once the one with the
// smaller random id gives way, told by the other if it missed the other's question. A tab
// the browser has frozen cannot answer, which a Web Lock would still cover: the channel is the
// weaker stand-in, used only where the lock is missing.
// clang-format off
EM_JS(void, RequestLock, (), {
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("rollgame-data", {mode: "exclusive", ifAvailable: true}, function(lock) {
      if (!lock) {
        _rollgame_tab_lock(0);
        return undefined;
      }
      _rollgame_tab_lock(1);
      // Held until the tab goes: the promise never settles.
      return new Promise(function() {});
    }).catch(function(e) { console.error("rollgame: the tab lock failed: " + e); });
    return;
  }
  if (typeof BroadcastChannel !== "function" || !window.crypto || !crypto.getRandomValues) {
    _rollgame_tab_lock(-1);
    return;
  }
  var ANSWER_MS = 400;
  var words = crypto.getRandomValues(new Uint32Array(2));
  var me = words[0].toString(16).padStart(8, "0") + words[1].toString(16).padStart(8, "0");
  var channel = new BroadcastChannel("rollgame-data");
  var state = "asking";
  function giveWay() {
    state = "refused";
    channel.close();
    _rollgame_tab_lock(0);
  }
  channel.onmessage = function(event) {
    var m = event.data || {};
    if (m.kind === "ask" && typeof m.from === "string") {
      // The holder answers; of two tabs asking, the smaller id gives way and the other tells it
      // to, since it may have opened its channel after the first question was sent.
      if (state === "asking" && m.from < me) giveWay();
      else if (state !== "refused") channel.postMessage({kind: "held", to: m.from});
    }
    if (m.kind === "held" && m.to === me && state === "asking") giveWay();
  };
  channel.postMessage({kind: "ask", from: me});
  setTimeout(function() {
    if (state !== "asking") return;
    state = "held";
    // The channel lives as long as the tab: it answers the tabs that come later.
    window.rollgameTabChannel = channel;
    _rollgame_tab_lock(1);
  }, ANSWER_MS);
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
