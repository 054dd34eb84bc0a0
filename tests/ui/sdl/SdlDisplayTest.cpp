// The desktop window on SDL's offscreen video driver (software renderer): its size and the UI
// root's, the frames it draws, the events its input hook hands on, the device services it
// installs, screenshots; and the headless display and Display::Open beside it.
#include "ui/sdl/SdlDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/Context.h"
#include "engine/Device.h"
#include "engine/Loop.h"
#include "ui/Context.h"
#include "ui/Root.h"
#include "ui/RootLink.h"
#include "ui/headless/HeadlessDisplay.h"
#include "ui/sdl/SdlRenderer.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui::sdl::test {
namespace {

// A plain coloured box, drawn over its whole rectangle.
class ColourBox : public Widget {
 public:
  explicit ColourBox(Color color) : color_(color) {}
  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override {
    // Both corners go through the transform and the size is their difference, so scaling needs no
    // separate step: at half scale a 400 x 800 box at (200, 400) maps to (100, 200) and (300,
    // 600), a 200 x 400 rectangle.
    Vec2 a = toWindow.Apply({0, 0}), b = toWindow.Apply({Width(), Height()});
    renderer.FillShape(Shape::Rect, {a.x, a.y, b.x - a.x, b.y - a.y}, color_, alpha);
  }

 private:
  Color color_;
};

// A picture stretched over the whole rectangle.
class PictureBox : public Widget {
 public:
  explicit PictureBox(Picture picture) : picture_(std::move(picture)) {}
  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override {
    Vec2 a = toWindow.Apply({0, 0}), b = toWindow.Apply({Width(), Height()});
    renderer.DrawPicture(picture_, {a.x, a.y, b.x - a.x, b.y - a.y}, false, false, alpha);
  }

 private:
  Picture picture_;
};

// Only the kind is filled in and the other fields keep their defaults, which is enough for the
// minimise and restore events handed straight to Apply.
InputEvent Event(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
 public:
  // Keeps the name pointer itself, so the name has to outlive the object; the callers pass string
  // literals. A null value removes the variable for the object's life instead of setting it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change below, because setenv may invalidate the pointer
    // getenv returned. The optional stays empty for a variable that was not set, which differs
    // from one set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Each test opens its window with Open and then drives frames by hand with loop_->Step(), reading
// the result back through Shown. The loop has to exist before Open, and a test that needs another
// clock replaces it first.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { loop_ = std::make_unique<engine::Loop>(engine::ClockMode::Virtual); }
  // The display goes before the loop, the reverse of how they were made. Both are gone before the
  // contexts and the environment variables, which are members and last until the fixture itself is
  // destroyed.
  void TearDown() override {
    display_.reset();
    loop_.reset();
  }

  // Opens the window; skips the test when the offscreen driver cannot run here at all.
  SdlDisplay& Open(DisplayOptions options = {}) {
    std::string error;
    // The new window is opened before the assignment lets go of an older one, so a test that opens
    // a second window resets display_ first.
    display_ = SdlDisplay::Open(options, error);
    // An exception instead of an ASSERT, because gtest's fatal assertions return without a value
    // and this function has to return a reference.
    if (!display_) throw std::runtime_error("cannot open the offscreen window: " + error);
    return *display_;
  }
  // Looks through the drivers built into this SDL, which needs no initialised video subsystem. It
  // tells that the driver exists, not that it will start.
  bool OffscreenAvailable() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      if (std::string(SDL_GetVideoDriver(i)) == "offscreen") return true;
    return false;
  }
  // The last presented frame: the offscreen driver's window surface.
  Color Shown(int x, int y) { return PixelAt(SDL_GetWindowSurface(display_->Window()), x, y); }
  // SDL_PushEvent takes a pointer to a mutable event, hence the copy. It returns 1 when the event
  // was queued, 0 when a filter dropped it and a negative number on an error. The event is dealt
  // with in the next Step.
  void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
  }
  // Takes the rectangle in design units, not window pixels, and adds the box to the current Root.
  // The box is returned so that a test can move it or listen to its clicks.
  std::shared_ptr<ColourBox> AddBox(Color color, Rect design) {
    auto box = std::make_shared<ColourBox>(color);
    box->SetPosition(design.x, design.y);
    box->SetSize(design.w, design.h);
    Root::Instance().AddChild(box);
    return box;
  }

  // Members are built in the order they are declared, so these variables are set before the
  // contexts exist and before SDL reads them in Open, and are put back after everything below is
  // destroyed. Keep them first.
  ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv renderDriver_{"SDL_RENDER_DRIVER", "software"};
  // The offscreen driver loads the system's EGL when it starts, though a software renderer never
  // uses it, and that library leaks; naming an EGL library that does not exist keeps it out.
  ScopedEnv noEgl_{"SDL_VIDEO_EGL_DRIVER", "no-egl-for-the-software-renderer"};
  engine::Context engine_;
  Context ui_;
  std::unique_ptr<engine::Loop> loop_;
  std::unique_ptr<SdlDisplay> display_;
};

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper function it
// would leave only the helper and the test body would go on.
#define SKIP_WITHOUT_OFFSCREEN() \
  if (!OffscreenAvailable()) GTEST_SKIP() << "this SDL has no offscreen video driver"

