// The start-up floor (see CMakeLists.txt): opens the game's window the way the game does, draws
// one line of Chinese text with SDL_ttf and the WenQuanYi font, presents one frame and exits.
// Exit status 0 when the frame was presented, 1 with a message on standard error otherwise.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace {
constexpr int kWidth = 540, kHeight = 960;
constexpr int kTextPixels = 48;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kTitle = "欢乐骰子大富翁";

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "rollgame_floor: %s: %s\n", what, why);
  return 1;
}
}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init", SDL_GetError());
  if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer", SDL_GetError());
  TTF_Font* font = TTF_OpenFontIndex(kFont, kTextPixels, 0);
  if (!font) return Fail(kFont, TTF_GetError());

  SDL_Surface* text = TTF_RenderUTF8_Blended(font, kTitle, SDL_Color{255, 255, 255, 255});
  if (!text) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  SDL_Rect where{(kWidth - text->w) / 2, kHeight / 3, text->w, text->h};
  SDL_FreeSurface(text);

  SDL_PumpEvents();
  SDL_SetRenderDrawColor(renderer, 20, 24, 64, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(texture);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
