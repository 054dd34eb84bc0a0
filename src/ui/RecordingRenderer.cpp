// The recording twin of the drawing back end.
#include "ui/RecordingRenderer.h"

namespace ui {

void RecordingRenderer::BeginFrame(Color) {
  used_ = 0;
}

void RecordingRenderer::EndFrame() {
  calls_.resize(used_);
  ++frames_;
}

DrawCall& RecordingRenderer::Record(DrawCall::Kind kind, const Rect& rect, float alpha, Color color,
                                    bool flipX) {
  if (used_ == calls_.size()) calls_.emplace_back();
  DrawCall& c = calls_[used_++];
  c.kind = kind;
  c.rect = rect;
  c.alpha = alpha;
  c.color = color;
  c.flipX = flipX;
  c.detail.clear();
  return c;
}

void RecordingRenderer::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool,
                                    float alpha) {
  Record(DrawCall::Kind::Picture, dest, alpha, {}, flipX).detail.assign(picture.file.native());
}

void RecordingRenderer::DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                                 float scale, float alpha) {
  Record(DrawCall::Kind::Text, {x, y, scale, 0}, alpha, style.color, false).detail.assign(utf8);
}

void RecordingRenderer::FillShape(Shape, const Rect& dest, Color color, float alpha) {
  Record(DrawCall::Kind::Shape, dest, alpha, color, false);
}

void RecordingRenderer::PushClip(const Rect& clip) {
  Record(DrawCall::Kind::PushClip, clip, 1, {}, false);
}

void RecordingRenderer::PopClip() {
  Record(DrawCall::Kind::PopClip, {}, 1, {}, false);
}

const DrawCall* RecordingRenderer::FindText(const std::string& text) const {
  for (const DrawCall& c : calls_)
    if (c.kind == DrawCall::Kind::Text && c.detail == text) return &c;
  return nullptr;
}

const DrawCall* RecordingRenderer::FindPicture(const std::string& fileSuffix) const {
  for (const DrawCall& c : calls_)
    if (c.kind == DrawCall::Kind::Picture && c.detail.size() >= fileSuffix.size() &&
        c.detail.compare(c.detail.size() - fileSuffix.size(), fileSuffix.size(), fileSuffix) == 0)
      return &c;
  return nullptr;
}

}  // namespace ui
