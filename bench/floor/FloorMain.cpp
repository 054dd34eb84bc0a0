// The start-up floor (see CMakeLists.txt): opens the game's window the way the game does, draws
// one line of Chinese text with SDL_ttf and the WenQuanYi font, presents one frame and exits.
//
//   rollgame_floor [--window WxH] [--redraw SECONDS]
//
// --window opens the window at another size (the text keeps its place in proportion);
// --redraw presents a frame 60 times a second for so many seconds before exiting, the least a
// program that animates must draw. SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
// select SDL's software renderer, as the game does where OpenGL has no GPU behind it.
// Exit status 0 when the frames were presented, 1 with a message on standard error otherwise.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kTextPixels = 48;
constexpr int kRedrawHz = 60;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kTitle = "欢乐骰子大富翁";

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "rollgame_floor: %s: %s\n", what, why);
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  int width = kDefaultWidth, height = kDefaultHeight;
  double redrawSeconds = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
      ++i;
    } else if (std::strcmp(argv[i], "--redraw") == 0 && i + 1 < argc) {
      redrawSeconds = std::atof(argv[++i]);
    } else {
      return Fail("usage", "rollgame_floor [--window WxH] [--redraw SECONDS]");
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init", SDL_GetError());
  if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer", SDL_GetError());
  TTF_Font* font = TTF_OpenFontIndex(kFont, kTextPixels * height / kDefaultHeight, 0);
  if (!font) return Fail(kFont, TTF_GetError());

  SDL_Surface* text = TTF_RenderUTF8_Blended(font, kTitle, SDL_Color{255, 255, 255, 255});
  if (!text) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  SDL_Rect where{(width - text->w) / 2, height / 3, text->w, text->h};
  SDL_FreeSurface(text);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 interval = frequency / kRedrawHz;
  for (Uint64 frame = 0;; ++frame) {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 20, 24, 64, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    Uint64 next = start + (frame + 1) * interval;
    if (static_cast<double>(next - start) / frequency > redrawSeconds) break;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
  }

  SDL_DestroyTexture(texture);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