TEST_F(SdlDisplayTest, OpensAtTheAskedSizeAndTellsTheRootItsPixels) {
  SKIP_WITHOUT_OFFSCREEN();
  struct Case {
    int w, h;
  };
  // Two shapes, 9:16 and 3:4, so that a size or aspect ratio fixed somewhere in the code would
  // fail one of them.
  for (Case c : {Case{540, 960}, Case{300, 400}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    SdlDisplay& d = Open(DisplayOptions{false, c.w, c.h, false});
    int w = 0, h = 0;
    SDL_GetWindowSize(d.Window(), &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // The root is compared with the display's pixel size and not with the asked size, since window
    // units and pixels can differ on a dense screen.
    EXPECT_EQ(Root::Instance().ScreenWidth(), d.PixelWidth());
    EXPECT_EQ(Root::Instance().ScreenHeight(), d.PixelHeight());
    EXPECT_EQ(d.PixelHeight(), c.h);
    EXPECT_STREQ(SDL_GetWindowTitle(d.Window()), kWindowTitle);
    EXPECT_NE(SDL_GetWindowFlags(d.Window()) & SDL_WINDOW_RESIZABLE, 0u);
    // Closes this window before the next turn opens another, as Open's assignment would otherwise
    // keep both alive for a moment.
    display_.reset();
  }
}

TEST_F(SdlDisplayTest, EachFrameDrawsTheRootScaledToTheWindowUnlessMinimised) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  Root::Instance().SetClearColor(kBlue);
  // Design units: the 1920 design height fills 960 pixels, so everything is halved.
  AddBox(kRed, {200, 400, 400, 800});
  loop_->Step();
  // The box covers window pixels 100..300 x 200..600. The samples lie one or two pixels inside and
  // outside its edges, so a wrong scale or offset shows while rounding at the edge itself does not
  // matter.
  EXPECT_TRUE(Near(Shown(101, 201), kRed)) << Describe(Shown(101, 201));
  EXPECT_TRUE(Near(Shown(298, 598), kRed)) << Describe(Shown(298, 598));
  EXPECT_TRUE(Near(Shown(99, 201), kBlue)) << Describe(Shown(99, 201));
  EXPECT_TRUE(Near(Shown(302, 500), kBlue)) << Describe(Shown(302, 500));

  // Applied directly, without SDL's queue, so the test does not depend on the offscreen driver
  // being able to minimise a window.
  display_->Apply(Event(InputEvent::Kind::Minimised));
  // The new clear colour is the probe: a frame drawn while minimised would turn the background
  // green, and the first frame after restoring must do so.
  Root::Instance().SetClearColor(kGreen);
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kBlue)) << "drawn while minimised: " << Describe(Shown(10, 10));
  display_->Apply(Event(InputEvent::Kind::Restored));
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kGreen)) << Describe(Shown(10, 10));
}

