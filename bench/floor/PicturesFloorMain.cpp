// The start-up floor with pictures: what the floor program does (see FloorMain.cpp), and also
// shows the given rasters, read from the game's raster cache files the way the game reads them
// (one read each, straight into a locked texture), each drawn once, blended, the first copied.
// It tells what showing these pictures costs any SDL2 program, apart from the game's own work.
//
//   rollgame_pictures_floor [--window WxH] RASTER_FILE...
//
// The files are raster cache entries ("<key>-<w>x<h>.raster": a 32-byte header, then w x h
// ARGB8888 pixels). Exit status 0 when the frame was presented, 1 with a message otherwise.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kTextPixels = 48;
constexpr long kHeaderBytes = 32;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kTitle = "欢乐骰子大富翁";

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "rollgame_pictures_floor: %s: %s\n", what, why);
  return 1;
}

// A texture holding the raster file's pixels, or null.
SDL_Texture* ReadRaster(SDL_Renderer* renderer, const char* path) {
  int w = 0, h = 0;
  const char* name = std::strrchr(path, '/');
  if (std::sscanf(name ? name + 1 : path, "%*16[0-9a-f]-%dx%d.raster", &w, &h) != 2) return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0 && pitch == w * 4 &&
            std::fseek(file, kHeaderBytes, SEEK_SET) == 0 &&
            std::fread(pixels, static_cast<std::size_t>(pitch) * h, 1, file) == 1;
  std::fclose(file);
  if (texture) SDL_UnlockTexture(texture);
  if (!ok && texture) SDL_DestroyTexture(texture);
  return ok ? texture : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  int width = kDefaultWidth, height = kDefaultHeight;
  std::vector<const char*> rasters;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
      ++i;
    else
      rasters.push_back(argv[i]);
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
  std::vector<SDL_Texture*> pictures;
  for (const char* path : rasters) {
    SDL_Texture* t = ReadRaster(renderer, path);
    if (!t) return Fail(path, "not a readable raster cache entry");
    SDL_SetTextureBlendMode(t, pictures.empty() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    pictures.push_back(t);
  }
  TTF_Font* font = TTF_OpenFontIndex(kFont, kTextPixels * height / kDefaultHeight, 0);
  if (!font) return Fail(kFont, TTF_GetError());
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, kTitle, SDL_Color{255, 255, 255, 255});
  if (!text) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  SDL_Rect where{(width - text->w) / 2, height / 3, text->w, text->h};
  SDL_FreeSurface(text);

  SDL_PumpEvents();
  SDL_SetRenderDrawColor(renderer, 20, 24, 64, 255);
  SDL_RenderClear(renderer);
  for (SDL_Texture* t : pictures) {
    SDL_Rect at{0, 0, 0, 0};
    SDL_QueryTexture(t, nullptr, nullptr, &at.w, &at.h);
    SDL_RenderCopy(renderer, t, nullptr, &at);
  }
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_RenderPresent(renderer);

  for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
  SDL_DestroyTexture(texture);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
