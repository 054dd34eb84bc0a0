// The game in a browser page (the WebAssembly build's entry; docs/web.md). The page has no
// command line and must not block, so the start is a chain of the browser's callbacks:
//
//   the address's parameters (PageParameters.h)
//   -> the tab's lock (TabLock.h; a second tab stops here and says so)
//   -> the stored files copied in from IndexedDB (BrowserStorage.h)
//   -> either the game, one frame per animation frame of the browser (emscripten's main loop), or
//      with ?autoplay=N the headless autoplay, run to its end at once on the virtual clock as
//      `rollgame play --headless --autoplay N` runs it (PlayRun.h)
//
// Errors that stop the page are shown in it (window.rollgameShowError in index.html) and go to
// console.error. The interactive game sets window.rollgameReady once its first login frame is
// drawn (and calls the page's window.rollgameStarted, which defers what the frame need not wait
// for), and window.rollgameSharp once a frame of it is drawn from its pictures' own rasters
// (the first frames draw some from coarse ones, SdlRenderer.h); the autoplay sets
// window.rollgameDone = {status} once its saves are in the browser's storage.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BrowserStorage.h"
#include "DataSaveMgr.h"
#include "GameSession.h"
#include "HotFix/UI/LoginPageView.h"
#include "LinkedLibraries.h"
#include "Mgr/UIMgr.h"
#include "PageParameters.h"
#include "PlayRun.h"
#include "TabLock.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"
#include "ui/sdl/SdlRenderer.h"

namespace {

// The player's data folder in the page's in-memory file system, mounted on IndexedDB.
constexpr const char* kDataFolder = "/rollgame";
// The trace's file: the page's standard output, which index.html prints one console message a
// line.
constexpr const char* kPageOutput = "/dev/stdout";
// SVG pixels rasterised a frame at most (SdlRenderer.h): a quarter of a million, some tens of
// milliseconds on the page's one thread. A screen that needs more (the login page at a phone's
// size needs some five million) opens drawn from coarse rasters and sharpens over the next frames.
constexpr long long kRasterPixelsPerFrame = 1 << 18;
// The login page's first frame, the one the page waits for, is drawn from rasters an eighth of
// its pictures' size a side (SdlRenderer.h, SetFirstFrameCoarseness): some 30 ms of rasterising
// on this thread instead of some 45 at a quarter, before which nothing is on the screen.
constexpr int kFirstFrameCoarseness = 8;

// clang-format off
EM_JS(char*, PageQuery, (), {
  var query = window.location.search || "";
  var bytes = lengthBytesUTF8(query) + 1;
  var text = _malloc(bytes);
  stringToUTF8(query, text, bytes);
  return text;
});

EM_JS(void, ShowPageError, (const char* message), {
  var text = UTF8ToString(message);
  if (window.rollgameShowError) window.rollgameShowError(text);
  else console.error(text);
});

EM_JS(void, MarkReady, (), {
  window.rollgameReady = true;
  if (window.rollgameStarted) window.rollgameStarted();
});

EM_JS(void, MarkSharp, (), { window.rollgameSharp = true; });

EM_JS(void, MarkDone, (int status), { window.rollgameDone = {status: status}; });
// clang-format on

struct Page {
  web::PageParameters parameters;
  bool storageRefused = false;
  std::string storageReason;
  std::unique_ptr<GameSession> game;
  bool ready = false;
  bool sharp = false;
};

Page& P() {
  static Page page;
  return page;
}

void Stop(const std::string& message) {
  ShowPageError(("rollgame: " + message).c_str());
}

// Called after each loop step, each of which draws its frame: the first with the login page up
// has drawn it; the first after that drawn from no stand-in raster shows it as the desktop does.
void MarkReadyOnLogin() {
  Page& page = P();
  if (!page.ready && Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::LoginPageView>()) {
    page.ready = true;
    MarkReady();
  }
  if (page.ready && !page.sharp) {
    auto* renderer = dynamic_cast<ui::sdl::SdlRenderer*>(&page.game->Display().GetRenderer());
    if (renderer && !renderer->DrewStandIns()) {
      page.sharp = true;
      MarkSharp();
    }
  }
}

void Frame() {
  Page& page = P();
  try {
    page.game->Loop().Step();
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    Stop(std::string("the game stopped: ") + e.what());
    return;
  }
  web::BrowserStorage::CopyOutIfFlushed();
  // The trace's lines reach the console by the frame they were written in.
  if (engine::trace::On()) std::fflush(nullptr);
  MarkReadyOnLogin();
}

void PlayTheGame() {
  Page& page = P();
  SessionOptions options;
  options.headless = false;
  options.display.rasterPixelsPerFrame = kRasterPixelsPerFrame;
  options.display.firstFrameCoarseness = kFirstFrameCoarseness;
  // The session seeds the random source as it makes the engine, as `rollgame play --seed S` does.
  options.seed = page.parameters.seed;
  // As `rollgame play --seed S --trace F`: the trace stays open for the page's life, since the
  // game is never shut down here.
  std::string error;
  if (page.parameters.trace &&
      !engine::trace::Open(kPageOutput, error, engine::trace::Target::AnyStream)) {
    Stop(error);
    return;
  }
  try {
    page.game = std::make_unique<GameSession>(options);
    page.game->Start();
  } catch (const std::exception& e) {
    Stop(e.what());
    return;
  }
  // The start's step drew the first frame, the login page.
  MarkReadyOnLogin();
  if (page.storageRefused)
    DataSaveMgr::Instance().StorageFailed("the browser refused its storage (" + page.storageReason +
                                          "): progress cannot be kept");
  // The game is never shut down in a page: the tab closes whenever the player likes, and what
  // counts is what the last finished copy to the browser's storage holds.
  emscripten_set_main_loop(&Frame, 0, 0);
}

void RunTheAutoplay() {
  const web::PageParameters& p = P().parameters;
  PlayRunOptions run;
  run.session.headless = true;
  run.autoplay = p.autoplay;
  run.seed = p.seed;
  if (p.trace) {
    run.trace = kPageOutput;
    run.traceTarget = engine::trace::Target::AnyStream;
  }
  const int status = RunPlay(run);
  std::fflush(stdout);
  web::BrowserStorage::WhenIdle([status] { MarkDone(status); });
}

void StorageLoaded(bool ok, const std::string& reason) {
  Page& page = P();
  if (!ok) {
    page.storageRefused = true;
    page.storageReason = reason;
  }
  if (page.parameters.autoplay > 0)
    RunTheAutoplay();
  else
    PlayTheGame();
}

}  // namespace

int main() {
  web::ProvideLinkedLibraries();
  char* query = PageQuery();
  std::string error;
  const bool parsed = web::ParsePageParameters(query, P().parameters, error);
  std::free(query);
  if (!parsed) {
    Stop("the page's address: " + error);
    return 0;
  }
  engine::PersistentData::SetOverride(kDataFolder);
  web::TabLock::Take([](bool held, const std::string& reason) {
    if (!held) {
      Stop(reason);
      return;
    }
    web::BrowserStorage::Load(kDataFolder, &StorageLoaded);
  });
  return 0;
}
