// The start-up floor (see CMakeLists.txt): opens the game's window the way the game does, draws
// one line of Chinese text with SDL_ttf and the WenQuanYi font, presents one frame and exits.
//
//   rollgame_floor [--window WxH] [--redraw SECONDS] [RASTER_FILE...]
//
// --window opens the window at another size (the text keeps its place in proportion);
// --redraw presents a frame 60 times a second for so many seconds before exiting, the least a
// program that animates must draw. RASTER_FILEs are entries of the game's raster cache
// ("<key>-<w>x<h>.raster": a 32-byte header, then w x h ARGB8888 pixels): each is read the way
// the game reads it (one read, straight into a locked texture) and drawn under the text, the
// first copied and the rest blended, which tells what showing those pictures costs any SDL2
// program, apart from the game's own work. SDL_RENDER_DRIVER=software
// SDL_FRAMEBUFFER_ACCELERATION=0 select SDL's software renderer, as the game does where OpenGL has
// no GPU behind it. Exit status 0 when the frames were presented, 1 with a message on standard
// error otherwise.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kTextPixels = 48;
constexpr int kRedrawHz = 60;
constexpr long kRasterHeaderBytes = 32;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kTitle = "欢乐骰子大富翁";

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "rollgame_floor: %s: %s\n", what, why);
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
            std::fseek(file, kRasterHeaderBytes, SEEK_SET) == 0 &&
            std::fread(pixels, static_cast<std::size_t>(pitch) * h, 1, file) == 1;
  std::fclose(file);
  if (texture) SDL_UnlockTexture(texture);
  if (!ok && texture) SDL_DestroyTexture(texture);
  return ok ? texture : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  int width = kDefaultWidth, height = kDefaultHeight;
  double redrawSeconds = 0;
  std::vector<const char*> rasters;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
      ++i;
    } else if (std::strcmp(argv[i], "--redraw") == 0 && i + 1 < argc) {
      redrawSeconds = std::atof(argv[++i]);
    } else if (argv[i][0] != '-') {
      rasters.push_back(argv[i]);
    } else {
      return Fail("usage", "rollgame_floor [--window WxH] [--redraw SECONDS] [RASTER_FILE...]");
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

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 interval = frequency / kRedrawHz;
  for (Uint64 frame = 0;; ++frame) {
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
    Uint64 next = start + (frame + 1) * interval;
    if (static_cast<double>(next - start) / frequency > redrawSeconds) break;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
  }

  for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
  SDL_DestroyTexture(texture);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
