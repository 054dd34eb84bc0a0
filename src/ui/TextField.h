// Text fields: one UTF-8 text in a box, with size, colour, weight, horizontal and vertical
// alignment, wrapping and automatic sizing. A change of the text or the style only marks the
// lines for layout; they are laid out (ui::Font) when something first reads them or the box they
// size (Block, Width, Height, drawing, hit testing), so a text changed many times between two
// reads, or never read at all (a headless session draws nothing), is laid out once or not at all.
// What a read gets is what laying out at every change would have given.
//
// Auto size: Both makes the box as big as the text (no wrapping); Height keeps the width, wraps
// in it and makes the box as tall as the lines; None keeps the box and wraps in its width unless
// the field is single-line. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "ui/Font.h"
#include "ui/Widget.h"

namespace ui {

enum class VAlign { Top, Middle, Bottom };
enum class TextAutoSize { None, Both, Height };

class TextField : public Widget {
 public:
  TextField();

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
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
  const TextBlock& Block() const {
    if (blockWaiting_) const_cast<TextField*>(this)->LayOut();
    return block_;
  }
  // How many times text fields of this process were laid out (ui::Font asked for the lines).
  static std::size_t LayoutCount();

  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 protected:
  void OnSizeChanged() override;
  void SettleLayoutNow() override;

 private:
  // The lines are to be laid out again; the box waits for them too unless it keeps its own size.
  void MarkWaiting();
  void LayOut();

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
  bool blockWaiting_ = true;
};

// The text field a package marks as "rich". Markup is not interpreted: the text is shown as it is
// given, which is all the game's tips need; the kind exists so bindings can ask for it.
class RichTextField : public TextField {};

}  // namespace ui
