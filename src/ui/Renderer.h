// What the UI tree asks of a drawing back end. The UI root walks its widgets each frame in child
// order and issues these calls in window pixels (the content scale already applied). The SDL back
// end draws them; the headless twin records them, so tests can check what would be on screen.
//
// Main thread only. Drawing never fails: a picture that cannot be read is drawn as nothing and
// reported once through engine::Log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ui {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// A picture of a package: an SVG or PNG file, drawn scaled to the destination (an SVG is
// rasterised at the size it is drawn, so it stays sharp).
struct Picture {
  std::filesystem::path file;
  // The picture's own size in design units, as the package gives it.
  float width = 0, height = 0;
};

// A corner of a textured triangle: where it goes in window pixels, where it reads the picture
// (u across, v down, 0 .. 1 of the picture) and the colour that multiplies the picture there.
struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color;
};

enum class HAlign { Left, Center, Right };

struct TextStyle {
  int size = 32;  // in design units; the renderer scales it with the content scale
  Color color;
  bool bold = false;
};

enum class Shape { Rect, Ellipse };

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void BeginFrame(Color clear) = 0;
  // dest in window pixels; a flip mirrors the picture inside dest (negative widget scale).
  virtual void DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                           float alpha) = 0;
  // One laid-out line of UTF-8 text with its top-left corner at (x, y) in window pixels, drawn at
  // style.size * scale pixels.
  // Triangles of a picture, three vertices each, in window pixels, so a picture can be turned and
  // sheared (the bones of an animation). An SVG is rasterised at about the pixel size the
  // triangles stretch it to. A count that is not a multiple of three leaves the rest out.
  virtual void DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                             float alpha) = 0;
  virtual void DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                        float scale, float alpha) = 0;
  virtual void FillShape(Shape shape, const Rect& dest, Color color, float alpha) = 0;
  virtual void PushClip(const Rect& clip) = 0;
  virtual void PopClip() = 0;
  virtual void EndFrame() = 0;
};

}  // namespace ui
