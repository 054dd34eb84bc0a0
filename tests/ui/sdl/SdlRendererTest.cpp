// The SDL drawing back end on a software renderer over a memory surface: pictures, SVG sizes,
// text, shapes, clipping and alpha, read back pixel by pixel.
#include "ui/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/Log.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui::sdl::test {
namespace {

constexpr int kSide = 100;

// One frame of kSide x kSide pixels, cleared to `clear`, with draw's calls in between.
SurfacePtr Frame(const std::function<void(SdlRenderer&)>& draw, Color clear = kBlack,
                 SdlRenderer** keep = nullptr) {
  std::string error;
  SurfacePtr s = RenderFrame(
      kSide, kSide,
      [&](Renderer& r) {
        auto& sdl = static_cast<SdlRenderer&>(r);
        if (keep) *keep = &sdl;
        sdl.BeginFrame(clear);
        draw(sdl);
        sdl.EndFrame();
      },
      error);
  EXPECT_TRUE(s) << error;
  return s;
}

// A surface with a software renderer, for tests that keep one renderer over several frames.
struct SoftwareTarget {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The bounding box of the pixels that differ from the background.
struct Box {
  int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
};
Box Inked(SDL_Surface* s, Color background) {
  Box box;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (!Near(PixelAt(s, x, y), background, 24)) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
      }
  return box;
}

#define EXPECT_PIXEL(surface, x, y, color)                                           \
  EXPECT_TRUE(Near(PixelAt(surface, x, y), color))                                   \
      << "at (" << (x) << "," << (y) << ") expected " << Describe(color) << ", got " \
      << Describe(PixelAt(surface, x, y))

TEST(SdlRenderer, PictureIsDrawnScaledIntoItsRectangleOnly) {
  TempDir dir;
  Picture pic{dir.WritePng("red.png", 4, 4, kRed, kRed), 4, 4};
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.DrawPicture(pic, {10, 20, 30, 40}, false, false, 1);
  });
  EXPECT_PIXEL(s.get(), 11, 21, kRed);
  EXPECT_PIXEL(s.get(), 38, 58, kRed);
  EXPECT_PIXEL(s.get(), 8, 30, kBlack);
  EXPECT_PIXEL(s.get(), 25, 62, kBlack);
  Box box = Inked(s.get(), kBlack);
  EXPECT_EQ(box.x0, 10);
  EXPECT_EQ(box.y0, 20);
  EXPECT_EQ(box.x1, 39);
  EXPECT_EQ(box.y1, 59);
}

TEST(SdlRenderer, FlipsMirrorThePictureInsideItsRectangle) {
  TempDir dir;
  // Left half red, right half green, the top quarter blue.
  Picture pic{dir.WritePng("halves.png", 40, 40, kRed, kGreen, &kBlue), 40, 40};
  struct Case {
    bool flipX, flipY;
    Color top, left, right, bottom;  // at the top-left, mid-left, mid-right and bottom-left
  };
  const Case cases[] = {
      {false, false, kBlue, kRed, kGreen, kRed},
      {true, false, kBlue, kGreen, kRed, kGreen},
      {false, true, kRed, kRed, kGreen, kBlue},
      {true, true, kGreen, kGreen, kRed, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
    SurfacePtr s = Frame([&](SdlRenderer& r) {
      r.DrawPicture(pic, {0, 0, 80, 80}, c.flipX, c.flipY, 1);
    });
    EXPECT_PIXEL(s.get(), 10, 4, c.top);
    EXPECT_PIXEL(s.get(), 10, 40, c.left);
    EXPECT_PIXEL(s.get(), 70, 40, c.right);
    EXPECT_PIXEL(s.get(), 10, 76, c.bottom);
  }
}

TEST(SdlRenderer, SvgIsRasterisedOncePerDrawnSize) {
  TempDir dir;
  Picture pic{dir.Write("square.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                        "viewBox='0 0 10 10'><rect width='10' height='10' fill='#00ff00'/></svg>"),
              10, 10};
  SdlRenderer* renderer = nullptr;
  std::vector<std::pair<int, int>> sizes;
  SurfacePtr s = Frame(
      [&](SdlRenderer& r) {
        r.DrawPicture(pic, {0, 0, 20, 20}, false, false, 1);
        r.DrawPicture(pic, {30, 30, 60, 40}, false, false, 1);
        r.DrawPicture(pic, {0, 60, 20, 20}, false, false, 1);
        sizes = r.RasterSizes(pic.file);
      },
      kBlack, &renderer);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{20, 20}, {60, 40}}));
  EXPECT_PIXEL(s.get(), 1, 1, kGreen);
  EXPECT_PIXEL(s.get(), 19, 19, kGreen);
  EXPECT_PIXEL(s.get(), 31, 31, kGreen);
  EXPECT_PIXEL(s.get(), 88, 68, kGreen);
  EXPECT_PIXEL(s.get(), 25, 25, kBlack);
  EXPECT_PIXEL(s.get(), 10, 85, kBlack);
}

