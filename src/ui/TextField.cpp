// Text fields: layout on change, lines drawn aligned in the box.
#include "ui/TextField.h"

namespace ui {

TextField::TextField() {
  Relayout();
}

void TextField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Relayout();
}

void TextField::SetStyle(const TextStyle& style) {
  style_ = style;
  Relayout();
}

void TextField::SetFontSize(int size) {
  style_.size = size;
  Relayout();
}

void TextField::SetColor(Color color) {
  style_.color = color;
}

void TextField::SetAutoSize(TextAutoSize autoSize) {
  autoSize_ = autoSize;
  Relayout();
}

void TextField::SetSingleLine(bool singleLine) {
  singleLine_ = singleLine;
  Relayout();
}

void TextField::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  Relayout();
}

void TextField::OnSizeChanged() {
  if (!laying_) Relayout();
}

void TextField::Relayout() {
  bool wrap = !singleLine_ && autoSize_ != TextAutoSize::Both;
  const LaidWith with{style_.size, style_.bold, wrap ? Width() : 0, lineSpacing_};
  if (!laidOut_ || with != laidWith_ || text_ != laidText_) {
    block_ = Font::Layout(text_, style_, with.maxWidth, lineSpacing_);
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
  float top = 0;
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
