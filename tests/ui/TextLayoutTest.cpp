// Text layout with the game's CJK font: Chinese wraps at any Han character, Latin at spaces,
// closing punctuation never starts a line, and fields size themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Utf8.h"
#include "ui/Font.h"
#include "ui/RecordingRenderer.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

// Adds nothing between the lines, so the result equals the laid-out text only if no space or
// newline was dropped at a break.
std::string Joined(const TextBlock& b) {
  std::string s;
  for (const auto& l : b.lines) s += l.text;
  return s;
}

// The tests below measure their expected widths with this font, so if it is missing, look here
// before the failures that follow.
TEST(TextLayout, TheGameFontIsThere) {
  EXPECT_TRUE(Font::Available()) << "expected " << kFontFile;
}

TEST(TextLayout, ChineseWrapsAtAnyHanCharacterWithinTheWidth) {
  TextStyle style;
  style.size = 40;
  const std::string text = "观看次数达到上限休息一下再来玩吧";
  float one = Font::MeasureWidth("观", style);
  // Half a character of slack lets five characters fit whatever the rounding, and never six. The
  // 16 characters then fill lines of 5, 5, 5 and 1.
  float maxWidth = one * 5.5f;
  TextBlock b = Font::Layout(text, style, maxWidth, 0);
  ASSERT_EQ(b.lines.size(), 4u);
  EXPECT_EQ(Joined(b), text);
  for (const auto& l : b.lines) {
    EXPECT_LE(l.width, maxWidth) << l.text;
    EXPECT_FLOAT_EQ(l.width, Font::MeasureWidth(l.text, style));
  }
  EXPECT_EQ(b.lines[0].text, "观看次数达");
  EXPECT_FLOAT_EQ(b.lines[1].y, Font::LineHeight(style));
  EXPECT_FLOAT_EQ(b.height, 4 * Font::LineHeight(style));
}

TEST(TextLayout, LatinWrapsAtSpacesAndKeepsWordsWhole) {
  TextStyle style;
  style.size = 30;
  // The extra pixel keeps rounding from pushing out text that should just fit. Other tests here
  // measure their box the same way.
  float maxWidth = Font::MeasureWidth("dice again", style) + 1;
  TextBlock b = Font::Layout("roll the dice again", style, maxWidth, 0);
  ASSERT_EQ(b.lines.size(), 2u);
  // The space at the break belongs to neither line.
  EXPECT_EQ(b.lines[0].text, "roll the");
  EXPECT_EQ(b.lines[1].text, "dice again");
}

TEST(TextLayout, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
  TextStyle style;
  style.size = 30;
  float maxWidth = Font::MeasureWidth("abcd", style) + 1;
  TextBlock b = Font::Layout("abcdefghij", style, maxWidth, 0);
  // The word has no spaces to drop, so the lines put together must give it back whole.
  EXPECT_EQ(Joined(b), "abcdefghij");
  EXPECT_EQ(b.lines[0].text, "abcd");
  for (const auto& l : b.lines) EXPECT_LE(l.width, maxWidth);
}

TEST(TextLayout, ClosingPunctuationNeverStartsALine) {
  TextStyle style;
  style.size = 40;
  float maxWidth = Font::MeasureWidth("小心锅里", style) + 1;
  TextBlock b = Font::Layout("小心锅里，有炸弹", style, maxWidth, 0);
  ASSERT_GE(b.lines.size(), 2u);
  // The comma is the fifth character and stays with the four before it, although the width was
  // measured for those four alone.
  EXPECT_EQ(b.lines[0].text, "小心锅里，");
  EXPECT_EQ(b.lines[1].text.rfind("，", 0), std::string::npos);
}

TEST(TextLayout, NewlinesBreakAndSpacingAddsBetweenLines) {
  TextStyle style;
  style.size = 32;
  // A maximum width of 0 means no wrapping, so the newline is the only break. The last argument is
  // the spacing added between lines.
  TextBlock b = Font::Layout("前进3步\n倒退2步", style, 0, 10);
  ASSERT_EQ(b.lines.size(), 2u);
  EXPECT_EQ(b.lines[1].text, "倒退2步");
  EXPECT_FLOAT_EQ(b.lines[1].y, Font::LineHeight(style) + 10);
}

