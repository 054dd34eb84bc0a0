// The size an SVG document declares for itself, read from its root element without rasterising
// it: the width and height attributes (in px, pt, pc, mm, cm or in, at 96 pixels an inch), or the
// viewBox's width and height where an attribute is missing or relative (%, em, ex). The image
// codec would rasterise a document read without a size at this size, so a document that declares
// more than kMaxSvgSide pixels on a side is refused before any raster is made, by `rollgame check`
// (ui/PackageCheck.cpp) and by the renderer (ui/sdl/SvgRaster.h) alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// No picture of the game comes near this (the largest is the 1080 x 1920 background).
inline constexpr double kMaxSvgSide = 8192;

struct SvgSize {
  double width = 0, height = 0;
};

// The declared size, or none when the root element is not found or declares no usable size.
std::optional<SvgSize> DeclaredSvgSize(std::string_view document);

// Empty when the document may be rasterised; otherwise why not ("declares 30000 x 30000 pixels,
// past the limit of 8192 a side").
std::string SvgSizeProblem(std::string_view document);

}  // namespace ui
