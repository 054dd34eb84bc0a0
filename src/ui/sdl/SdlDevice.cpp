// The desktop device services (see SdlDevice.h).
#include "ui/sdl/SdlDevice.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/Log.h"

namespace ui::sdl {

void SdlDevice::SetSleepTimeout(engine::SleepTimeout timeout) {
  if (timeout == engine::SleepTimeout::NeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

#ifdef __EMSCRIPTEN__
// In a page SDL's clipboard is its own memory: the text goes to the browser's clipboard, which
// takes it only while the tap that asked for it counts as the player's gesture (a refusal is
// a warning in the console), and the page shows it too (index.html's rollgameShowCode), so the
// player can copy it by hand where the browser refused. A page that is not a secure context (plain
// http from another machine) has no navigator.clipboard; there the older copy command of a
// selected, unseen text area still copies during the gesture in most browsers.
// clang-format off
EM_JS(void, CopyInBrowser, (const char* utf8), {
  var text = UTF8ToString(utf8);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function(e) {
      console.warn("rollgame: the browser refused the clipboard: " + e);
    });
  } else {
    var area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.cssText = "position:fixed;left:0;top:0;opacity:0;user-select:text;-webkit-user-select:text";
    document.body.appendChild(area);
    area.select();
    var copied = false;
    try { copied = document.execCommand("copy"); } catch (e) {}
    document.body.removeChild(area);
    if (!copied) console.warn("rollgame: the browser refused the clipboard");
  }
  if (window.rollgameShowCode) window.rollgameShowCode(text);
});
// clang-format on
#endif

void SdlDevice::SetClipboardText(const std::string& text) {
#ifdef __EMSCRIPTEN__
  CopyInBrowser(text.c_str());
#endif
  if (SDL_SetClipboardText(text.c_str()) != 0)
    engine::Log::Error(std::string("cannot set the clipboard: ") + SDL_GetError());
}

std::string SdlDevice::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

}  // namespace ui::sdl