// What the greedy breaker promises for any text: the lines hold the text's characters in order
// (only the spaces at a break are dropped), each fits unless it is a single unit, and no line
// could have taken the first unit of the next one.
TEST(TextLayout, EveryWrappedLineIsAsFullAsTheWidthAllows) {
  struct Case {
    const char* text;
    const char* widthOf;  // maxWidth: the width of this text, plus one
  };
  const Case cases[] = {
      {"roll the dice again and again", "the dice"},
      {"观看次数达到上限休息一下再来玩吧", "观看次"},
      {"前进3步 then 倒退2步，再来", "前进3步 t"},
      {"supercalifragilistic word", "super"},
      {"trailing spaces   ", "trailing"},
      {"小心锅里，有炸弹！真的", "小心锅"},
  };
  TextStyle style;
  style.size = 36;
  for (const Case& c : cases) {
    const float maxWidth = Font::MeasureWidth(c.widthOf, style) + 1;
    TextBlock b = Font::Layout(c.text, style, maxWidth, 0);
    ASSERT_FALSE(b.lines.empty()) << c.text;
    const std::string text = c.text;
    // Offsets are in bytes, not characters. A Han character takes three bytes in UTF-8.
    std::vector<std::size_t> starts;  // where each line begins in the text
    std::size_t pos = 0;
    for (const TextLine& line : b.lines) {
      while (pos < text.size() && text[pos] == ' ' && line.text.rfind(' ', 0) != 0) ++pos;
      // Stops the test at the first mismatch, since the offsets of later lines would be
      // meaningless.
      ASSERT_EQ(text.compare(pos, line.text.size(), line.text), 0)
          << c.text << ": expected '" << line.text << "' at byte " << pos;
      starts.push_back(pos);
      pos += line.text.size();
      EXPECT_FLOAT_EQ(line.width, Font::MeasureWidth(line.text, style)) << line.text;
    }
    // Only spaces may be left after the last line, as in the case that ends with three of them.
    EXPECT_EQ(text.find_first_not_of(' ', pos), std::string::npos)
        << c.text << ": left over '" << text.substr(pos) << "'";
    // The last line is left out, having no next line to take anything from.
    for (std::size_t i = 0; i + 1 < b.lines.size(); ++i) {
      // The next line's first unit: a Latin word, or one character.
      const std::size_t next = starts[i + 1];
      std::size_t end = next;
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && text[end] != ' ')
        ++end;
      // The scan above stops at once on a non-ASCII character. Next then steps over all its bytes,
      // so the character is not cut in half. After a word broken in the middle, the unit is the
      // rest of that word.
      if (end == next) engine::Utf8::Next(text, end);
      // Cut from the original text, so spaces dropped at the break count again. For the Chinese
      // case, first line 观看次 and next unit 数, this measures 观看次数, which must be too wide.
      const std::string joined = text.substr(starts[i], end - starts[i]);
      EXPECT_GT(Font::MeasureWidth(joined, style), maxWidth)
          << c.text << ": '" << joined << "' would have fitted on one line";
    }
    for (const TextLine& line : b.lines) {
      std::size_t chars = 0;
      for (std::size_t at = 0; at < line.text.size(); ++chars) engine::Utf8::Next(line.text, at);
      // Only a line of one character may be wider than the box (it cannot be broken).
      if (chars > 1) {
        EXPECT_LE(line.width, maxWidth) << c.text << ": '" << line.text << "'";
      }
    }
  }
}

TEST(TextLayout, TheSameTextInAnotherSizeWeightOrWidthIsLaidOutAnew) {
  TextStyle style;
  style.size = 30;
  const std::string text = "12345 金币";
  // Held as a copy, because later layouts may be written over the one kept for this request.
  const TextBlock plain = Font::Layout(text, style, 0, 0);
  TextStyle larger = style;
  larger.size = 60;
  // Twice the size should give about twice the width. The factor 1.8 leaves room for rounding of
  // the glyph widths.
  EXPECT_GT(Font::Layout(text, larger, 0, 0).width, plain.width * 1.8f);
  TextStyle bold = style;
  bold.bold = true;
  EXPECT_FLOAT_EQ(Font::Layout(text, bold, 0, 0).width, Font::MeasureWidth(text, bold));
  // Wide enough for the digits alone, so 金币 moves to a second line.
  const float narrow = Font::MeasureWidth("12345", style) + 1;
  EXPECT_EQ(Font::Layout(text, style, narrow, 0).lines.size(), 2u);
  // Only the spacing differs from the request just before, so it has to count when a kept layout
  // is looked up.
  EXPECT_EQ(Font::Layout(text, style, narrow, 10).lines[1].y, Font::LineHeight(style) + 10);
  EXPECT_EQ(Font::Layout(text, style, 0, 0).lines.size(), 1u) << "and back as it was";
  EXPECT_FLOAT_EQ(Font::Layout(text, style, 0, 0).width, plain.width);
}