TEST(SdlRenderer, SvgEdgesStaySharpWhenDrawnLarge) {
  TempDir dir;
  // A 2 x 2 checkerboard drawn 80 pixels wide: a picture rasterised small and scaled up would
  // blur the border between the cells over several pixels.
  Picture pic{dir.Write("checker.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2' "
                        "viewBox='0 0 2 2'><rect width='1' height='1' fill='#ffffff'/>"
                        "<rect x='1' y='1' width='1' height='1' fill='#ffffff'/></svg>"),
              2, 2};
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.DrawPicture(pic, {0, 0, 80, 80}, false, false, 1);
  });
  EXPECT_PIXEL(s.get(), 38, 20, kWhite);
  EXPECT_PIXEL(s.get(), 41, 20, kBlack);
  EXPECT_PIXEL(s.get(), 20, 41, kBlack);
  EXPECT_PIXEL(s.get(), 41, 41, kWhite);
}

TEST(SdlRenderer, SurveyRasterisesTheFramesNewSvgsAndDrawsNothing) {
  TempDir dir;
  auto svg = [&](const std::string& name, const char* fill) {
    return Picture{dir.Write(name, std::string("<svg xmlns='http://www.w3.org/2000/svg' "
                                               "width='10' height='10' viewBox='0 0 10 10'>"
                                               "<rect width='10' height='10' fill='") +
                                       fill + "'/></svg>"),
                   10, 10};
  };
  Picture red = svg("red.svg", "#ff0000"), green = svg("green.svg", "#00ff00");
  Picture missing{dir.Path() / "missing.svg", 10, 10};
  engine::LogCapture log;
  SoftwareTarget target;
  {
    SdlRenderer r(target.renderer);
    auto frame = [&](Renderer& to) {
      to.BeginFrame(kBlue);
      to.DrawPicture(red, {0, 0, 40, 40}, false, false, 1);
      to.DrawPicture(green, {50, 50, 30, 20}, false, false, 1);
      to.DrawPicture(red, {60, 0, 40, 40}, false, false, 1);
      to.DrawPicture(missing, {0, 60, 20, 20}, false, false, 1);
      to.EndFrame();
    };
    r.BeginSurvey();
    frame(r);
    r.EndSurvey();
    EXPECT_EQ(r.RasterSizes(red.file), (std::vector<std::pair<int, int>>{{40, 40}}));
    EXPECT_EQ(r.RasterSizes(green.file), (std::vector<std::pair<int, int>>{{30, 20}}));
    EXPECT_TRUE(Inked(target.surface, kBlack).Empty()) << "the survey drew";
    EXPECT_EQ(log.Errors().size(), 1u);

    frame(r);
    EXPECT_PIXEL(target.surface, 20, 20, kRed);
    EXPECT_PIXEL(target.surface, 80, 20, kRed);
    EXPECT_PIXEL(target.surface, 60, 60, kGreen);
    EXPECT_PIXEL(target.surface, 10, 70, kBlue);
    EXPECT_EQ(log.Errors().size(), 1u) << "the missing picture was reported again";
  }
}

