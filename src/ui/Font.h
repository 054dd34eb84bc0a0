// Text measurement and line layout, in design units, with the same font file the renderer draws
// with, so the headless twin wraps and sizes texts exactly as the window does.
//
// Lines break at explicit "\n", at spaces between Latin words, and before or after any Han (CJK)
// character; a word wider than the line is broken between characters. Closing punctuation
// ("，。！？、；：」』）" and their ASCII forms) is never put at the start of a line.
//
// The font opens on first use (SDL_ttf needs no display). When the font file cannot be opened a
// fixed-width estimate is used and the reason is logged once. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Renderer.h"

namespace ui {

// The CJK font every text of the game is measured and drawn with.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct TextLine {
  std::string text;
  float width = 0;  // design units
  float y = 0;      // top of the line, from the top of the text block
};

struct TextBlock {
  std::vector<TextLine> lines;
  float width = 0, height = 0;
};

namespace Font {
// Width of one line of text at a style's size, in design units.
float MeasureWidth(std::string_view utf8, const TextStyle& style);
// Distance between two baselines at a size, in design units.
float LineHeight(const TextStyle& style);
// Lays out a text; maxWidth <= 0 means no wrapping (only "\n" breaks lines). lineSpacing is
// added between lines. The block is the font's own, good until the next Layout: a caller copies
// it into a block of its own, whose room the copy reuses (and never lays out a text that is a
// line of such a block, which the layout may write over).
const TextBlock& Layout(std::string_view utf8, const TextStyle& style, float maxWidth,
                        float lineSpacing);
// How many layouts were worked out afresh; a text laid out again in the same size, boldness,
// width and spacing soon after is served from memory.
std::size_t LaidOutAfresh();
// How many widths the font itself has measured; a width asked for again (same text, size and
// boldness) is served from memory.
std::size_t MeasuredByFont();
// False when the font could not be opened and estimates are in use.
bool Available();
}  // namespace Font

}  // namespace ui