TEST(TextLayout, TextsLaidOutInTurnAreWorkedOutOnceAndComeBackTheSame) {
  TextStyle style;
  style.size = 30;
  const float width = Font::MeasureWidth("金币金币", style);
  const std::string texts[] = {"+5", "金币金币金币金币 12345", "roll the dice again and again"};
  std::vector<TextBlock> first;
  // The counter runs on across tests, so only differences from this point mean anything. The 3
  // expected below also needs these texts not to have been laid out earlier with this style, width
  // and spacing.
  const std::size_t before = Font::LaidOutAfresh();
  for (const std::string& text : texts) first.push_back(Font::Layout(text, style, width, 4));
  EXPECT_EQ(Font::LaidOutAfresh() - before, 3u);
  // Asking for the texts in turn means that remembering just the latest one would not do: nine
  // more requests must all be answered from what was kept.
  for (int round = 0; round < 3; ++round)
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      const TextBlock& again = Font::Layout(texts[i], style, width, 4);
      ASSERT_EQ(again.lines.size(), first[i].lines.size()) << texts[i];
      for (std::size_t l = 0; l < again.lines.size(); ++l) {
        EXPECT_EQ(again.lines[l].text, first[i].lines[l].text);
        EXPECT_EQ(again.lines[l].width, first[i].lines[l].width);
        EXPECT_EQ(again.lines[l].y, first[i].lines[l].y);
      }
      EXPECT_EQ(again.width, first[i].width);
      EXPECT_EQ(again.height, first[i].height);
    }
  EXPECT_EQ(Font::LaidOutAfresh() - before, 3u) << "none laid out again";
  EXPECT_GT(first[1].lines.size(), 1u) << "the fixture wraps";
}

// More texts than the layouts kept: each is laid out over one kept before, with more or fewer
// lines than it, and none shows anything of the one before.
TEST(TextLayout, ALayoutOverAnEarlierOneHasOnlyItsOwnLines) {
  TextStyle style;
  style.size = 26;
  for (int i = 0; i < 200; ++i) {
    // Gives 4, 2, 3, 1, 4, 3, 1, 2 lines for the first eight texts, so the count goes both up and
    // down from one to the next. The number i in each line keeps all 200 texts different.
    const int count = i % 4 == 0 ? 4 : i % 3 + 1;
    std::vector<std::string> lines;
    std::string text;
    for (int l = 0; l < count; ++l) {
      lines.push_back("line " + std::to_string(l) + " of " + std::to_string(i));
      text += (l ? "\n" : "") + lines.back();
    }
    SCOPED_TRACE(text);
    const TextBlock& block = Font::Layout(text, style, 0, 3);
    ASSERT_EQ(block.lines.size(), lines.size());
    float widest = 0;
    for (int l = 0; l < count; ++l) {
      EXPECT_EQ(block.lines[l].text, lines[l]);
      EXPECT_FLOAT_EQ(block.lines[l].width, Font::MeasureWidth(lines[l], style));
      EXPECT_FLOAT_EQ(block.lines[l].y, l * (Font::LineHeight(style) + 3));
      widest = std::max(widest, block.lines[l].width);
    }
    EXPECT_FLOAT_EQ(block.width, widest);
    // Spacing goes between lines and not after the last: four lines have three gaps, which adds 9.
    EXPECT_FLOAT_EQ(block.height, count * Font::LineHeight(style) + (count - 1) * 3);
  }
}

TEST(TextLayout, AnEmptyTextIsOneEmptyLineALineHigh) {
  TextStyle style;
  style.size = 44;
  TextBlock b = Font::Layout("", style, 0, 0);
  // A caller can read the first line without asking whether there is any text, and an empty field
  // keeps the height of a line.
  ASSERT_EQ(b.lines.size(), 1u);
  EXPECT_EQ(b.lines[0].text, "");
  EXPECT_EQ(b.width, 0);
  EXPECT_FLOAT_EQ(b.height, Font::LineHeight(style));
}

class TextFieldTest : public UiTest {};

TEST_F(TextFieldTest, AutoSizeBothFitsTheBoxToTheText) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(50);
  t->SetText("游戏主页");
  // No auto size mode was set, so this also pins the default: the box follows the text in both
  // directions.
  EXPECT_FLOAT_EQ(t->Width(), Font::MeasureWidth("游戏主页", t->Style()));
  EXPECT_FLOAT_EQ(t->Height(), Font::LineHeight(t->Style()));
}