// As the window draws a frame: surveyed first (rasters made, changes compared), then drawn.
FrameChanges::Change SurveyedFrame(SdlRenderer& r, const std::function<void(Renderer&)>& draw,
                                   SDL_Rect* changed = nullptr) {
  r.BeginSurvey();
  draw(r);
  r.EndSurvey();
  SDL_Rect part;
  FrameChanges::Change change = r.Changes().Compare(kSide, kSide, part);
  if (changed) *changed = part;
  draw(r);
  r.Changes().Drawn();
  return change;
}

// A picture whose size changes from frame to frame (a pop-in) is drawn from a raster it has,
// instead of being rasterised at every size on the way; once its size holds for a frame it gets
// a raster of its own, and that frame counts as a change so the sharp picture reaches the screen.
TEST(SdlRenderer, APictureChangingSizeIsDrawnFromAStandInUntilItsSizeHolds) {
  TempDir dir;
  Picture pic{dir.Write("green.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                        "viewBox='0 0 10 10'><rect width='10' height='10' fill='#00ff00'/></svg>"),
              10, 10};
  using Sizes = std::vector<std::pair<int, int>>;
  struct Step {
    int side;
    Sizes rasters;
    bool standIn, changes;
    const char* why;
  };
  const Step steps[] = {
      {20, {{20, 20}}, false, true, "first drawn: rasterised at once"},
      {30, {{20, 20}}, true, true, "growing: the smaller raster stands in, enlarged"},
      {40, {{20, 20}}, true, true, "twice the size: still stands in"},
      {50, {{20, 20}, {50, 50}}, false, true, "more than twice: a raster of its own"},
      {45, {{20, 20}, {50, 50}}, true, true, "shrinking: the larger raster stands in"},
      {45, {{20, 20}, {45, 45}, {50, 50}}, false, true, "the size held: the sharp raster is drawn"},
      {45, {{20, 20}, {45, 45}, {50, 50}}, false, false, "held again: nothing new to draw"},
  };
  SoftwareTarget target;
  SdlRenderer r(target.renderer);
  for (const Step& step : steps) {
    const float side = static_cast<float>(step.side);
    FrameChanges::Change change = SurveyedFrame(r, [&](Renderer& to) {
      to.BeginFrame(kBlack);
      to.DrawPicture(pic, {0, 0, side, side}, false, false, 1);
      to.EndFrame();
    });
    EXPECT_EQ(r.RasterSizes(pic.file), step.rasters) << step.why;
    EXPECT_EQ(r.DrewStandIns(), step.standIn) << step.why;
    EXPECT_PIXEL(target.surface, step.side - 2, step.side - 2, kGreen);
    EXPECT_PIXEL(target.surface, step.side + 2, step.side + 2, kBlack);
    EXPECT_EQ(change != FrameChanges::Change::None, step.changes) << step.why;
  }
}

// Three pictures drawn frame after frame by a renderer with a share of rasterising of 2000 pixels
// a frame: a big one (50 x 50, 2500 pixels), a middle one (45 x 45, 2025) and a small one (20 x 20,
// 400). Each step is a frame: the rasters each picture has after it, whether it drew a stand-in,
// and what it changed against the frame before. Every frame shows every picture in its colour.
namespace sharpening {
using Sizes = std::vector<std::pair<int, int>>;
using Change = FrameChanges::Change;
struct Step {
  Sizes big, middle, small;
  bool standIn;
  Change change;
  SDL_Rect part;  // for Change::Part
  const char* why;
};

void Check(int firstFrameCoarseness, std::span<const Step> steps) {
  TempDir dir;
  auto svg = [&](const std::string& name, const char* fill) {
    return dir.Write(name, std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                                       "height='10' viewBox='0 0 10 10'><rect width='10' "
                                       "height='10' fill='") +
                               fill + "'/></svg>");
  };
  const Picture big{svg("big.svg", "#ff0000"), 10, 10};
  const Picture middle{svg("mid.svg", "#00ff00"), 10, 10};
  const Picture small{svg("small.svg", "#0000ff"), 10, 10};
  SoftwareTarget target;
  SdlRenderer r(target.renderer);
  r.SetRasterPixelsPerFrame(2000);
  r.SetFirstFrameCoarseness(firstFrameCoarseness);
  for (const Step& step : steps) {
    SDL_Rect part{};
    Change change = SurveyedFrame(
        r,
        [&](Renderer& to) {
          to.BeginFrame(kBlack);
          to.DrawPicture(big, {0, 0, 50, 50}, false, false, 1);
          to.DrawPicture(middle, {50, 0, 45, 45}, false, false, 1);
          to.DrawPicture(small, {0, 60, 20, 20}, false, false, 1);
          to.EndFrame();
        },
        &part);
    EXPECT_EQ(r.RasterSizes(big.file), step.big) << step.why;
    EXPECT_EQ(r.RasterSizes(middle.file), step.middle) << step.why;
    EXPECT_EQ(r.RasterSizes(small.file), step.small) << step.why;
    EXPECT_EQ(r.DrewStandIns(), step.standIn) << step.why;
    ASSERT_EQ(change, step.change) << step.why;
    if (change == Change::Part) {
      EXPECT_EQ(part.x, step.part.x) << step.why;
      EXPECT_EQ(part.y, step.part.y) << step.why;
      EXPECT_EQ(part.w, step.part.w) << step.why;
      EXPECT_EQ(part.h, step.part.h) << step.why;
    }
    EXPECT_PIXEL(target.surface, 25, 25, kRed);
    EXPECT_PIXEL(target.surface, 72, 22, kGreen);
    EXPECT_PIXEL(target.surface, 10, 70, kBlue);
  }
}
}  // namespace sharpening

