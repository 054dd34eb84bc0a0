// Writes a title text as SVG paths (the UI's SVG rasteriser draws no <text>): the glyph outlines
// of the game's font, centred in the picture, with a drop shadow, a dark outline and a golden
// fill. Used for assets/UIPackage/LoginPage/title.svg, and by tools/homepage_art.py for the
// titles drawn in the HomePage pictures (it takes the glyph path); the outputs are kept in git.
//
//   g++ -std=c++20 -O2 tools/svg_title.cpp $(pkg-config --cflags --libs freetype2) -o
//   /tmp/svg_title /tmp/svg_title "欢乐骰子大富翁" 120 900 260 >
//   assets/UIPackage/LoginPage/title.svg
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct PathState {
  std::string d;
  double dx = 0, dy = 0;  // pen position and baseline in the picture
};

std::string Pt(const FT_Vector* v, const PathState* s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f %.1f", s->dx + v->x / 64.0, s->dy - v->y / 64.0);
  return buf;
}

int MoveTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<PathState*>(user);
  if (!s->d.empty()) s->d += "Z ";
  s->d += "M" + Pt(to, s) + " ";
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<PathState*>(user);
  s->d += "L" + Pt(to, s) + " ";
  return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* s = static_cast<PathState*>(user);
  s->d += "Q" + Pt(c, s) + " " + Pt(to, s) + " ";
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<PathState*>(user);
  s->d += "C" + Pt(c1, s) + " " + Pt(c2, s) + " " + Pt(to, s) + " ";
  return 0;
}

std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: svg_title TEXT SIZE WIDTH HEIGHT\n");
    return 2;
  }
  std::string text = argv[1];
  int size = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFont, 0, &face)) {
    std::fprintf(stderr, "svg_title: cannot open %s\n", kFont);
    return 1;
  }
  FT_Set_Char_Size(face, 0, size * 64, 72, 72);
  std::vector<char32_t> chars = Decode(text);
  double total = 0;
  for (char32_t cp : chars) {
    FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    total += face->glyph->advance.x / 64.0;
  }
  PathState s;
  s.dx = (width - total) / 2;
  s.dy = height / 2.0 + size * 0.36;
  FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  for (char32_t cp : chars) {
    FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &s);
    if (!s.d.empty() && s.d.back() != 'Z') s.d += "Z ";
    s.dx += face->glyph->advance.x / 64.0;
  }
  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d "
      "%d\">\n"
      "  <defs>\n"
      "    <linearGradient id=\"gold\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"%d\" "
      "gradientUnits=\"userSpaceOnUse\">\n"
      "      <stop offset=\"0.25\" stop-color=\"#fff7c2\"/>\n"
      "      <stop offset=\"0.55\" stop-color=\"#ffd04a\"/>\n"
      "      <stop offset=\"0.8\" stop-color=\"#ff8f1f\"/>\n"
      "    </linearGradient>\n"
      "  </defs>\n"
      "  <path transform=\"translate(0 10)\" d=\"%s\" fill=\"#2a0f3d\" fill-opacity=\"0.55\" "
      "stroke=\"#2a0f3d\" stroke-opacity=\"0.55\" stroke-width=\"18\" stroke-linejoin=\"round\"/>\n"
      "  <path d=\"%s\" fill=\"#6a1f7a\" stroke=\"#6a1f7a\" stroke-width=\"16\" "
      "stroke-linejoin=\"round\"/>\n"
      "  <path d=\"%s\" fill=\"url(#gold)\"/>\n"
      "</svg>\n",
      width, height, width, height, height, s.d.c_str(), s.d.c_str(), s.d.c_str());
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