// The software renderer keeps the window's pixels, so a frame draws only what changed: a pixel
// painted into the window by hand outside the change survives, the changed part shows the new
// frame, a frame that changes nothing draws nothing, and a window event redraws it all.
TEST_F(SdlDisplayTest, OnlyTheChangedPartIsDrawnAgain) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  Root::Instance().SetClearColor(kBlue);
  // In window pixels the green box covers 0..540 x 0..300 and the red one 50..150 x 500..600. The
  // move below takes the red box to 200..300 x 500..600, well away from the green one.
  AddBox(kGreen, {0, 0, 1080, 600});
  auto mover = AddBox(kRed, {100, 1000, 200, 200});
  loop_->Step();
  // The surface pointer is used across several frames, which holds because SDL keeps a window's
  // surface valid until the window is resized, and nothing here resizes it.
  SDL_Surface* window = SDL_GetWindowSurface(display_->Window());
  // The pitch counts bytes, so the row is found on a byte pointer and only then indexed as pixels.
  // This relies on four bytes to a pixel; the colour itself is packed in the window's own format.
  auto paint = [&](int x, int y) {
    auto* row = static_cast<std::uint8_t*>(window->pixels) + y * window->pitch;
    reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGB(window->format, 255, 0, 255);
  };
  // Neither box nor the background has this colour, so finding it again proves that no drawing
  // touched the pixel.
  const Color kMagenta{255, 0, 255, 255};
  paint(10, 10);    // in the green box, far from the change
  paint(250, 550);  // where the red box will be
  mover->SetPosition(400, 1000);
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kMagenta))
      << "drawn outside the change: " << Describe(Shown(10, 10));
  EXPECT_TRUE(Near(Shown(250, 550), kRed)) << Describe(Shown(250, 550));
  EXPECT_TRUE(Near(Shown(60, 550), kBlue)) << "the box's old place: " << Describe(Shown(60, 550));
  std::string error;
  SurfacePtr whole = RenderFrame(
      display_->PixelWidth(), display_->PixelHeight(), [](Renderer& r) { DrawRoot(r); }, error);
  ASSERT_TRUE(whole) << error;
  // These rows hold the box's old and new places and the background around them, so leftovers of
  // the old frame would show. Every seventh pixel keeps the comparison quick.
  for (int y = 400; y < 700; y += 7)
    for (int x = 0; x < 540; x += 7) {
      if (x == 10 && y == 10) continue;
      ASSERT_TRUE(Near(Shown(x, y), PixelAt(whole.get(), x, y)))
          << "at (" << x << ", " << y << "): shown " << Describe(Shown(x, y)) << ", whole frame "
          << Describe(PixelAt(whole.get(), x, y));
    }
  // Painted where the red box now stands and with nothing moved since, so only a needless redraw
  // could remove it.
  paint(250, 550);
  loop_->Step();
  EXPECT_TRUE(Near(Shown(250, 550), kMagenta)) << "a frame that changes nothing was drawn";
  // After an expose event the kept pixels can no longer be relied on, so both painted spots must
  // be covered again, though the root itself has not changed.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(display_->Window());
  SDL_PushEvent(&exposed);
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kGreen)) << "an exposed window was not drawn whole";
  EXPECT_TRUE(Near(Shown(250, 550), kRed)) << Describe(Shown(250, 550));
}

// A card of opaque pixels between rounded corners, moved over what lies below it: its part of
// the frame is drawn from the card up where the card hides the rest, and every pixel shows what
// the whole frame shows, in the corners too, where what lies below shows through.
TEST_F(SdlDisplayTest, WhatAnOpaquePictureHidesIsDrawnFromThePictureUp) {
  SKIP_WITHOUT_OFFSCREEN();
  TempDir dir;
  // The corner radius is 2 of 10 units. Drawn 200 pixels high, the card therefore has 40 rows at
  // its top and 40 at its bottom that are not opaque from side to side.
  Picture card{dir.Write("card.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                         "viewBox='0 0 10 10'><rect width='10' height='10' rx='2' "
                         "fill='#00ff00'/></svg>"),
               10, 10};
  DisplayOptions options;
  // A folder of this test's own, so that rasters left by other runs cannot change which ones get
  // made here.
  options.rasterFolder = (dir.Path() / "rasters").string();
  auto& renderer = static_cast<SdlRenderer&>(Open(options).GetRenderer());
  Root::Instance().SetClearColor(kBlue);
  AddBox(kRed, {0, 600, 1080, 400});  // window rows 300..500, below the card's top half
  auto box = std::make_shared<PictureBox>(card);
  box->SetPosition(200, 500);  // window pixels 100..300 x 250..450
  box->SetSize(400, 400);
  Root::Instance().AddChild(box);
  // Frames with the card at rest come first, so that the move below is the only change in the
  // frame under test.
  loop_->Step();
  loop_->Step();
  // Twenty design units are ten window pixels, so the part to redraw spans the card's old rows
  // from 250 and its new ones down to 460.
  box->SetPosition(200, 520);
  loop_->Step();
  // The rectangle within which the last frame skipped what lies below the card; null means that
  // the frame was drawn from the bottom up everywhere.
  const SDL_Rect* hidden = renderer.Hidden();
  ASSERT_NE(hidden, nullptr) << "the card's part was drawn all from below";
  // The card (window 100..300 x 260..460) less its rounded rows (2/10 of its height, 40 pixels)
  // and the moved part's own edges.
  EXPECT_GE(hidden->x, 100);
  EXPECT_LE(hidden->x + hidden->w, 300);
  // The new top edge 260 plus 40 rounded rows gives 300, and the bottom edge 460 less 40 gives
  // 420. A larger rectangle would leave out the red box or the background where the corners let
  // them show.
  EXPECT_GE(hidden->y, 300);
  EXPECT_LE(hidden->y + hidden->h, 420);
  // At most 200 x 120 = 24000 pixels can be hidden. Asking for more than 20000 rules out a sliver
  // that would pass the bounds above and save next to nothing.
  EXPECT_GT(hidden->w * hidden->h, 200 * 100);
  std::string error;
  SurfacePtr whole = RenderFrame(
      display_->PixelWidth(), display_->PixelHeight(), [](Renderer& r) { DrawRoot(r); }, error);
  ASSERT_TRUE(whole) << error;
  // Reaches ten pixels past the card on the left and right and covers its old place as well, so
  // all four corners and the strip it has just left are compared.
  for (int y = 240; y < 480; y += 2)
    for (int x = 90; x < 310; x += 2)
      ASSERT_TRUE(Near(Shown(x, y), PixelAt(whole.get(), x, y)))
          << "at (" << x << ", " << y << "): shown " << Describe(Shown(x, y)) << ", whole frame "
          << Describe(PixelAt(whole.get(), x, y));
}