// With a share of rasterising a frame, pictures over it are drawn from coarse rasters and get
// their own over the next frames, the smallest first where none fits; each frame still shows
// every picture, and the frame a sharp raster arrives in counts as a change where that picture
// is, and only there.
TEST(SdlRenderer, PicturesOverAFramesShareAreDrawnCoarseAndSharpenInLaterFrames) {
  using namespace sharpening;
  const Step steps[] = {
      {{{13, 13}},
       {{12, 12}},
       {{20, 20}},
       true,
       Change::Whole,
       {},
       "first frame: the two over the share coarse, the small one sharp"},
      {{{13, 13}},
       {{12, 12}, {45, 45}},
       {{20, 20}},
       true,
       Change::Part,
       {50, 0, 45, 45},
       "no room for either: the smaller waiting one is made, and drawn sharp where it is"},
      {{{13, 13}, {50, 50}},
       {{12, 12}, {45, 45}},
       {{20, 20}},
       true,
       Change::Part,
       {0, 0, 50, 50},
       "then the larger"},
      {{{13, 13}, {50, 50}},
       {{12, 12}, {45, 45}},
       {{20, 20}},
       false,
       Change::None,
       {},
       "all sharp since the frames their rasters were made in: nothing new"},
  };
  sharpening::Check(0, steps);
}

// With a first frame's coarseness, the first frame makes no exact raster, not even of the small
// picture that fits the share: all three are drawn from rasters an eighth of their size a side.
// From then on they sharpen as without it, those that fit the share first.
TEST(SdlRenderer, TheFirstFrameWithACoarsenessDrawsEveryPictureCoarse) {
  using namespace sharpening;
  const Step steps[] = {
      {{{7, 7}}, {{6, 6}}, {{3, 3}}, true, Change::Whole, {}, "first frame: all three coarse"},
      {{{7, 7}},
       {{6, 6}},
       {{3, 3}, {20, 20}},
       true,
       Change::Part,
       {0, 60, 20, 20},
       "the small one fits the share"},
      {{{7, 7}},
       {{6, 6}, {45, 45}},
       {{3, 3}, {20, 20}},
       true,
       Change::Part,
       {50, 0, 45, 45},
       "no room for either other: the smaller waiting one"},
      {{{7, 7}, {50, 50}},
       {{6, 6}, {45, 45}},
       {{3, 3}, {20, 20}},
       true,
       Change::Part,
       {0, 0, 50, 50},
       "then the larger"},
      {{{7, 7}, {50, 50}},
       {{6, 6}, {45, 45}},
       {{3, 3}, {20, 20}},
       false,
       Change::None,
       {},
       "all sharp: nothing new"},
  };
  sharpening::Check(8, steps);
}

