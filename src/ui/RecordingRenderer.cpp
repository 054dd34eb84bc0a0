// The recording twin of the drawing back end.
#include "ui/RecordingRenderer.h"

#include <algorithm>

namespace ui {

// Only the count is reset; the old records stay in calls_ for Record to overwrite.
void RecordingRenderer::BeginFrame(Color) {
  used_ = 0;
}

// Drops records left from a longer frame: after 5 calls, a frame of 3 is cut to 3. Before this,
// Calls() can still show old ones at the end.
void RecordingRenderer::EndFrame() {
  calls_.resize(used_);
  ++frames_;
}

// The reference holds only until the next Record, which may grow the vector and move its records.
DrawCall& RecordingRenderer::Record(DrawCall::Kind kind, const Rect& rect, float alpha, Color color,
                                    bool flipX) {
  if (used_ == calls_.size()) calls_.emplace_back();
  DrawCall& c = calls_[used_++];
  c.kind = kind;
  c.rect = rect;
  c.alpha = alpha;
  c.color = color;
  c.flipX = flipX;
  // Clearing keeps the buffers for reuse, and stops a shape or clip from showing the text or
  // vertices of the record it replaces.
  c.detail.clear();
  c.vertices.clear();
  return c;
}

void RecordingRenderer::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool,
                                    float alpha) {
  Record(DrawCall::Kind::Picture, dest, alpha, {}, flipX).detail.assign(picture.file.native());
}

void RecordingRenderer::DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                                      float alpha) {
  DrawCall& c = Record(DrawCall::Kind::Triangles, {}, alpha, {}, false);
  c.detail.assign(picture.file.native());
  // Integer division drops an incomplete triangle: 8 vertices give 8 / 3 * 3 = 6.
  c.vertices.assign(vertices.begin(), vertices.begin() + vertices.size() / 3 * 3);
  if (c.vertices.empty()) return;
  // Starts from the first vertex, not zero, which would stretch the box to the origin. Corners at
  // x 10 and 30 give x = 10, w = 20.
  float x0 = c.vertices[0].x, x1 = x0, y0 = c.vertices[0].y, y1 = y0;
  for (const Vertex& v : c.vertices) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  c.rect = {x0, y0, x1 - x0, y1 - y0};
}

void RecordingRenderer::DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                                 float scale, float alpha) {
  Record(DrawCall::Kind::Text, {x, y, scale, 0}, alpha, style.color, false).detail.assign(utf8);
}

void RecordingRenderer::FillShape(Shape, const Rect& dest, Color color, float alpha) {
  Record(DrawCall::Kind::Shape, dest, alpha, color, false);
}

// Clips are recorded in sequence but not applied, so calls between push and pop keep their full
// rectangles.
void RecordingRenderer::PushClip(const Rect& clip) {
  Record(DrawCall::Kind::PushClip, clip, 1, {}, false);
}

void RecordingRenderer::PopClip() {
  Record(DrawCall::Kind::PopClip, {}, 1, {}, false);
}

// The pointer leads into calls_, so read it before the next frame is recorded.
const DrawCall* RecordingRenderer::FindText(const std::string& text) const {
  for (const DrawCall& c : calls_)
    if (c.kind == DrawCall::Kind::Text && c.detail == text) return &c;
  return nullptr;
}

namespace {
const DrawCall* FindOf(const std::vector<DrawCall>& calls, DrawCall::Kind kind,
                       const std::string& fileSuffix) {
  // The size test comes first, or the subtraction would wrap. For "img/star.svg" and "star.svg"
  // the comparison starts at 12 - 8 = 4; an empty suffix matches the first call of the kind.
  for (const DrawCall& c : calls)
    if (c.kind == kind && c.detail.size() >= fileSuffix.size() &&
        c.detail.compare(c.detail.size() - fileSuffix.size(), fileSuffix.size(), fileSuffix) == 0)
      return &c;
  return nullptr;
}
}  // namespace

const DrawCall* RecordingRenderer::FindPicture(const std::string& fileSuffix) const {
  return FindOf(calls_, DrawCall::Kind::Picture, fileSuffix);
}

const DrawCall* RecordingRenderer::FindTriangles(const std::string& fileSuffix) const {
  return FindOf(calls_, DrawCall::Kind::Triangles, fileSuffix);
}

}  // namespace ui