// Pictures over a frame's share of rasterising open coarse and get their own rasters in later
// frames, each drawn in its own part of the kept window: in the frame a picture's raster is made,
// the window shows it as the whole frame does, everywhere it lies.
TEST_F(SdlDisplayTest, APictureSharpenedInALaterFrameIsDrawnSharpInThatFrame) {
  SKIP_WITHOUT_OFFSCREEN();
  TempDir dir;
  // Stripes a pixel wide at the rasters' sizes: a coarse raster scaled up shows them blurred.
  std::string stripes =
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
      "<rect width='40' height='40' fill='#ffffff'/>";
  // Twenty black stripes at the even columns over white give sharp edges across the whole picture,
  // so there is hardly a place where a scaled-up raster could pass for a sharp one.
  for (int x = 0; x < 40; x += 2)
    stripes += "<rect x='" + std::to_string(x) + "' width='1' height='40' fill='#000000'/>";
  stripes += "</svg>";
  // The same drawing under two file names, because RasterSizes is asked by file and the two
  // pictures have to be told apart.
  const Picture big{dir.Write("big.svg", stripes), 40, 40};
  const Picture small{dir.Write("small.svg", stripes), 40, 40};
  DisplayOptions options;
  options.rasterFolder = (dir.Path() / "rasters").string();
  // The pictures need 40000 and 25600 pixels, each above the limit by itself, so this also covers
  // a picture that can never fit in a frame's share.
  options.rasterPixelsPerFrame = 20000;  // neither fits: 200 x 200 and 160 x 160 pixels
  auto& renderer = static_cast<SdlRenderer&>(Open(options).GetRenderer());
  Root::Instance().SetClearColor(kBlue);
  AddBox(kRed, {0, 0, 1080, 1000});
  struct Placed {
    const Picture& picture;
    SDL_Rect window;  // the design rectangle at the window's half scale
  };
  const Placed placed[] = {{big, {50, 50, 200, 200}}, {small, {300, 50, 160, 160}}};
  for (const Placed& p : placed) {
    auto box = std::make_shared<PictureBox>(p.picture);
    // Doubled back into design units: the 200 pixel picture at window (50, 50) becomes a 400 unit
    // box at (100, 100).
    box->SetPosition(p.window.x * 2.0f, p.window.y * 2.0f);
    box->SetSize(p.window.w * 2.0f, p.window.h * 2.0f);
    Root::Instance().AddChild(box);
  }
  std::string error;
  // Drawn once before the loop runs. Nothing in the root moves afterwards, so the same reference
  // serves all the frames below.
  SurfacePtr whole = RenderFrame(
      display_->PixelWidth(), display_->PixelHeight(), [](Renderer& r) { DrawRoot(r); }, error);
  ASSERT_TRUE(whole) << error;
  int sharp = 0;
  for (int frame = 0; frame < 6; ++frame) {
    loop_->Step();
    // Counted anew in each frame, so after the loop it tells how many pictures are sharp in the
    // last frame, not how often one was seen sharp.
    sharp = 0;
    for (const Placed& p : placed) {
      const auto sizes = renderer.RasterSizes(p.picture.file);
      // A picture without a raster of exactly its window size is still drawn coarse and may differ
      // from the reference, so it is passed over in this frame.
      if (std::find(sizes.begin(), sizes.end(), std::pair{p.window.w, p.window.h}) == sizes.end())
        continue;
      ++sharp;
      // Every column is compared because the stripes change from left to right; the picture is the
      // same all the way down, so every third row will do.
      for (int y = p.window.y; y < p.window.y + p.window.h; y += 3)
        for (int x = p.window.x; x < p.window.x + p.window.w; ++x)
          ASSERT_TRUE(Near(Shown(x, y), PixelAt(whole.get(), x, y)))
              << "frame " << frame << ", " << p.picture.file << " at (" << x << ", " << y
              << "): shown " << Describe(Shown(x, y)) << ", whole frame "
              << Describe(PixelAt(whole.get(), x, y));
    }
  }
  EXPECT_EQ(sharp, 2) << "both pictures got their own rasters";
}