TEST(SdlRenderer, UnreadablePictureDrawsNothingAndIsLoggedOnce) {
  TempDir dir;
  struct Case {
    const char* name;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {"missing png", dir.Path() / "missing.png"},
      {"missing svg", dir.Path() / "missing.svg"},
      {"not a png", dir.Write("broken.png", "this is not a picture")},
      {"not an svg", dir.Write("broken.svg", "this is not a picture either")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Picture pic{c.file, 10, 10};
    SurfacePtr s = Frame([&](SdlRenderer& r) {
      r.DrawPicture(pic, {0, 0, 50, 50}, false, false, 1);
      r.DrawPicture(pic, {0, 0, 70, 70}, false, false, 1);
      r.DrawPicture(pic, {0, 0, 50, 50}, false, false, 1);
    });
    EXPECT_TRUE(Inked(s.get(), kBlack).Empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(c.file.string()), std::string::npos) << log.Errors()[0];
  }
}

TEST(SdlRenderer, TextIsDrawnFromItsTopLeftCornerInItsColour) {
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.DrawText("欢乐", TextStyle{20, kRed, false}, 30, 40, 1.0f, 1);
  });
  Box box = Inked(s.get(), kBlack);
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.x0, 30);
  EXPECT_GE(box.y0, 40);
  EXPECT_LE(box.x1, 30 + 2 * 20 + 2);
  EXPECT_LE(box.y1, 40 + 30);
  // Two glyphs of 20 pixels cover most of their width.
  EXPECT_GE(box.x1 - box.x0, 30);
  bool red = false, other = false;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      Color c = PixelAt(s.get(), x, y);
      if (c.r > 200 && c.g < 40 && c.b < 40) red = true;
      if (c.g > 60 || c.b > 60) other = true;
    }
  EXPECT_TRUE(red);
  EXPECT_FALSE(other);
}

// How a glyph is inked in its box (white text on black): the ink drawn (the sum of the pixels'
// brightness, in whole pixels) and the share of the box that stays background, the gaps between
// its strokes.
struct Ink {
  double amount = 0, gaps = 0;
};
Ink InkOf(const std::string& text, bool bold, float scale) {
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.DrawText(text, TextStyle{44, kWhite, bold}, 4, 4, scale, 1);
  });
  Box box = Inked(s.get(), kBlack);
  Ink ink;
  if (box.Empty()) return ink;
  int gaps = 0, all = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x, ++all) {
      int r = PixelAt(s.get(), x, y).r;
      ink.amount += r / 255.0;
      if (r < 64) ++gaps;
    }
  ink.gaps = static_cast<double>(gaps) / all;
  return ink;
}

// The lap badge's 圈 (44 design units, bold) in the default window (half scale, 22 pixels) and
// at the design size: bold inks more, yet the gaps between its strokes stay open; a glyph that
// is filled in has almost none.
TEST(SdlRenderer, BoldChineseKeepsItsInnerGapsAtSmallSizes) {
  for (float scale : {0.5f, 1.0f}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Ink regular = InkOf("圈", false, scale), bold = InkOf("圈", true, scale);
    EXPECT_GT(bold.amount, regular.amount * 1.15) << "bold is bolder";
    EXPECT_GT(bold.gaps, 0.15) << "regular leaves " << regular.gaps << " of the box open";
  }
}

TEST(SdlRenderer, TextSizeFollowsTheContentScale) {
  auto width = [](float scale) {
    SurfacePtr s = Frame([&](SdlRenderer& r) {
      r.DrawText("骰子", TextStyle{16, kWhite, false}, 0, 0, scale, 1);
    });
    Box box = Inked(s.get(), kBlack);
    return box.Empty() ? 0 : box.x1 - box.x0 + 1;
  };
  int small = width(1.0f), large = width(2.0f);
  EXPECT_GT(small, 20);
  EXPECT_NEAR(large, 2 * small, 4) << "scale 1: " << small << " px, scale 2: " << large << " px";
}

