// The shared command-line checks (see OptionChecks.h).
#include "OptionChecks.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <string>

// An empty return string means the value is accepted; whether the folder exists is not checked.
CLI::Validator NonEmptyFolder() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        return value.empty() ? "needs a folder; an empty path is not one" : "";
      },
      "FOLDER");
}

CLI::Validator RunForSeconds() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const char* begin = value.c_str();
        char* end = nullptr;
        double seconds = std::strtod(begin, &end);
        // strtod stops at the first character it cannot use, so "5s" leaves end short of the
        // string's end. An empty value would pass that comparison, hence its own test.
        bool whole = !value.empty() && end == begin + value.size();
        // NaN compares false against both bounds, so only isfinite refuses it.
        if (!whole || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxRunForSeconds)
          return fmt::format("wants a number of seconds from 0 to {:.0f}, not '{}'",
                             kMaxRunForSeconds, value);
        return "";
      },
      "SECONDS");
}
