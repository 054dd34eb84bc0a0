// Reading an SVG document's declared size (see SvgSize.h). Only the prolog (XML declaration,
// comments, document type) and the root element's start tag are read, as the SVG reader itself
// reads them: attribute values in single or double quotes, no entities.
#include "ui/SvgSize.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ui {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void SkipSpace(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
}

// Moves at past the prolog to the '<' of the first element; false when there is none.
bool FindRootElement(std::string_view text, std::size_t& at) {
  for (;;) {
    at = text.find('<', at);
    if (at == std::string_view::npos || at + 1 >= text.size()) return false;
    std::string_view rest = text.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("<?"))
      end = text.find("?>", at + 2);
    else if (rest.starts_with("<!--"))
      end = text.find("-->", at + 4);
    else if (rest.starts_with("<!"))
      end = text.find('>', at + 2);
    else
      return true;
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
}

// A number as the attribute gives it, and what follows it.
std::optional<double> Number(std::string_view text, std::string_view& unit) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || !std::isfinite(value)) return std::nullopt;
  unit = text.substr(static_cast<std::size_t>(end - copy.c_str()));
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  return value;
}

// A length in pixels; none for a relative unit or anything unreadable.
std::optional<double> Length(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  std::string_view unit;
  std::optional<double> value = Number(text, unit);
  if (!value) return std::nullopt;
  constexpr std::array<std::pair<std::string_view, double>, 7> kUnits{{
      {"", 1.0},
      {"px", 1.0},
      {"pt", 96.0 / 72},
      {"pc", 16.0},
      {"mm", 96.0 / 25.4},
      {"cm", 96.0 / 2.54},
      {"in", 96.0},
  }};
  for (const auto& [name, pixels] : kUnits)
    if (unit == name) return *value * pixels;
  return std::nullopt;
}

// The viewBox's width and height: its third and fourth numbers.
std::optional<SvgSize> ViewBox(std::string_view text) {
  std::array<double, 4> numbers{};
  for (double& n : numbers) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
    std::string_view rest;
    std::optional<double> value = Number(text, rest);
    if (!value) return std::nullopt;
    n = *value;
    text = text.substr(text.size() - rest.size());
  }
  return SvgSize{numbers[2], numbers[3]};
}

}  // namespace

std::optional<SvgSize> DeclaredSvgSize(std::string_view text) {
  std::size_t at = 0;
  if (!FindRootElement(text, at)) return std::nullopt;
  ++at;
  const std::size_t nameStart = at;
  while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') ++at;
  std::string_view name = text.substr(nameStart, at - nameStart);
  if (name != "svg" && !name.ends_with(":svg")) return std::nullopt;
  std::optional<double> width, height;
  std::optional<SvgSize> box;
  for (;;) {
    SkipSpace(text, at);
    if (at >= text.size() || text[at] == '>' || text[at] == '/') break;
    const std::size_t keyStart = at;
    while (at < text.size() && text[at] != '=' && !IsSpace(text[at]) && text[at] != '>') ++at;
    std::string_view key = text.substr(keyStart, at - keyStart);
    SkipSpace(text, at);
    if (at >= text.size() || text[at] != '=') return std::nullopt;
    ++at;
    SkipSpace(text, at);
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = text.substr(at + 1, close - at - 1);
    at = close + 1;
    if (key == "width")
      width = Length(value);
    else if (key == "height")
      height = Length(value);
    else if (key == "viewBox")
      box = ViewBox(value);
  }
  if (!width && box) width = box->width;
  if (!height && box) height = box->height;
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return SvgSize{*width, *height};
}

std::string SvgSizeProblem(std::string_view document) {
  std::optional<SvgSize> size = DeclaredSvgSize(document);
  if (!size || (size->width <= kMaxSvgSide && size->height <= kMaxSvgSide)) return {};
  char text[128];
  std::snprintf(text, sizeof text, "declares %.10g x %.10g pixels, past the limit of %.10g a side",
                size->width, size->height, kMaxSvgSide);
  return text;
}

}  // namespace ui
