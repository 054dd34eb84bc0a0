// Reading JSON text from files that a designer or a player may have broken (design tables, UI
// packages). Every fault comes back as a message with its line and column instead of an
// exception: a syntax error, a number beyond the range of a double (1e999), nesting deeper than
// kMaxJsonDepth. The depth is checked by a scan before the parser runs, so the parser and every
// recursive walk over the parsed value (copying, dump(), a checker) stay within a bounded stack.
//
// Any thread; no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nested deeper than this are refused. The shipped files nest at most 5 deep.
inline constexpr std::size_t kMaxJsonDepth = 64;

struct JsonParse {
  std::optional<nlohmann::json> value;  // none on failure
  std::string error;                    // "line 3, column 14: ..." when value is none
};

JsonParse ParseJsonText(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
