// The end of `rollgame --help`: the environment variables the game reads and the files it keeps,
// laid out in the same two columns as the options above them, so that the man page generator
// (tools/gen_manpage.py) reads them like any other section of the help.
#pragma once

#include <cstddef>
#include <string>

// The "Environment:" and "Files:" sections, descriptions starting at column `column`.
std::string HelpFooter(std::size_t column);
