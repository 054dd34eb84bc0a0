// The bounded JSON reader (see JsonText.h).
#include "engine/JsonText.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

// "line L, column C" of a byte offset (both counted from 1; a column counts bytes).
std::string Place(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens level maxDepth + 1, if any. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges that afterwards).
std::optional<std::size_t> TooDeepAt(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// The library's own tree builder, with the parse error kept instead of thrown.
class Builder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  explicit Builder(json& result, std::string_view text)
      : json_sax_dom_parser(result, false), text_(text) {}

  // position counts the bytes read, the offending token included; the place is where the token
  // starts when the text holds it there as given (the library shows control characters of a
  // token escaped), else where reading stopped; a text cut short is placed at its end.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    position_ = std::min(position, text_.size());
    bool atEnd = position_ == text_.size();
    if (!atEnd && token.size() <= position_ &&
        text_.substr(position_ - token.size(), token.size()) == token)
      position_ -= token.size();
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: ".
    if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != what.npos)
      what.erase(0, close + 2);
    if (auto at = what.find("parse error at line "); at == 0) {
      if (auto colon = what.find(": "); colon != what.npos) what.erase(0, colon + 2);
    }
    message_ = what;
    return false;
  }

  std::size_t Position() const { return position_; }
  const std::string& Message() const { return message_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::string message_;
};

}  // namespace

JsonParse ParseJsonText(std::string_view text, std::size_t maxDepth) {
  JsonParse out;
  if (auto at = TooDeepAt(text, maxDepth)) {
    out.error = Place(text, *at) + ": arrays and objects nest deeper than " +
                std::to_string(maxDepth) + " levels";
    return out;
  }
  json result;
  Builder builder(result, text);
  bool ok = json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) {
    out.error = Place(text, builder.Position()) + ": " +
                (builder.Message().empty() ? "not valid JSON" : builder.Message());
    return out;
  }
  out.value = std::move(result);
  return out;
}

}  // namespace engine
