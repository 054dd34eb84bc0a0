// Text fields: one UTF-8 text in a box, with size, colour, weight, horizontal and vertical
// alignment, wrapping and automatic sizing. The lines are laid out (ui::Font) when the text or
// the style changes, never while drawing.
//
// Auto size: Both makes the box as big as the text (no wrapping); Height keeps the width, wraps
// in it and makes the box as tall as the lines; None keeps the box and wraps in its width unless
// the field is single-line. Main thread only.
#pragma once

#include <string>

#include "ui/Font.h"
#include "ui/Widget.h"

namespace ui {

enum class VAlign { Top, Middle, Bottom };
enum class TextAutoSize { None, Both, Height };

class TextField : public Widget {
 public:
  TextField();

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  const TextStyle& Style() const { return style_; }
  void SetStyle(const TextStyle& style);
  void SetFontSize(int size);
  void SetColor(Color color);
  HAlign Align() const { return align_; }
  void SetAlign(HAlign align) { align_ = align; }
  VAlign VerticalAlign() const { return valign_; }
  void SetVerticalAlign(VAlign valign) { valign_ = valign; }
  TextAutoSize AutoSize() const { return autoSize_; }
  void SetAutoSize(TextAutoSize autoSize);
  bool SingleLine() const { return singleLine_; }
  void SetSingleLine(bool singleLine);
  void SetLineSpacing(float spacing);

  // The laid-out lines (design units, relative to the text block's top-left).
  const TextBlock& Block() const { return block_; }

  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 protected:
  void OnSizeChanged() override;

 private:
  void Relayout();

  std::string text_;
  TextStyle style_;
  HAlign align_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
  TextAutoSize autoSize_ = TextAutoSize::Both;
  bool singleLine_ = false;
  float lineSpacing_ = 0;
  TextBlock block_;
  // What block_ was laid out from besides the text: a change of colour, or a style set again,
  // lays nothing out again.
  struct LaidWith {
    int size = 0;
    bool bold = false;
    float maxWidth = 0, lineSpacing = 0;
    bool operator==(const LaidWith&) const = default;
  };
  LaidWith laidWith_;
  std::string laidText_;
  bool laidOut_ = false;
  bool laying_ = false;
};

// The text field a package marks as "rich". Markup is not interpreted: the text is shown as it is
// given, which is all the game's tips need; the kind exists so bindings can ask for it.
class RichTextField : public TextField {};

}  // namespace ui