TEST_F(TextFieldTest, AutoSizeHeightWrapsInTheWidthAndGrowsDown) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(40);
  t->SetAutoSize(TextAutoSize::Height);
  // The height of 10 is only a start and gives way to the text. Six characters at two to a line
  // make three lines.
  t->SetSize(Font::MeasureWidth("骰子", t->Style()) + 1, 10);
  t->SetText("骰子数量不足");
  EXPECT_EQ(t->Block().lines.size(), 3u);
  EXPECT_FLOAT_EQ(t->Height(), 3 * Font::LineHeight(t->Style()));
}

TEST_F(TextFieldTest, ANarrowerBoxWrapsTheTextItAlreadyHas) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(40);
  t->SetAutoSize(TextAutoSize::Height);
  t->SetSize(2000, 10);
  t->SetText("骰子数量不足");
  EXPECT_EQ(t->Block().lines.size(), 1u);
  // The text is not set again, so the change of width alone has to cause the new wrapping. The
  // height passed is that of one line and is replaced by three.
  t->SetSize(Font::MeasureWidth("骰子", t->Style()) + 1, t->Height());
  EXPECT_EQ(t->Block().lines.size(), 3u);
  EXPECT_FLOAT_EQ(t->Height(), 3 * Font::LineHeight(t->Style()));
}

TEST_F(TextFieldTest, AStyleSetAgainFitsTheBoxToTheTextAgain) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(50);
  t->SetText("游戏主页");
  const Vec2 fitted = t->Size();
  // Forces a box that no longer fits. A style that differs only in colour leaves the text's
  // measurements alone, yet setting it must bring the fitted size back.
  t->SetSize(10, 10);
  TextStyle recoloured = t->Style();
  recoloured.color = {255, 0, 0, 255};
  t->SetStyle(recoloured);
  EXPECT_EQ(t->Size(), fitted);
  EXPECT_EQ(t->Style().color.r, 255);
  TextStyle bolder = recoloured;
  bolder.bold = true;
  t->SetStyle(bolder);
  EXPECT_FLOAT_EQ(t->Width(), Font::MeasureWidth("游戏主页", bolder));
}

TEST_F(TextFieldTest, ATextChangedManyTimesIsLaidOutOnceWhenRead) {
  auto t = std::make_shared<TextField>();
  t->SetStyle({.size = 40, .color = {}, .bold = true});
  const std::size_t before = TextField::LayoutCount();
  for (int coins = 100; coins < 150; ++coins) t->SetText(std::to_string(coins));
  // Fifty changes and no layout yet: setting a text only marks the work as due.
  EXPECT_EQ(TextField::LayoutCount(), before) << "nobody read it";
  // The first read of the width does the layout, with the last text, 149. Height and Block then
  // use the same result, so the count stays one higher.
  EXPECT_FLOAT_EQ(t->Width(), Font::MeasureWidth("149", t->Style()));
  EXPECT_EQ(TextField::LayoutCount(), before + 1);
  EXPECT_FLOAT_EQ(t->Height(), Font::LineHeight(t->Style()));
  EXPECT_EQ(t->Block().lines.at(0).text, "149");
  EXPECT_EQ(TextField::LayoutCount(), before + 1) << "read again, laid out once";
}