TEST_F(SdlDisplayTest, OnTheWallClockAFrameIsDrawnOnlyWhenSomethingMayHaveChanged) {
  SKIP_WITHOUT_OFFSCREEN();
  // The virtual-clock loop is destroyed before its successor is built, so the two never exist
  // together, and Open follows so that the display works with the wall-clock loop.
  loop_.reset();
  loop_ = std::make_unique<engine::Loop>(engine::ClockMode::Wall);
  Open();
  Root::Instance().SetClearColor(kBlue);
  loop_->Step();
  ASSERT_TRUE(Near(Shown(10, 10), kBlue)) << "the first frame is drawn";

  // Changed from outside the loop, with no event behind it, so the frames below count as idle and
  // the window keeps the old colour.
  Root::Instance().SetClearColor(kGreen);
  for (int i = 0; i < 3; ++i) loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kBlue))
      << "an idle frame draws nothing: " << Describe(Shown(10, 10));

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(display_->Window());
  Push(exposed);
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kGreen)) << "an event of the window draws the frame";

  Root::Instance().SetClearColor(kRed);
  // The callback does nothing on purpose: that the loop ran an event is enough for a frame to be
  // drawn, whatever the event did.
  loop_->Post([] {});
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kRed)) << "a frame that ran an event is drawn";
}

// A picture drawn from a stand-in raster (its size changed since the frame before) gets its own
// raster in the next frame, though nothing moves any more and the wall clock draws no idle frame.
TEST_F(SdlDisplayTest, APictureDrawnFromAStandInGetsItsOwnRasterInTheNextFrame) {
  SKIP_WITHOUT_OFFSCREEN();
  loop_.reset();
  loop_ = std::make_unique<engine::Loop>(engine::ClockMode::Wall);
  TempDir dir;
  Picture green{
      dir.Write("green.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                "viewBox='0 0 10 10'><rect width='10' height='10' fill='#00ff00'/></svg>"),
      10, 10};
  DisplayOptions options;
  options.rasterFolder = (dir.Path() / "rasters").string();
  auto& renderer = static_cast<SdlRenderer&>(Open(options).GetRenderer());
  auto box = std::make_shared<PictureBox>(green);
  box->SetSize(40, 40);
  Root::Instance().AddChild(box);
  loop_->Step();
  // The root is scaled to the window: the picture's first raster tells by how much.
  const std::vector<std::pair<int, int>> first = renderer.RasterSizes(green.file);
  ASSERT_EQ(first.size(), 1u);
  // The box grows from 40 to 60 units, so its second raster is half as large again. At half scale,
  // for example, 20 pixels become 30. Reading the first size from the renderer keeps the test free
  // of a fixed scale.
  const int small = first[0].first, large = small * 3 / 2;

  // Resized inside a posted event, because on the wall clock a change made outside the loop would
  // not get a frame drawn.
  loop_->Post([&] { box->SetSize(60, 60); });
  loop_->Step();
  // Still only the first raster, while the sample below lies near the far corner of the enlarged
  // box: the old raster was stretched to fill it.
  EXPECT_EQ(renderer.RasterSizes(green.file), first) << "no stand-in was drawn";
  EXPECT_TRUE(Near(Shown(large - 2, large - 2), kGreen)) << Describe(Shown(large - 2, large - 2));
  const std::vector<std::pair<int, int>> both{{small, small}, {large, large}};
  // No event is posted for this step. The second raster can appear only if the frame before it
  // left word that another one was needed.
  loop_->Step();
  EXPECT_EQ(renderer.RasterSizes(green.file), both) << "the frame after a stand-in was not drawn";
  // One more frame must add nothing, which shows that the picture settles once it has its own
  // raster.
  loop_->Step();
  EXPECT_EQ(renderer.RasterSizes(green.file), both);
}

TEST_F(SdlDisplayTest, NoFrameIsDrawnOnceTheGameIsQuitting) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  Root::Instance().SetClearColor(kBlue);
  loop_->Step();
  Root::Instance().SetClearColor(kGreen);
  // Asked for before the step, so the very frame that follows must already leave the window alone.
  // On the virtual clock it would otherwise show the new clear colour.
  loop_->RequestQuit();
  loop_->Step();
  EXPECT_TRUE(Near(Shown(10, 10), kBlue)) << Describe(Shown(10, 10));
}

