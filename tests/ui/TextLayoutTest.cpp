// Text layout with the game's CJK font: Chinese wraps at any Han character, Latin at spaces,
// closing punctuation never starts a line, and fields size themselves.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Font.h"
#include "ui/RecordingRenderer.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

std::string Joined(const TextBlock& b) {
  std::string s;
  for (const auto& l : b.lines) s += l.text;
  return s;
}

TEST(TextLayout, TheGameFontIsThere) {
  EXPECT_TRUE(Font::Available()) << "expected " << kFontFile;
}

TEST(TextLayout, ChineseWrapsAtAnyHanCharacterWithinTheWidth) {
  TextStyle style;
  style.size = 40;
  const std::string text = "观看次数达到上限休息一下再来玩吧";
  float one = Font::MeasureWidth("观", style);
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
  float maxWidth = Font::MeasureWidth("dice again", style) + 1;
  TextBlock b = Font::Layout("roll the dice again", style, maxWidth, 0);
  ASSERT_EQ(b.lines.size(), 2u);
  EXPECT_EQ(b.lines[0].text, "roll the");
  EXPECT_EQ(b.lines[1].text, "dice again");
}

TEST(TextLayout, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
  TextStyle style;
  style.size = 30;
  float maxWidth = Font::MeasureWidth("abcd", style) + 1;
  TextBlock b = Font::Layout("abcdefghij", style, maxWidth, 0);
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
  EXPECT_EQ(b.lines[0].text, "小心锅里，");
  EXPECT_EQ(b.lines[1].text.rfind("，", 0), std::string::npos);
}

TEST(TextLayout, NewlinesBreakAndSpacingAddsBetweenLines) {
  TextStyle style;
  style.size = 32;
  TextBlock b = Font::Layout("前进3步\n倒退2步", style, 0, 10);
  ASSERT_EQ(b.lines.size(), 2u);
  EXPECT_EQ(b.lines[1].text, "倒退2步");
  EXPECT_FLOAT_EQ(b.lines[1].y, Font::LineHeight(style) + 10);
}

class TextFieldTest : public UiTest {};

TEST_F(TextFieldTest, AutoSizeBothFitsTheBoxToTheText) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(50);
  t->SetText("游戏主页");
  EXPECT_FLOAT_EQ(t->Width(), Font::MeasureWidth("游戏主页", t->Style()));
  EXPECT_FLOAT_EQ(t->Height(), Font::LineHeight(t->Style()));
}

TEST_F(TextFieldTest, AutoSizeHeightWrapsInTheWidthAndGrowsDown) {
  auto t = std::make_shared<TextField>();
  t->SetFontSize(40);
  t->SetAutoSize(TextAutoSize::Height);
  t->SetSize(Font::MeasureWidth("骰子", t->Style()) + 1, 10);
  t->SetText("骰子数量不足");
  EXPECT_EQ(t->Block().lines.size(), 3u);
  EXPECT_FLOAT_EQ(t->Height(), 3 * Font::LineHeight(t->Style()));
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
  EXPECT_EQ(Font::MeasuredByFont(), measured + 3) << "each differs in text, size or weight";
  EXPECT_GT(largerWidth, first * 1.8f);
  EXPECT_GE(boldWidth, first);
  EXPECT_GT(other, 0);
}

}  // namespace
}  // namespace ui::test
