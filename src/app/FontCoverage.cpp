// The font coverage check of `rollgame check` (see FontCoverage.h).
#include "FontCoverage.h"

#include <SDL_ttf.h>
#include <fmt/core.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/JsonText.h"
#include "engine/Utf8.h"

namespace fs = std::filesystem;

namespace {

// Calls visit(text, where) for every string value in the document, keys excluded. The recursion
// is as deep as the document, which engine::ParseJsonText bounds.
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
      // The table and package checks report files that cannot be read or parsed.
      if (!fs::is_regular_file(file, ec)) continue;
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      engine::JsonParse parsed = engine::ParseJsonText(text.str());
      if (!parsed.value) continue;
      const nlohmann::json& doc = *parsed.value;
      std::string name = fs::relative(file, assets, ec).generic_string();
      std::map<char32_t, std::string> missing;
      auto visit = [&](const std::string& text, const std::string& where) {
        ++texts;
        for (std::size_t i = 0; i < text.size();) {
          char32_t cp = engine::Utf8::Next(text, i);
          if (cp >= 0x20 && !missing.count(cp) && !TTF_GlyphIsProvided32(font, cp))
            missing[cp] = where;
        }
      };
      EachText(doc, "", visit);
      for (const auto& [cp, where] : missing)
        problems.push_back(fmt::format("{}: '{}' (U+{:04X}) in {} is not in the font {}", name,
                                       engine::Utf8::Encode(cp), static_cast<unsigned>(cp), where,
                                       fontFile.filename().string()));
    }
  }
  TTF_CloseFont(font);
  if (textsChecked) *textsChecked = texts;
  return problems;
}