TEST_F(SdlDisplayTest, MinimisedHandlerHearsEachChangeOnce) {
  SKIP_WITHOUT_OFFSCREEN();
  SdlDisplay& d = Open();
  std::vector<bool> heard;
  d.SetMinimisedHandler([&](bool minimised) { heard.push_back(minimised); });
  using Kind = InputEvent::Kind;
  // Five events but three changes: the repeated Minimised and the repeated Restored leave the
  // state as it was and must not reach the handler.
  for (Kind k : {Kind::Minimised, Kind::Minimised, Kind::Restored, Kind::Restored, Kind::Minimised})
    d.Apply(Event(k));
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(d.Minimised());
}

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

TEST_F(SdlDisplayTest, QueuedKeysReachTheKeyHandlerInTheInputHook) {
  SKIP_WITHOUT_OFFSCREEN();
  SdlDisplay& d = Open();
  std::vector<std::string> keys;
  d.SetKeyHandler([&](const std::string& key) { keys.push_back(key); });
  Push(KeyDown(SDLK_m));
  Push(KeyDown(SDLK_SPACE));
  // Pushing only queues the events; the handler is called from within the loop's step, never from
  // SDL_PushEvent.
  EXPECT_TRUE(keys.empty());
  loop_->Step();
  // The handler gets names and not key codes, letters in upper case, in the order the keys were
  // pressed.
  EXPECT_EQ(keys, (std::vector<std::string>{"M", "Space"}));
}

TEST_F(SdlDisplayTest, F11AndAltEnterToggleFullscreen) {
  SKIP_WITHOUT_OFFSCREEN();
  SdlDisplay& d = Open();
  std::vector<std::string> keys;
  d.SetKeyHandler([&](const std::string& key) { keys.push_back(key); });
  ASSERT_FALSE(d.Fullscreen());
  Push(KeyDown(SDLK_F11));
  loop_->Step();
  EXPECT_TRUE(d.Fullscreen());
  // The second shortcut undoes what the first did, so the two are shown to share one state and not
  // to switch in one direction each.
  Push(KeyDown(SDLK_RETURN, KMOD_LALT));
  loop_->Step();
  EXPECT_FALSE(d.Fullscreen());
  EXPECT_TRUE(keys.empty()) << "the fullscreen keys reached the game";
}

TEST_F(SdlDisplayTest, OpensFullscreenWhenAsked) {
  SKIP_WITHOUT_OFFSCREEN();
  // The options are filled by position: headless, width, height, fullscreen.
  SdlDisplay& d = Open(DisplayOptions{false, 540, 960, true});
  EXPECT_TRUE(d.Fullscreen());
}

TEST_F(SdlDisplayTest, ClosingTheWindowRequestsQuit) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  loop_->Step();
  // Checked after a step without the event, so that the request seen below can only come from
  // SDL_QUIT.
  EXPECT_FALSE(loop_->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  loop_->Step();
  EXPECT_TRUE(loop_->QuitRequested());
}

TEST_F(SdlDisplayTest, ResizingRescalesTheRoot) {
  SKIP_WITHOUT_OFFSCREEN();
  SdlDisplay& d = Open();
  Root::Instance().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
  SDL_SetWindowSize(d.Window(), 270, 480);
  loop_->Step();
  EXPECT_EQ(Root::Instance().ScreenWidth(), 270);
  EXPECT_EQ(Root::Instance().ScreenHeight(), 480);
  // Matching by height gives 480 / 1920 = 0.25, half the scale of the 960 pixel window this test
  // opened with.
  EXPECT_FLOAT_EQ(Root::Instance().ContentScale(), 480 / kDesignHeight);
}

