// The browser floor: the least an SDL2 WebAssembly page of ours can do before its first drawn
// frame (start SDL, open the packed font, draw one line of text with SDL2_ttf, present). The web
// benchmark (scripts/bench-web) times the game's first login frame against this page, both loaded
// the same way in the same browser. Built by `make web-floor` (scripts/web-floor) into
// build/web-floor/.
//
// Like the game page, it sets window.rollgameReady = true once the first frame is presented, and a
// fault shows in #rollgame-error and on the console.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace {

constexpr const char* kFontFile = "/font.ttf";  // packed by scripts/web-floor
constexpr const char* kLine = "欢乐骰子大富翁 floor";
constexpr int kFontPixels = 28;  // CSS pixels

struct Floor {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* text = nullptr;
  int textW = 0, textH = 0;
  bool announced = false;
};

Floor page;

void Fail(const std::string& what) {
  std::string message = "floor: " + what;
  EM_ASM(
      {
        const text = UTF8ToString($0);
        const box = document.getElementById("rollgame-error");
        if (box) {
          box.textContent = text;
          box.hidden = false;
        }
        console.error(text);
      },
      message.c_str());
  emscripten_cancel_main_loop();
}

void Frame() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(page.renderer, &w, &h);
  SDL_SetRenderDrawColor(page.renderer, 40, 24, 64, 255);
  SDL_RenderClear(page.renderer);
  SDL_Rect at{(w - page.textW) / 2, (h - page.textH) / 2, page.textW, page.textH};
  SDL_RenderCopy(page.renderer, page.text, nullptr, &at);
  SDL_RenderPresent(page.renderer);
  if (!page.announced) {
    page.announced = true;
    EM_ASM(window.rollgameReady = true;);
  }
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(std::string("SDL: ") + SDL_GetError()), 0;
  if (TTF_Init() != 0) return Fail(std::string("SDL_ttf: ") + TTF_GetError()), 0;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  int w = static_cast<int>(cssW * ratio), h = static_cast<int>(cssH * ratio);
  page.window = SDL_CreateWindow("floor", 0, 0, w, h, 0);
  if (!page.window) return Fail(std::string("window: ") + SDL_GetError()), 0;
  emscripten_set_element_css_size("#canvas", cssW, cssH);
  page.renderer = SDL_CreateRenderer(page.window, -1, SDL_RENDERER_ACCELERATED);
  if (!page.renderer) return Fail(std::string("renderer: ") + SDL_GetError()), 0;
  TTF_Font* font = TTF_OpenFont(kFontFile, static_cast<int>(kFontPixels * ratio));
  if (!font) return Fail(std::string(kFontFile) + ": " + TTF_GetError()), 0;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, kLine, SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!surface) return Fail(std::string("text: ") + TTF_GetError()), 0;
  page.text = SDL_CreateTextureFromSurface(page.renderer, surface);
  page.textW = surface->w;
  page.textH = surface->h;
  SDL_FreeSurface(surface);
  if (!page.text) return Fail(std::string("texture: ") + SDL_GetError()), 0;
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
