// The page's address parameters (see PageParameters.h).
#include "PageParameters.h"

#include <charconv>
#include <climits>
#include <string_view>

namespace web {
namespace {

// Splits the query at each '&', then at the pair's first '=', and checks the values of the names
// it knows. Whole() is the strict number test behind autoplay and seed: from_chars must use up the
// entire value, so "12x", "+5" and an empty value fail. Parsing stops at the first bad value.
template <class T>
bool Whole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParsePageParameters(const std::string& query, PageParameters& out, std::string& error) {
  std::string_view rest(query);
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  // Defaults go in first, so nothing survives from an earlier parse; after a failure, out still
  // holds the parameters read before the bad one.
  out = PageParameters();
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    // Without this case npos + 1 would wrap to 0 and the last pair would be parsed forever.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    const std::string_view name = pair.substr(0, eq);
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    if (name == "autoplay") {
      int rolls = 0;
      if (!Whole(value, rolls) || rolls < 1) {
        error = "autoplay wants a number of rolls from 1 to " + std::to_string(INT_MAX) +
                ", not '" + std::string(value) + "'";
        return false;
      }
      out.autoplay = rolls;
    } else if (name == "seed") {
      std::uint64_t seed = 0;
      if (!Whole(value, seed)) {
        error = "seed wants a whole number from 0 to 2^64 - 1, not '" + std::string(value) + "'";
        return false;
      }
      out.seed = seed;
    } else if (name == "trace") {
      if (value != "1" && value != "0") {
        error = "trace wants 1 or 0, not '" + std::string(value) + "'";
        return false;
      }
      out.trace = value == "1";
    }
  }
  return true;
}

}  // namespace web
