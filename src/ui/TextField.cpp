// Text fields: layout when first read after a change, lines drawn aligned in the box.
#include "ui/TextField.h"

namespace ui {
namespace {
std::size_t g_layouts = 0;  // TextField::LayoutCount
}  // namespace

std::size_t TextField::LayoutCount() {
  return g_layouts;
}

// Auto size starts as Both, so the box of a new field depends on its lines too; MarkWaiting tells
// the widget that its layout waits.
TextField::TextField() {
  MarkWaiting();
}

void TextField::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  MarkWaiting();
}

void TextField::SetStyle(const TextStyle& style) {
  style_ = style;
  MarkWaiting();
}

void TextField::SetFontSize(int size) {
  style_.size = size;
  MarkWaiting();
}

void TextField::SetColor(Color color) {
  // No layout is marked: Draw passes the current style_ to the renderer, so the kept lines take
  // the new colour.
  style_.color = color;
}

void TextField::SetAutoSize(TextAutoSize autoSize) {
  // Which of the box's sides the lines size depends on the way the box was sized before: what
  // waits is laid out in the old way first.
  Block();
  autoSize_ = autoSize;
  MarkWaiting();
}

void TextField::SetSingleLine(bool singleLine) {
  singleLine_ = singleLine;
  MarkWaiting();
}

void TextField::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  MarkWaiting();
}

void TextField::OnSizeChanged() {
  // LayOut sets the size itself; without this test that would mark the lines it has just made as
  // waiting again.
  if (!laying_) MarkWaiting();
}

void TextField::MarkWaiting() {
  blockWaiting_ = true;
  if (autoSize_ != TextAutoSize::None) MarkLayoutWaiting();
}

void TextField::SettleLayoutNow() {
  Block();
}

void TextField::LayOut() {
  // Cleared before Width() is read below, since that read may settle a waiting layout through
  // Block and would enter LayOut again.
  blockWaiting_ = false;
  bool wrap = !singleLine_ && autoSize_ != TextAutoSize::Both;
  // Unwrapped text is keyed with width 0, so resizing its box reuses the lines.
  const LaidWith with{style_.size, style_.bold, wrap ? Width() : 0, lineSpacing_};
  if (!laidOut_ || with != laidWith_ || text_ != laidText_) {
    block_ = Font::Layout(text_, style_, with.maxWidth, lineSpacing_);
    ++g_layouts;
    laidWith_ = with;
    laidText_ = text_;
    laidOut_ = true;
  }
  laying_ = true;
  if (autoSize_ == TextAutoSize::Both) SetSize(block_.width, block_.height);
  if (autoSize_ == TextAutoSize::Height) SetSize(Width(), block_.height);
  laying_ = false;
}

void TextField::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  if (text_.empty()) return;
  Block();
  float top = 0;
  // A block 40 high in a box of 100 starts at 30; one of 120 starts at -10, overflowing evenly
  // above and below.
  if (valign_ == VAlign::Middle) top = (Height() - block_.height) / 2;
  if (valign_ == VAlign::Bottom) top = Height() - block_.height;
  for (const TextLine& line : block_.lines) {
    if (line.text.empty()) continue;
    float left = 0;
    if (align_ == HAlign::Center) left = (Width() - line.width) / 2;
    if (align_ == HAlign::Right) left = Width() - line.width;
    Vec2 p = toWindow.Apply({left, top + line.y});
    renderer.DrawText(line.text, style_, p.x, p.y, toWindow.sy, alpha);
  }
}

}  // namespace ui
