// Messages of the subcommands to standard output and standard error. A write that fails (a full
// disk, a file size limit) is dropped, never thrown: a run's result is its exit status, and a
// message that cannot be written must not turn a clean failure (saves failed, exit 1) into an
// abort. Main thread only.
#pragma once

#include <fmt/core.h>

#include <cstdio>
#include <string_view>
#include <utility>

// Writes the text as it stands.
void PrintText(std::FILE* stream, std::string_view text);

template <class... Args>
void Print(std::FILE* stream, fmt::format_string<Args...> format, Args&&... args) {
  PrintText(stream, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Print(fmt::format_string<Args...> format, Args&&... args) {
  PrintText(stdout, fmt::format(format, std::forward<Args>(args)...));
}