TEST(SdlRenderer, MissingFontDrawsNoTextAndIsLoggedOnce) {
  engine::LogCapture log;
  SoftwareTarget target;
  {
    SdlRenderer r(target.renderer, "/nonexistent/font.ttc");
    r.BeginFrame(kBlack);
    r.DrawText("一", TextStyle{20, kWhite, false}, 0, 0, 1, 1);
    r.DrawText("二", TextStyle{30, kWhite, true}, 0, 0, 1, 1);
    r.EndFrame();
  }
  EXPECT_TRUE(Inked(target.surface, kBlack).Empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("/nonexistent/font.ttc"), std::string::npos);
}

TEST(SdlRenderer, ShapesFillTheirRectangle) {
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.FillShape(Shape::Rect, {0, 0, 40, 40}, kRed, 1);
    r.FillShape(Shape::Ellipse, {50, 50, 50, 50}, kGreen, 1);
  });
  EXPECT_PIXEL(s.get(), 1, 1, kRed);
  EXPECT_PIXEL(s.get(), 39, 39, kRed);
  EXPECT_PIXEL(s.get(), 41, 20, kBlack);
  EXPECT_PIXEL(s.get(), 75, 75, kGreen);
  EXPECT_PIXEL(s.get(), 75, 52, kGreen);
  EXPECT_PIXEL(s.get(), 52, 52, kBlack);  // outside the ellipse, inside its rectangle
  EXPECT_PIXEL(s.get(), 98, 98, kBlack);
}

