// Comparing a frame's draw calls with the last drawn frame's: nothing, a part, or the whole, with
// the same calls, changed ones, and calls that came or went.
#include "ui/sdl/FrameChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ui::sdl::test {
namespace {

using Call = FrameChanges::Call;
using Change = FrameChanges::Change;
constexpr int kW = 540, kH = 960;

// Every picture has the same hash, so two of them differ only in place, size or alpha.
Call Picture(int x, int y, int w = 50, int h = 40, std::uint8_t alpha = 255) {
  return Call{FrameChanges::kPicture, FrameChanges::Hash("a.svg"), 0, alpha, 0, {x, y, w, h}};
}

// The edits below address these calls by index: 0 clears, 1 is the background, 2 a free picture, 3
// opens a clip, 4 is the picture in it and 5 closes it. Changing the order here changes what every
// case means.
std::vector<Call> Scene() {
  return {Call{FrameChanges::kClear, 0, 0x102040ff, 0, 0, {0, 0, 1 << 30, 1 << 30}},
          Picture(0, 0, kW, kH),
          Picture(100, 100),
          Call{FrameChanges::kClipPush, 0, 0, 0, 0, {300, 300, 100, 100}},
          Picture(310, 310),
          Call{FrameChanges::kClipPop, 0, 0, 0, 0, {0, 0, 0, 0}}};
}

TEST(FrameChanges, TellsWhatAFrameChangesAgainstTheLastDrawnOne) {
  // The part is compared only when a part is expected, so the other rows leave it empty.
  struct Case {
    const char* name;
    std::function<void(std::vector<Call>&)> edit;
    Change expected;
    SDL_Rect part;
  };
  // A changed call counts with its old and its new area. The moved picture covered x 100 to 150
  // and y 100 to 140, and now covers x 120 to 170 and y 90 to 130, which together give {100, 90,
  // 70, 50}.
  const Case cases[] = {
      {"the same calls", [](std::vector<Call>&) {}, Change::None, {}},
      {"a picture moved",
       [](std::vector<Call>& c) { c[2] = Picture(120, 90); },
       Change::Part,
       {100, 90, 70, 50}},
      {"a picture faded",
       [](std::vector<Call>& c) { c[2] = Picture(100, 100, 50, 40, 128); },
       Change::Part,
       {100, 100, 50, 40}},
      {"another text in the same place",
       [](std::vector<Call>& c) { c[2].what = FrameChanges::Hash("b.svg"); },
       Change::Part,
       {100, 100, 50, 40}},
      {"a clip moved, its content not",
       [](std::vector<Call>& c) {
         // The old clip spans x 300 to 400 and the new one 320 to 420, so the part is 120 wide,
         // although the picture inside did not move.
         c[3].area = {320, 300, 100, 100};
       },
       Change::Part,
       {300, 300, 120, 100}},
      {"a sprite came on top",
       [](std::vector<Call>& c) { c.push_back(Picture(200, 220)); },
       Change::Part,
       {200, 220, 50, 40}},
      {"a sprite came between two pictures",
       [](std::vector<Call>& c) { c.insert(c.begin() + 3, Picture(200, 220)); },
       Change::Part,
       {200, 220, 50, 40}},
      {"a sprite went",
       [](std::vector<Call>& c) { c.erase(c.begin() + 2); },
       Change::Part,
       {100, 100, 50, 40}},
      {"a sprite came and another moved",
       [](std::vector<Call>& c) {
         // The two pictures alone would reach only to 170 and 140. The unchanged clip calls lie
         // between the moved call and the added one and count as well, so the part runs to the
         // clip's far corner, 300 + 100 = 400.
         c[2] = Picture(120, 90);
         c.push_back(Picture(0, 0));
       },
       Change::Part,
       {0, 0, 400, 400}},
      {"a clip came with what it clips",
       [](std::vector<Call>& c) {
         // The clip ends at x 450 but the picture at 460, and the expected width of 60 includes
         // both: a picture's area is not cut to its clip.
         c.push_back(Call{FrameChanges::kClipPush, 0, 0, 0, 0, {400, 400, 50, 50}});
         c.push_back(Picture(410, 410));
         c.push_back(Call{FrameChanges::kClipPop, 0, 0, 0, 0, {0, 0, 0, 0}});
       },
       Change::Part,
       {400, 400, 60, 50}},
      {"a clip went, what it clipped stayed",
       [](std::vector<Call>& c) { c.erase(c.begin() + 3); },
       Change::Whole,
       {}},
      {"a clip came around calls that stayed",
       [](std::vector<Call>& c) {
         // The calls in between are the same as before but are now cut to another area. Their own
         // rectangles cannot show that, so the whole frame is expected.
         c.insert(c.begin() + 2, Call{FrameChanges::kClipPush, 0, 0, 0, 0, {90, 90, 20, 20}});
         c.push_back(Call{FrameChanges::kClipPop, 0, 0, 0, 0, {0, 0, 0, 0}});
       },
       Change::Whole,
       {}},
      {"the frame is cleared again on top",
       [](std::vector<Call>& c) { c.push_back(Scene().front()); },
       Change::Whole,
       {}},
      {"another clear colour", [](std::vector<Call>& c) { c[0].colour = 0; }, Change::Whole, {}},
      {"a move partly off screen",
       [](std::vector<Call>& c) { c[2] = Picture(-20, 100); },
       Change::Part,
       {0, 100, 150, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object has no drawn frame to compare with, which is why the first comparison below
    // must answer Whole.
    FrameChanges changes;
    changes.Begin();
    for (const Call& call : Scene()) changes.Note(call);
    SDL_Rect part{};
    EXPECT_EQ(changes.Compare(kW, kH, part), Change::Whole) << "the first frame is whole";
    // This makes the noted calls the base that the next frame is compared with.
    changes.Drawn();
    std::vector<Call> next = Scene();
    c.edit(next);
    changes.Begin();
    for (const Call& call : next) changes.Note(call);
    // Cleared so that nothing left from the first comparison can pass for a result.
    part = {};
    ASSERT_EQ(changes.Compare(kW, kH, part), c.expected);
    if (c.expected == Change::Part) {
      // The part is also cut to the screen: the picture moved to x -20 ends at 30 and the old one
      // at 150, so the row expects x 0 and width 150.
      EXPECT_EQ(part.x, c.part.x);
      EXPECT_EQ(part.y, c.part.y);
      EXPECT_EQ(part.w, c.part.w);
      EXPECT_EQ(part.h, c.part.h);
    }
  }
}

TEST(FrameChanges, AForgottenFrameMakesTheNextOneWhole) {
  FrameChanges changes;
  // Two drawn frames in a row, without a comparison between them, leave the second as the base.
  for (int round = 0; round < 2; ++round) {
    changes.Begin();
    for (const Call& call : Scene()) changes.Note(call);
    changes.Drawn();
  }
  changes.Begin();
  for (const Call& call : Scene()) changes.Note(call);
  SDL_Rect part{};
  EXPECT_EQ(changes.Compare(kW, kH, part), Change::None);
  // The same noted calls gave None just before, so only the forgotten base can turn the answer
  // into Whole.
  changes.Forget();
  EXPECT_EQ(changes.Compare(kW, kH, part), Change::Whole);
}

}  // namespace
}  // namespace ui::sdl::test
