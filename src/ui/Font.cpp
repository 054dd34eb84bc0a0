// Text measurement with SDL_ttf and the greedy line breaker (see Font.h for the rules).
#include "ui/Font.h"

#include <SDL_ttf.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "ui/FontFile.h"

namespace ui {
namespace {

std::size_t g_laidOutAfresh = 0;  // Font::LaidOutAfresh

// Used only when the font file cannot be opened.
constexpr float kEstimatedLatinWidth = 0.55f;
constexpr float kEstimatedLineHeight = 1.3f;
// Characters from here up (CJK radicals onward, full-width forms included) break anywhere.
constexpr char32_t kFirstWideCodepoint = 0x2E80;

class FontCache {
 public:
  ~FontCache() {
    for (auto& [key, font] : fonts_)
      if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
  }

  // Null when the font cannot be had (then estimates are used).
  TTF_Font* Get(const TextStyle& style) {
    auto key = std::make_pair(style.size, style.bold);
    // Texts come in runs of one style (a text is measured piece by piece as it is broken).
    if (lastFont_ && lastFont_->first == key) return lastFont_->second;
    if (auto it = fonts_.find(key); it != fonts_.end()) {
      lastFont_ = &*it;
      return it->second;
    }
    TTF_Font* font = nullptr;
    if (!failed_) {
      if (!ttfStarted_ && TTF_Init() == 0) ttfStarted_ = true;
      if (ttfStarted_) {
        SDL_RWops* stream = OpenFontStream(kFontFile);
        if (stream) font = TTF_OpenFontIndexRW(stream, 1, style.size > 0 ? style.size : 1, 0);
      }
      if (!font) {
        failed_ = true;
        engine::Log::Error(std::string("text: cannot open the font ") + kFontFile + ": " +
                           TTF_GetError() + "; text sizes are estimated");
      } else if (style.bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
      }
    }
    lastFont_ = &*fonts_.emplace(key, font).first;
    return font;
  }
  bool Failed() const { return failed_; }

  // The width of a text measured before at this size and boldness, or null. The game measures
  // the same few texts (its counters, its tips) again at every change, and a measure by the font
  // lays out every glyph.
  const int* KnownWidth(const TextStyle& style, std::string_view text) {
    SlotFor(style, text);
    Recent& recent = RecentSlot();
    if (recent.hash == hash_ && recent.size == style.size && recent.bold == style.bold &&
        recent.text == text)
      return &recent.width;
    auto it = widths_.find(WidthKey(style, text));
    if (it == widths_.end()) return nullptr;
    Keep(recent, style, text, it->second);
    return &recent.width;
  }
  void RememberWidth(const TextStyle& style, std::string_view text, int width) {
    if (widths_.size() >= kMaxKnownWidths) widths_.clear();
    widths_.emplace(WidthKey(style, text), width);
    SlotFor(style, text);
    Keep(RecentSlot(), style, text, width);
    ++measured_;
  }
  std::size_t Measured() const { return measured_; }

