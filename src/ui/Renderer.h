// What the UI tree asks of a drawing back end. The UI root walks its widgets each frame in child
// order and issues these calls in window pixels (the content scale already applied). The SDL back
// end draws them; the headless twin records them, so tests can check what would be on screen.
//
// Main thread only. Drawing never fails: a picture that cannot be read is drawn as nothing and
// reported once through engine::Log.
#pragma once

#include <cstdint>
#include <filesystem>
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
  virtual void DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                        float scale, float alpha) = 0;
  virtual void FillShape(Shape shape, const Rect& dest, Color color, float alpha) = 0;
  virtual void PushClip(const Rect& clip) = 0;
  virtual void PopClip() = 0;
  virtual void EndFrame() = 0;
};

}  // namespace ui