TEST_F(SdlDisplayTest, MouseClicksReachTheRootInWindowPixels) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  auto box = AddBox(kRed, {200, 400, 400, 800});  // window pixels 100..300 x 200..600
  int clicks = 0;
  box->AddClickListener([&] { ++clicks; });
  auto button = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  // Window pixel (150, 300) is design point (300, 600), inside the box. A click takes both the
  // press and the release, and one step handles the two in order.
  Push(button(SDL_MOUSEBUTTONDOWN, 150, 300));
  Push(button(SDL_MOUSEBUTTONUP, 150, 300));
  loop_->Step();
  EXPECT_EQ(clicks, 1);
  // Fifty pixels left of the box's edge at 100, on the same row, so only the horizontal position
  // decides.
  Push(button(SDL_MOUSEBUTTONDOWN, 50, 300));
  Push(button(SDL_MOUSEBUTTONUP, 50, 300));
  loop_->Step();
  EXPECT_EQ(clicks, 1) << "a click beside the box reached it";
}

TEST_F(SdlDisplayTest, TouchesReachTheRootAndTheirMouseCopiesDoNot) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  auto box = AddBox(kRed, {200, 400, 400, 800});
  int clicks = 0;
  box->AddClickListener([&] { ++clicks; });
  auto finger = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = 1;
    return e;
  };
  // SDL also reports touches as mouse events and marks those with SDL_TOUCH_MOUSEID. Each copy
  // here is a release at the finger's own spot, queued right after the touch event it would
  // accompany.
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONUP;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  copy.button.x = 150;
  copy.button.y = 300;
  // SDL gives finger positions as fractions of the window, so the pixels are divided by its size.
  // The touch lands on the same spot as the click in the mouse test.
  Push(finger(SDL_FINGERDOWN, 150 / 540.0f, 300 / 960.0f));
  Push(copy);
  Push(finger(SDL_FINGERUP, 150 / 540.0f, 300 / 960.0f));
  Push(copy);
  loop_->Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlDisplayTest, InstallsTheDesktopDeviceWhileOpen) {
  SKIP_WITHOUT_OFFSCREEN();
  Open();
  engine::Device& device = engine::Device::Current();
  EXPECT_NE(&device, &engine::DefaultHeadlessDevice());
  // Chinese and Latin characters together, to show that UTF-8 text comes back from the clipboard
  // unchanged.
  device.SetClipboardText("兑换码 ABC123");
  EXPECT_EQ(device.ClipboardText(), "兑换码 ABC123");
  device.SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  device.SetSleepTimeout(engine::SleepTimeout::SystemSetting);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  display_.reset();
  // Asks for the current device again instead of using the reference from above, which named the
  // device of the window that is now closed.
  EXPECT_EQ(&engine::Device::Current(), &engine::DefaultHeadlessDevice());
}

TEST_F(SdlDisplayTest, ScreenshotHasTheWindowSizeAndShowsTheRoot) {
  SKIP_WITHOUT_OFFSCREEN();
  TempDir dir;
  SdlDisplay& d = Open();
  Root::Instance().SetClearColor(kBlue);
  AddBox(kRed, {200, 400, 400, 800});
  std::string path = (dir.Path() / "shot.png").string(), error;
  // No step comes before this, so the picture cannot be a copy of an earlier frame: the screenshot
  // draws the root by itself.
  ASSERT_TRUE(d.SaveScreenshot(path, error)) << error;
  SurfacePtr argb = LoadPng(path);
  ASSERT_TRUE(argb);
  EXPECT_EQ(argb->w, 540);
  EXPECT_EQ(argb->h, 960);
  EXPECT_TRUE(Near(PixelAt(argb.get(), 150, 300), kRed)) << Describe(PixelAt(argb.get(), 150, 300));
  EXPECT_TRUE(Near(PixelAt(argb.get(), 50, 50), kBlue)) << Describe(PixelAt(argb.get(), 50, 50));
}

