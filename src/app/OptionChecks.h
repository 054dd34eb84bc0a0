// Checks of command-line values that more than one subcommand needs, as CLI11 validators: a value
// they refuse stops the command before it does anything, and CLI11 prints the option's name with
// the reason ("--run-for: ...") and exits with status 106.
#pragma once

#include <CLI/CLI.hpp>

// The longest --run-for accepted: 30 days. Longer runs are a typing slip, and the clocks count
// microseconds in 64 bits, which a value like 1e308 would overflow.
inline constexpr double kMaxRunForSeconds = 30.0 * 24 * 60 * 60;

// A folder path that is not empty: an empty --data-dir would quietly mean the default folder.
CLI::Validator NonEmptyFolder();
// A finite number of seconds from 0 to kMaxRunForSeconds ("nan", "inf" and 1e308 are refused).
CLI::Validator RunForSeconds();
