// The recording twin of the drawing back end.
#include "ui/RecordingRenderer.h"

#include <algorithm>

namespace ui {

void RecordingRenderer::BeginFrame(Color) {
  calls_.clear();
}

void RecordingRenderer::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool,
                                    float alpha) {
  calls_.push_back({DrawCall::Kind::Picture, dest, picture.file.string(), alpha, {}, flipX, {}});
}

void RecordingRenderer::DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                                      float alpha) {
  DrawCall call{DrawCall::Kind::Triangles, {}, picture.file.string(), alpha, {}, false, {}};
  call.vertices.assign(vertices.begin(), vertices.begin() + vertices.size() / 3 * 3);
  if (!call.vertices.empty()) {
    float x0 = call.vertices[0].x, x1 = x0, y0 = call.vertices[0].y, y1 = y0;
    for (const Vertex& v : call.vertices) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
    }
    call.rect = {x0, y0, x1 - x0, y1 - y0};
  }
  calls_.push_back(std::move(call));
}

void RecordingRenderer::DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                                 float scale, float alpha) {
  calls_.push_back({DrawCall::Kind::Text, {x, y, scale, 0}, utf8, alpha, style.color, false, {}});
}

void RecordingRenderer::FillShape(Shape, const Rect& dest, Color color, float alpha) {
  calls_.push_back({DrawCall::Kind::Shape, dest, {}, alpha, color, false, {}});
}

void RecordingRenderer::PushClip(const Rect& clip) {
  calls_.push_back({DrawCall::Kind::PushClip, clip, {}, 1, {}, false, {}});
}

void RecordingRenderer::PopClip() {
  calls_.push_back({DrawCall::Kind::PopClip, {}, {}, 1, {}, false, {}});
}

const DrawCall* RecordingRenderer::FindText(const std::string& text) const {
  for (const DrawCall& c : calls_)
    if (c.kind == DrawCall::Kind::Text && c.detail == text) return &c;
  return nullptr;
}

namespace {
const DrawCall* FindOf(const std::vector<DrawCall>& calls, DrawCall::Kind kind,
                       const std::string& fileSuffix) {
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
