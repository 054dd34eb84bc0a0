// The recording twin of the drawing back end.
#include "ui/RecordingRenderer.h"

namespace ui {

void RecordingRenderer::BeginFrame(Color) {
  calls_.clear();
}

void RecordingRenderer::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool,
                                    float alpha) {
  calls_.push_back({DrawCall::Kind::Picture, dest, picture.file.string(), alpha, {}, flipX});
}

void RecordingRenderer::DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                                 float scale, float alpha) {
  calls_.push_back({DrawCall::Kind::Text, {x, y, scale, 0}, utf8, alpha, style.color, false});
}

void RecordingRenderer::FillShape(Shape, const Rect& dest, Color color, float alpha) {
  calls_.push_back({DrawCall::Kind::Shape, dest, {}, alpha, color, false});
}

void RecordingRenderer::PushClip(const Rect& clip) {
  calls_.push_back({DrawCall::Kind::PushClip, clip, {}, 1, {}, false});
}

void RecordingRenderer::PopClip() {
  calls_.push_back({DrawCall::Kind::PopClip, {}, {}, 1, {}, false});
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