TEST(SdlRenderer, AlphaBlendsOverWhatIsBelow) {
  TempDir dir;
  Picture white{dir.WritePng("white.png", 4, 4, kWhite, kWhite), 4, 4};
  const Color halfWhite{255, 255, 255, 128};
  Picture translucent{dir.WritePng("half.png", 4, 4, halfWhite, halfWhite), 4, 4};
  struct Case {
    const char* name;
    std::function<void(SdlRenderer&)> draw;
    int expected;
  };
  const Case cases[] = {
      {"shape alpha",
       [](SdlRenderer& r) {
         r.FillShape(Shape::Rect, {0, 0, 100, 100}, kWhite, 0.5f);
       },
       128},
      {"colour alpha times alpha",
       [](SdlRenderer& r) {
         r.FillShape(Shape::Rect, {0, 0, 100, 100}, Color{255, 255, 255, 128}, 0.5f);
       },
       64},
      {"picture alpha",
       [&](SdlRenderer& r) {
         r.DrawPicture(white, {0, 0, 100, 100}, false, false, 0.25f);
       },
       64},
      {"translucent picture at full alpha",
       [&](SdlRenderer& r) {
         r.DrawPicture(translucent, {0, 0, 100, 100}, false, false, 1.0f);
       },
       128},
      {"invisible",
       [&](SdlRenderer& r) {
         r.DrawPicture(white, {0, 0, 100, 100}, false, false, 0);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfacePtr s = Frame(c.draw);
    Color got = PixelAt(s.get(), 50, 50);
    EXPECT_NEAR(got.r, c.expected, 3) << "got " << Describe(got);
  }
}

TEST(SdlRenderer, ClipsNestAndPop) {
  struct Case {
    const char* name;
    std::function<void(SdlRenderer&)> draw;
    Box expected;  // the red area; empty when nothing may be drawn
  };
  auto fill = [](SdlRenderer& r) { r.FillShape(Shape::Rect, {0, 0, 100, 100}, kRed, 1); };
  const Case cases[] = {
      {"one clip",
       [&](SdlRenderer& r) {
         r.PushClip({10, 20, 30, 40});
         fill(r);
       },
       {10, 20, 39, 59}},
      {"nested clips intersect",
       [&](SdlRenderer& r) {
         r.PushClip({0, 0, 50, 100});
         r.PushClip({25, 10, 50, 20});
         fill(r);
       },
       {25, 10, 49, 29}},
      {"pop restores the outer clip",
       [&](SdlRenderer& r) {
         r.PushClip({0, 0, 50, 50});
         r.PushClip({0, 0, 10, 10});
         r.PopClip();
         fill(r);
       },
       {0, 0, 49, 49}},
      {"disjoint clips draw nothing",
       [&](SdlRenderer& r) {
         r.PushClip({0, 0, 20, 20});
         r.PushClip({50, 50, 20, 20});
         fill(r);
         r.DrawText("欢", TextStyle{20, kWhite, false}, 50, 50, 1, 1);
       },
       {}},
      {"empty clip draws nothing",
       [&](SdlRenderer& r) {
         r.PushClip({30, 30, 0, 0});
         fill(r);
       },
       {}},
      {"all popped draws everywhere",
       [&](SdlRenderer& r) {
         r.PushClip({0, 0, 10, 10});
         r.PopClip();
         fill(r);
       },
       {0, 0, 99, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfacePtr s = Frame(c.draw);
    Box got = Inked(s.get(), kBlack);
    EXPECT_EQ(got.Empty(), c.expected.Empty());
    if (!c.expected.Empty()) {
      EXPECT_EQ(got.x0, c.expected.x0);
      EXPECT_EQ(got.y0, c.expected.y0);
      EXPECT_EQ(got.x1, c.expected.x1);
      EXPECT_EQ(got.y1, c.expected.y1);
    }
  }
}

TEST(SdlRenderer, UnbalancedPopIsLoggedAndHarmless) {
  engine::LogCapture log;
  SurfacePtr s = Frame([&](SdlRenderer& r) {
    r.PopClip();
    r.FillShape(Shape::Rect, {0, 0, 100, 100}, kRed, 1);
  });
  EXPECT_PIXEL(s.get(), 50, 50, kRed);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SdlRenderer, NewFrameStartsWithoutTheLastFramesClip) {
  SoftwareTarget target;
  {
    SdlRenderer r(target.renderer);
    r.BeginFrame(kBlack);
    r.PushClip({0, 0, 10, 10});
    r.EndFrame();
    r.BeginFrame(kBlack);
    r.FillShape(Shape::Rect, {0, 0, 100, 100}, kRed, 1);
    r.EndFrame();
  }
  EXPECT_PIXEL(target.surface, 90, 90, kRed);
}

TEST(SdlRenderer, TextCacheDropsWhatIsNoLongerDrawnOncePastItsBound) {
  SoftwareTarget target;
  {
    SdlRenderer r(target.renderer);
    // A counter that changes every frame: each value is a new text.
    for (int value = 0; value < 2000; ++value) {
      r.BeginFrame(kBlack);
      r.DrawText("金币", TextStyle{8, kWhite, false}, 0, 0, 1, 1);
      r.DrawText(std::to_string(value), TextStyle{8, kWhite, false}, 0, 20, 1, 1);
      r.EndFrame();
    }
    EXPECT_LT(r.CachedTexts(), 1000u);
    EXPECT_GE(r.CachedTexts(), 2u);
  }
}

TEST(SdlRenderer, PictureCacheDropsSizesNoLongerDrawnOncePastItsBound) {
  TempDir dir;
  Picture pic{dir.Write("dot.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4' "
                        "viewBox='0 0 4 4'><rect width='4' height='4' fill='#ffffff'/></svg>"),
              4, 4};
  SoftwareTarget target;
  {
    SdlRenderer r(target.renderer);
    // A picture growing pixel by pixel, as under a scale tween: every frame a new size.
    for (int size = 1; size <= 600; ++size) {
      r.BeginFrame(kBlack);
      r.DrawPicture(pic, {0, 0, static_cast<float>(size % 90 + 1), static_cast<float>(size)}, false,
                    false, 1);
      r.EndFrame();
    }
    std::size_t held = r.RasterSizes(pic.file).size();
    EXPECT_LT(held, 600u);
    EXPECT_GE(held, 1u);
  }
}

}  // namespace
}  // namespace ui::sdl::test
