// The data folder on IndexedDB (see BrowserStorage.h).
#include "BrowserStorage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "DataSaveMgr.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"

namespace web::BrowserStorage {
namespace {

struct State {
  std::string folder;
  Loaded loaded;
  bool flushed = false;  // a flush since the last copy began
  bool copying = false;
  bool refusedBefore = false;  // the player has been told; later refusals are logged only
  bool unavailable = false;    // the browser refused its storage at the start: nothing is copied
  std::vector<std::function<void()>> idle;
};

State& S() {
  static State state;
  return state;
}

void OnFlush(const std::string&) {
  S().flushed = true;
}

void RunIdleCallbacks() {
  if (Busy()) return;
  std::vector<std::function<void()>> waiting = std::move(S().idle);
  S().idle.clear();
  for (auto& done : waiting) done();
}

// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
  var path = UTF8ToString(folder);
  var report = function(error) {
    var reason = error ? String(error.message || error.name || error) : "";
    var bytes = lengthBytesUTF8(reason) + 1;
    var text = _malloc(bytes);
    stringToUTF8(reason, text, bytes);
    _rollgame_storage_loaded(error ? 0 : 1, text);
    _free(text);
  };
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, report);
  } catch (e) {
    report(e);
  }
});

EM_JS(void, CopyOut, (), {
  FS.syncfs(false, function(error) {
    var reason = error ? String(error.message || error.name || error) : "";
    var bytes = lengthBytesUTF8(reason) + 1;
    var text = _malloc(bytes);
    stringToUTF8(reason, text, bytes);
    _rollgame_storage_copied(error ? 0 : 1, text);
    _free(text);
  });
});
// clang-format on

}  // namespace

void Load(const std::string& folder, Loaded done) {
  S().folder = folder;
  S().loaded = std::move(done);
  engine::PersistentData::SetFlushHandler(&OnFlush);
  MountAndLoad(folder.c_str());
}

void CopyOutIfFlushed() {
  if (S().unavailable) S().flushed = false;
  if (!S().flushed || S().copying) return;
  S().flushed = false;
  S().copying = true;
  CopyOut();
}

bool Busy() {
  return S().flushed || S().copying;
}

void WhenIdle(std::function<void()> done) {
  S().idle.push_back(std::move(done));
  if (!S().copying) CopyOutIfFlushed();
  RunIdleCallbacks();
}

}  // namespace web::BrowserStorage

extern "C" {

EMSCRIPTEN_KEEPALIVE void rollgame_storage_loaded(int ok, const char* reason) {
  using namespace web::BrowserStorage;
  Loaded done = std::move(S().loaded);
  S().unavailable = ok == 0;
  if (done) done(ok != 0, reason);
}

EMSCRIPTEN_KEEPALIVE void rollgame_storage_copied(int ok, const char* reason) {
  using namespace web::BrowserStorage;
  S().copying = false;
  if (!ok) {
    const std::string message =
        "the browser did not keep the saved files of " + S().folder + " in its storage: " + reason;
    if (S().refusedBefore) {
      engine::Log::Error(message);
    } else {
      S().refusedBefore = true;
      DataSaveMgr::Instance().StorageFailed(message);
    }
  }
  // Flushes made while this copy ran are copied now; the waiting callbacks run once all is out.
  CopyOutIfFlushed();
  RunIdleCallbacks();
}
}
