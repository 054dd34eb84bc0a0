// The headless twin of the drawing back end: it keeps every draw call of the last frame, so a
// test can check what would be on screen (which pictures, which texts, where, how faded). A frame
// like the last one reuses its records, so drawing the same screen again allocates nothing.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/Renderer.h"

namespace ui {

struct DrawCall {
  enum class Kind { Picture, Triangles, Text, Shape, PushClip, PopClip };
  Kind kind;
  // destination in window pixels (text: x, y and the scale in w; triangles: the bounding box)
  Rect rect;
  std::string detail;  // picture file or text
  float alpha = 1;
  Color color;
  bool flipX = false;
  std::vector<Vertex> vertices;  // triangles only
};

class RecordingRenderer : public Renderer {
 public:
  void BeginFrame(Color clear) override;
  void DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                   float alpha) override;
  void DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                     float alpha) override;
  void DrawText(const std::string& utf8, const TextStyle& style, float x, float y, float scale,
                float alpha) override;
  void FillShape(Shape shape, const Rect& dest, Color color, float alpha) override;
  void PushClip(const Rect& clip) override;
  void PopClip() override;
  void EndFrame() override;

  const std::vector<DrawCall>& Calls() const { return calls_; }
  int Frames() const { return frames_; }
  // The first text call showing exactly this text, or null.
  const DrawCall* FindText(const std::string& text) const;
  // The first picture call whose file name ends with this suffix, or null.
  const DrawCall* FindPicture(const std::string& fileSuffix) const;
  // The first triangles call of a picture whose file name ends with this suffix, or null.
  const DrawCall* FindTriangles(const std::string& fileSuffix) const;

 private:
  DrawCall& Record(DrawCall::Kind kind, const Rect& rect, float alpha, Color color, bool flipX);

  std::vector<DrawCall> calls_;
  std::size_t used_ = 0;  // records of the frame being drawn
  int frames_ = 0;
};

}  // namespace ui
