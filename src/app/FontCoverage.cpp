// The font coverage check of `rollgame check` (see FontCoverage.h).
#include "FontCoverage.h"

#include <SDL_ttf.h>
#include <fmt/core.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {

// Decodes UTF-8; a broken sequence yields U+FFFD and moves on by one byte.
std::vector<char32_t> Codepoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

// Calls visit(text, where) for every string value in the document, keys excluded.
template <class Visit>
void EachText(const nlohmann::json& node, const std::string& where, Visit& visit) {
  if (node.is_string()) {
    visit(node.get<std::string>(), where);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      EachText(node[i], where + "[" + std::to_string(i) + "]", visit);
  } else if (node.is_object()) {
    for (const auto& [key, value] : node.items())
      EachText(value, where.empty() ? key : where + "." + key, visit);
  }
}

}  // namespace

std::vector<std::string> CheckFontCoverage(const fs::path& assets, const fs::path& fontFile,
                                           std::size_t* textsChecked) {
  std::vector<std::string> problems;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    problems.push_back(fmt::format("the font library does not start: {}", TTF_GetError()));
    return problems;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 32);
  if (!font) {
    problems.push_back(
        fmt::format("{}: cannot open the font: {}", fontFile.string(), TTF_GetError()));
    return problems;
  }
  std::size_t texts = 0;
  for (const char* folder : {"CfgDataJson", "UIPackage"}) {
    std::error_code ec;
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(assets / folder, ec))
      if (entry.path().extension() == ".json") files.insert(entry.path());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
      if (doc.is_discarded()) continue;  // the table and package checks report broken files
      std::string name = fs::relative(file, assets, ec).generic_string();
      std::map<char32_t, std::string> missing;
      auto visit = [&](const std::string& text, const std::string& where) {
        ++texts;
        for (char32_t cp : Codepoints(text))
          if (cp >= 0x20 && !missing.count(cp) && !TTF_GlyphIsProvided32(font, cp))
            missing[cp] = where;
      };
      EachText(doc, "", visit);
      for (const auto& [cp, where] : missing)
        problems.push_back(fmt::format("{}: '{}' (U+{:04X}) in {} is not in the font {}", name,
                                       Utf8(cp), static_cast<unsigned>(cp), where,
                                       fontFile.filename().string()));
    }
  }
  TTF_CloseFont(font);
  if (textsChecked) *textsChecked = texts;
  return problems;
}
