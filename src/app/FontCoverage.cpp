// The font coverage check of `rollgame check` and the character list of `rollgame check --texts`
// (see FontCoverage.h).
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

// Calls visit(file, text, where) for every text of every readable table and package file, files
// in name order; file is relative to assets.
template <class Visit>
void EachShippedText(const fs::path& assets, Visit visit) {
  for (const char* folder : {"CfgDataJson", "UIPackage"}) {
    std::error_code ec;
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(assets / folder, ec))
      if (entry.path().extension() == ".json") files.insert(entry.path());
    for (const fs::path& file : files) {
      if (!fs::is_regular_file(file, ec)) continue;
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      engine::JsonParse parsed = engine::ParseJsonText(text.str());
      if (!parsed.value) continue;
      std::string name = fs::relative(file, assets, ec).generic_string();
      auto inFile = [&](const std::string& t, const std::string& where) { visit(name, t, where); };
      EachText(*parsed.value, "", inFile);
    }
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
  // Missing characters of one file at a time, each with where it was first seen.
  std::string current;
  std::map<char32_t, std::string> missing;
  auto report = [&] {
    for (const auto& [cp, where] : missing)
      problems.push_back(fmt::format("{}: '{}' (U+{:04X}) in {} is not in the font {}", current,
                                     engine::Utf8::Encode(cp), static_cast<unsigned>(cp), where,
                                     fontFile.filename().string()));
    missing.clear();
  };
  EachShippedText(assets,
                  [&](const std::string& file, const std::string& text, const std::string& where) {
                    if (file != current) {
                      report();
                      current = file;
                    }
                    ++texts;
                    for (std::size_t i = 0; i < text.size();) {
                      char32_t cp = engine::Utf8::Next(text, i);
                      if (cp >= 0x20 && !missing.count(cp) && !TTF_GlyphIsProvided32(font, cp))
                        missing[cp] = where;
                    }
                  });
  report();
  TTF_CloseFont(font);
  if (textsChecked) *textsChecked = texts;
  return problems;
}

std::set<char32_t> ShippedCharacters(const fs::path& assets) {
  std::set<char32_t> used;
  EachShippedText(assets, [&](const std::string&, const std::string& text, const std::string&) {
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp = engine::Utf8::Next(text, i);
      if (cp >= 0x20) used.insert(cp);
    }
  });
  return used;
}
