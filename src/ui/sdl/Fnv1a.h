// The FNV-1a hash of the SDL back end's caches and frame comparison: fast, stable from run to run
// (the raster cache's file names depend on it), and not meant to resist anyone.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui::sdl {

inline constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed = 0) {
  std::uint64_t h = kFnvOffset ^ seed;
  for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
  return h;
}

}  // namespace ui::sdl
