// Reading a raster's opaque pixels: whether it is opaque all over, and the longest run of rows
// that are, which a picture hides what lies below it with.
#include "ui/sdl/SvgRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace ui::sdl::test {
namespace {

constexpr int kW = 5;
constexpr Uint32 kOpaque = 0xff336699u, kTranslucent = 0xfe336699u, kClear = 0x00000000u;

TEST(SvgRaster, FindsTheLongestRunOfOpaqueRows) {
  struct Case {
    const char* name;
    std::vector<bool> opaqueRows;  // a translucent pixel in the middle of each row that is not
    std::pair<int, int> run;
    bool opaque;
  };
  const Case cases[] = {
      {"opaque all over", {true, true, true, true}, {0, 4}, true},
      {"no opaque row", {false, false, false}, {0, 0}, false},
      {"a rounded card", {false, true, true, true, false}, {1, 3}, false},
      {"the longer of two runs", {true, false, true, true, true, false, true, true}, {2, 3}, false},
      {"a run to the last row", {false, false, true, true}, {2, 2}, false},
      {"no rows", {}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = static_cast<int>(c.opaqueRows.size());
    std::vector<Uint32> pixels(static_cast<std::size_t>(kW) * h, kOpaque);
    for (int y = 0; y < h; ++y)
      if (!c.opaqueRows[y]) pixels[y * kW + kW / 2] = y % 2 ? kTranslucent : kClear;
    const RasterPixels raster{pixels.data(), kW, h, kW * 4};
    EXPECT_EQ(OpaqueRows(raster), c.run);
    EXPECT_EQ(IsOpaque(raster), c.opaque);
  }
}

}  // namespace
}  // namespace ui::sdl::test
