// Console messages that never throw (see ConsolePrint.h).
#include "ConsolePrint.h"

void PrintText(std::FILE* stream, std::string_view text) {
  // fwrite reports a failure through its count and the stream's error flag, which nobody reads
  // here; clearing the flag lets a later message through once there is room again.
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) std::clearerr(stream);
  std::fflush(stream);
}