// Each case changes a field step by step; its twin is read after every step, so it is laid out
// at every change. The field read only at the end must come out the same.
TEST_F(TextFieldTest, AFieldReadOnlyAtTheEndEndsAsOneReadAtEveryChange) {
  // One case captures this by reference, so it has to stay declared before the cases and outlive
  // them.
  const float twoChars = Font::MeasureWidth("骰子", {.size = 40, .color = {}}) + 1;
  using Step = std::function<void(TextField&)>;
  // The third case is the delicate one: the width to wrap in comes from 骰子, a text not yet laid
  // out when the mode changes. The pending layout must be settled before switching to Height, or
  // the longer text would wrap in a stale width.
  const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
      {"both: text, size, text",
       {[](TextField& t) { t.SetText("游戏主页"); }, [](TextField& t) { t.SetFontSize(60); },
        [](TextField& t) { t.SetText("前进3步\n倒退2步"); }}},
      {"height: a box, then a narrower box",
       {[](TextField& t) { t.SetAutoSize(TextAutoSize::Height); },
        [](TextField& t) { t.SetSize(2000, 10); }, [](TextField& t) { t.SetText("骰子数量不足"); },
        [&](TextField& t) { t.SetSize(twoChars, t.Height()); }}},
      {"both, then height in the width the text gave",
       {[](TextField& t) { t.SetText("骰子数量不足"); }, [](TextField& t) { t.SetText("骰子"); },
        [](TextField& t) { t.SetAutoSize(TextAutoSize::Height); },
        [](TextField& t) { t.SetText("骰子数量不足"); }}},
      {"none, single line, spacing",
       {[](TextField& t) { t.SetAutoSize(TextAutoSize::None); },
        [](TextField& t) { t.SetSize(100, 300); },
        [](TextField& t) { t.SetText("roll the dice again"); },
        [](TextField& t) { t.SetLineSpacing(12); }, [](TextField& t) { t.SetSingleLine(true); },
        [](TextField& t) { t.SetSingleLine(false); }}},
      {"a style set again, then a box",
       {[](TextField& t) { t.SetText("复制成功"); },
        [](TextField& t) { t.SetStyle({.size = 30, .color = {}, .bold = true}); },
        [](TextField& t) { t.SetSize(5, 5); }}},
  };
  for (const auto& [name, steps] : cases) {
    auto lazy = std::make_shared<TextField>();
    auto eager = std::make_shared<TextField>();
    lazy->SetFontSize(40);
    eager->SetFontSize(40);
    for (const Step& step : steps) {
      step(*lazy);
      step(*eager);
      // The result is dropped on purpose; reading the size forces the layout that the lazy field
      // puts off.
      eager->Size();
    }
    EXPECT_EQ(lazy->Size(), eager->Size()) << name;
    const TextBlock &a = lazy->Block(), &b = eager->Block();
    EXPECT_FLOAT_EQ(a.width, b.width) << name;
    EXPECT_FLOAT_EQ(a.height, b.height) << name;
    // The counts must match before the lines are compared by index.
    ASSERT_EQ(a.lines.size(), b.lines.size()) << name;
    for (std::size_t i = 0; i < a.lines.size(); ++i) EXPECT_EQ(a.lines[i].text, b.lines[i].text);
  }
}

TEST_F(TextFieldTest, LinesAreDrawnAlignedInTheBox) {
  auto t = std::make_shared<TextField>();
  t->SetAutoSize(TextAutoSize::None);
  t->SetSingleLine(true);
  t->SetSize(600, 100);
  t->SetAlign(HAlign::Center);
  t->SetVerticalAlign(VAlign::Middle);
  t->SetText("复制成功");
  root().AddChild(t);
  RecordingRenderer r;
  root().Render(r);
  const DrawCall* call = r.FindText("复制成功");
  ASSERT_NE(call, nullptr);
  // The block is centred in the 600 by 100 box, half of the free space on either side. The field
  // sits at the root's origin, so box and window coordinates agree here.
  EXPECT_FLOAT_EQ(call->rect.x, (600 - t->Block().width) / 2);
  EXPECT_FLOAT_EQ(call->rect.y, (100 - t->Block().height) / 2);
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

TEST(TextLayout, AWidthIsMeasuredOnceForEachTextSizeAndWeight) {
  TextStyle style;
  style.size = 37;
  const float first = Font::MeasureWidth("12345 金币", style);
  // Read after the first measurement, so it does not matter whether that width was already known.
  const std::size_t measured = Font::MeasuredByFont();
  EXPECT_FLOAT_EQ(Font::MeasureWidth("12345 金币", style), first);
  EXPECT_EQ(Font::MeasuredByFont(), measured) << "the second width came from memory";

  TextStyle bold = style;
  bold.bold = true;
  const float boldWidth = Font::MeasureWidth("12345 金币", bold);
  TextStyle larger = style;
  larger.size = 74;
  const float largerWidth = Font::MeasureWidth("12345 金币", larger);
  const float other = Font::MeasureWidth("12346 金币", style);
  // Bold, the double size and the other text are one new measurement each. This holds while
  // nothing has measured them before, and sizes 37 and 74 are used nowhere else in these layout
  // tests.
  EXPECT_EQ(Font::MeasuredByFont(), measured + 3) << "each differs in text, size or weight";
  EXPECT_GT(largerWidth, first * 1.8f);
  // Bold may come out as wide as regular, so equality is allowed.
  EXPECT_GE(boldWidth, first);
  EXPECT_GT(other, 0);
}

}  // namespace
}  // namespace ui::test