 private:
  // Enough for every text a session shows at once many times over; past it the widths are
  // measured afresh, so memory stays bounded however many different numbers a counter shows.
  static constexpr std::size_t kMaxKnownWidths = 4096;
  const std::string& WidthKey(const TextStyle& style, std::string_view text) {
    key_.assign(std::to_string(style.size)).push_back(style.bold ? 'b' : 'r');
    key_.append(text);
    return key_;
  }
  void SlotFor(const TextStyle& style, std::string_view text) {
    hash_ = std::hash<std::string_view>{}(text) ^
            (static_cast<std::size_t>(style.size) << 1 | style.bold) * 0x9E3779B97F4A7C15ull;
  }
  // The widths met last, one per slot by the hash of the text and style, looked at before
  // widths_ (whose key is made only when a slot has not got the text): the texts of a roll (its
  // "+5", the counters' numbers) come back within a few rolls, and a slot is one cache line where
  // the map is a bucket and a node far apart.
  struct Recent {
    std::size_t hash = 0;
    int size = 0;
    bool bold = false;
    std::string text;
    int width = 0;
  };
  static constexpr std::size_t kRecentSlots = 1024;  // a power of two
  Recent& RecentSlot() { return recent_[hash_ & (kRecentSlots - 1)]; }
  void Keep(Recent& slot, const TextStyle& style, std::string_view text, int width) {
    slot.hash = hash_;
    slot.size = style.size;
    slot.bold = style.bold;
    slot.text.assign(text);
    slot.width = width;
  }

  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  const std::pair<const std::pair<int, bool>, TTF_Font*>* lastFont_ = nullptr;  // in fonts_
  std::unordered_map<std::string, int> widths_;
  std::string key_;
  std::size_t hash_ = 0;
  std::array<Recent, kRecentSlots> recent_;
  std::size_t measured_ = 0;
  bool ttfStarted_ = false, failed_ = false;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

bool IsWide(char32_t cp) {
  return cp >= kFirstWideCodepoint;
}

bool IsClosingPunctuation(char32_t cp) {
  switch (cp) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'、':
    case U'；':
    case U'：':
    case U'」':
    case U'』':
    case U'）':
    case U'》':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
      return true;
    default:
      return false;
  }
}

struct Unit {
  std::string_view text;
  bool space = false;
  bool closing = false;
};

// Splits one paragraph into units that a line may break between.
std::vector<Unit> SplitUnits(std::string_view para) {
  std::vector<Unit> units;
  std::size_t i = 0;
  std::size_t wordStart = std::string_view::npos;
  auto endWord = [&](std::size_t at) {
    if (wordStart != std::string_view::npos)
      units.push_back({para.substr(wordStart, at - wordStart)});
    wordStart = std::string_view::npos;
  };
  while (i < para.size()) {
    std::size_t start = i;
    char32_t cp = engine::Utf8::Next(para, i);
    if (cp == U' ' || cp == U'\t') {
      endWord(start);
      units.push_back({para.substr(start, i - start), true});
    } else if (IsWide(cp) || IsClosingPunctuation(cp)) {
      endWord(start);
      units.push_back({para.substr(start, i - start), false, IsClosingPunctuation(cp)});
    } else if (wordStart == std::string_view::npos) {
      wordStart = start;
    }
  }
  endWord(para.size());
  return units;
}

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

namespace Font {

float MeasureWidth(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return 0;
  FontCache& cache = Cache();
  if (TTF_Font* font = cache.Get(style)) {
    if (const int* known = cache.KnownWidth(style, utf8)) return static_cast<float>(*known);
    int w = 0, h = 0;
    std::string s(utf8);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) {
      cache.RememberWidth(style, utf8, w);
      return static_cast<float>(w);
    }
  }
  float width = 0;
  for (std::size_t i = 0; i < utf8.size();)
    width += IsWide(engine::Utf8::Next(utf8, i)) ? style.size : style.size * kEstimatedLatinWidth;
  return width;
}

float LineHeight(const TextStyle& style) {
  if (TTF_Font* font = Cache().Get(style)) return static_cast<float>(TTF_FontLineSkip(font));
  return style.size * kEstimatedLineHeight;
}

std::size_t MeasuredByFont() {
  return Cache().Measured();
}

bool Available() {
  Cache().Get(TextStyle{});
  return !Cache().Failed();
}

namespace {

// The line breaker itself (Layout without its memory), writing over a block whose lines' room
// it reuses.
void LayoutAfresh(TextBlock& block, std::string_view utf8, const TextStyle& style, float maxWidth,
                  float lineSpacing) {
  block.width = block.height = 0;
  std::size_t count = 0;
  float lineHeight = LineHeight(style);
  auto push = [&](std::string_view line) {
    line = WithoutTrailingSpaces(line);
    float y = count == 0 ? 0 : block.lines[count - 1].y + lineHeight + lineSpacing;
    float w = MeasureWidth(line, style);
    block.width = std::max(block.width, w);
    if (count == block.lines.size()) block.lines.emplace_back();
    TextLine& kept = block.lines[count++];
    kept.text.assign(line);
    kept.width = w;
    kept.y = y;
  };

  std::size_t start = 0;
  while (true) {
    std::size_t nl = utf8.find('\n', start);
    std::string_view para = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (maxWidth <= 0) {
      // Nothing wraps: the units all join into one line, the paragraph itself.
      push(para);
    } else {
      // The line under way is always the part of the paragraph from `from` to `to`.
      std::size_t from = 0, to = 0;
      auto line = [&] { return para.substr(from, to - from); };
      for (const Unit& u : SplitUnits(para)) {
        const std::size_t at = static_cast<std::size_t>(u.text.data() - para.data());
        const std::size_t end = at + u.text.size();
        if (to == from || u.closing ||
            MeasureWidth(para.substr(from, end - from), style) <= maxWidth) {
          to = end;
        } else if (u.space) {
          push(line());
          from = to = end;
          continue;
        } else {
          push(line());
          from = at;
          to = end;
        }
        // A single word wider than the line is broken between its characters.
        while (!u.space && !u.closing && MeasureWidth(line(), style) > maxWidth) {
          const std::string_view whole = line();
          std::size_t cut = 0, i = 0;
          while (i < whole.size()) {
            std::size_t next = i;
            engine::Utf8::Next(whole, next);
            if (cut > 0 && MeasureWidth(whole.substr(0, next), style) > maxWidth) break;
            cut = i = next;
          }
          if (cut == 0 || cut >= whole.size()) break;
          push(whole.substr(0, cut));
          from += cut;
        }
      }
      push(line());
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  block.lines.resize(count);
  if (count > 0) block.height = block.lines.back().y + lineHeight;
}

}  // namespace

const TextBlock& Layout(std::string_view utf8, const TextStyle& style, float maxWidth,
                        float lineSpacing) {
  if (utf8.empty()) {
    // One empty line, a line high: what a field shows before it is given its text.
    static TextBlock empty;
    empty.lines.resize(1);
    empty.height = LineHeight(style);
    return empty;
  }
  // The layouts met last, one per slot by the key's hash: the same few texts are laid out again
  // and again in turn (the copies of a text drawn as its outline, the counters, the floaters'
  // "+5"), and a layout measures every piece it might break at. A few hundred slots keep the
  // amounts a board's floaters show over many rolls, where a few dozen kept a roll's.
  struct Kept {
    std::size_t hash = 0;
    std::string text;
    int size = 0;
    bool bold = false;
    float maxWidth = 0, lineSpacing = 0;
    TextBlock block;
    bool valid = false;
  };
  static constexpr std::size_t kSlots = 256;  // a power of two
  static std::array<Kept, kSlots> kept;
  const std::size_t hash = std::hash<std::string_view>{}(utf8) ^
                           (std::hash<float>{}(maxWidth)*31 + std::hash<float>{}(lineSpacing)) ^
                           (static_cast<std::size_t>(style.size) << 1 | style.bold);
  Kept& slot = kept[hash & (kSlots - 1)];
  if (slot.valid && slot.hash == hash && slot.size == style.size && slot.bold == style.bold &&
      slot.maxWidth == maxWidth && slot.lineSpacing == lineSpacing && slot.text == utf8)
    return slot.block;
  slot.valid = false;  // until the layout is whole
  LayoutAfresh(slot.block, utf8, style, maxWidth, lineSpacing);
  ++g_laidOutAfresh;
  slot.hash = hash;
  slot.text.assign(utf8);
  slot.size = style.size;
  slot.bold = style.bold;
  slot.maxWidth = maxWidth;
  slot.lineSpacing = lineSpacing;
  slot.valid = true;
  return slot.block;
}

std::size_t LaidOutAfresh() {
  return g_laidOutAfresh;
}

}  // namespace Font
}  // namespace ui