TEST_F(SdlDisplayTest, ScreenshotThatCannotBeWrittenSaysWhere) {
  SKIP_WITHOUT_OFFSCREEN();
  SdlDisplay& d = Open();
  std::string error;
  EXPECT_FALSE(d.SaveScreenshot("/nonexistent-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

TEST_F(SdlDisplayTest, NoDisplayIsReportedWithAHintToRunHeadless) {
  // These cover the fixture's offscreen setting for this test only. With the x11 driver forced and
  // no display named, SDL has nothing to connect to, even on a desktop machine.
  ScopedEnv x11("SDL_VIDEODRIVER", "x11");
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  std::string error;
  std::unique_ptr<Display> d = Display::Open(DisplayOptions{}, error);
  EXPECT_FALSE(d);
  EXPECT_NE(error.find("no display available"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST_F(SdlDisplayTest, OpenRefusesAWindowOfNoSize) {
  std::string error;
  // One bad width for a window and one bad height for a headless display, so the check is shown to
  // come before the choice between the two.
  for (DisplayOptions o :
       {DisplayOptions{false, 0, 960, false}, DisplayOptions{true, 540, -1, false}}) {
    // Without this the message of the first case could satisfy the search in the second.
    error.clear();
    EXPECT_FALSE(Display::Open(o, error));
    EXPECT_NE(error.find("is not a size"), std::string::npos) << error;
  }
}

TEST_F(SdlDisplayTest, HeadlessDisplayDrawsTheRootWhenAskedAndScreenshotsAtItsSize) {
  std::string error;
  std::unique_ptr<Display> d = Display::Open(DisplayOptions{true, 300, 400, false}, error);
  ASSERT_TRUE(d) << error;
  auto* headless = dynamic_cast<HeadlessDisplay*>(d.get());
  ASSERT_TRUE(headless);
  EXPECT_EQ(Root::Instance().ScreenWidth(), 300);
  EXPECT_EQ(Root::Instance().ScreenHeight(), 400);
  auto box = AddBox(kRed, {0, 0, 960, 960});  // content scale 400 / 1920
  loop_->Step();
  loop_->Step();
  // The box, 200 pixels wide, where it is now.
  auto boxAt = [&](float x) {
    // The box is known by its width: 960 design units at 400 / 1920 are 200 pixels. Half a pixel
    // of slack allows for float rounding in the scale.
    for (const DrawCall& call : headless->Recorder().Calls())
      if (call.kind == DrawCall::Kind::Shape && std::abs(call.rect.w - 200) < 0.5f &&
          std::abs(call.rect.x - x) < 0.5f)
        return true;
    return false;
  };
  EXPECT_TRUE(boxAt(0));
  box->SetPosition(480, 0);
  loop_->Step();
  // 480 design units at the same scale are 100 pixels, so the box now spans 100..300 and touches
  // the right edge.
  EXPECT_TRUE(boxAt(100)) << "the recorder shows the root as it is now";

  TempDir dir;
  std::string path = (dir.Path() / "headless.png").string();
  ASSERT_TRUE(d->SaveScreenshot(path, error)) << error;
  SurfacePtr argb = LoadPng(path);
  ASSERT_TRUE(argb);
  EXPECT_EQ(argb->w, 300);
  EXPECT_EQ(argb->h, 400);
  // The box reaches down to row 200, so the first point lies in it and the second, at row 300,
  // shows the background.
  EXPECT_TRUE(Near(PixelAt(argb.get(), 100, 100), kRed)) << Describe(PixelAt(argb.get(), 100, 100));
  EXPECT_TRUE(Near(PixelAt(argb.get(), 250, 300), kBlack))
      << Describe(PixelAt(argb.get(), 250, 300));
}

TEST_F(SdlDisplayTest, HeadlessDisplayWritesScreenshotsThroughTheWriterItIsGivenAndNeedsOne) {
  int width = 0, height = 0;
  std::string where;
  bool drew = false;
  HeadlessDisplay display(DisplayOptions{true, 30, 40, false},
                          [&](int w, int h, const std::function<void(Renderer&)>& draw,
                              const std::string& path, std::string& error) {
                            width = w;
                            height = h;
                            where = path;
                            // Runs the drawing it was handed without making any pixels, which
                            // proves that the callback can be used from inside the writer.
                            RecordingRenderer recorder;
                            draw(recorder);
                            drew = true;
                            // The failure is made up here, and both the false and this text must
                            // reach the caller of SaveScreenshot unchanged.
                            error = path + ": the disk is full";
                            return false;
                          });
  std::string error;
  EXPECT_FALSE(display.SaveScreenshot("/shots/a.png", error)) << "the writer's answer";
  EXPECT_EQ(error, "/shots/a.png: the disk is full");
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(where, "/shots/a.png");
  EXPECT_TRUE(drew);
  // A missing writer is refused when the display is built, not at the first screenshot.
  EXPECT_THROW(HeadlessDisplay(DisplayOptions{true, 30, 40, false}, nullptr),
               std::invalid_argument);
}

}  // namespace
}  // namespace ui::sdl::test
