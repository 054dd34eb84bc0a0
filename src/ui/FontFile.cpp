// Mapping font files (see FontFile.h).
#include "ui/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace ui {
namespace {

struct Mapping {
  const void* data = nullptr;
  std::size_t size = 0;
};

}  // namespace

// Mappings are keyed by the path exactly as given. A failed open or map stores nothing, so the
// next call tries the file again.
SDL_RWops* OpenFontStream(const char* file) {
  static std::map<std::string, Mapping> mappings;
  auto it = mappings.find(file);
  if (it == mappings.end()) {
    int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      SDL_SetError("cannot open %s: %s", file, std::strerror(errno));
      return nullptr;
    }
    struct stat st {};
    void* data = MAP_FAILED;
    // mmap rejects a zero length, so an empty file skips it and leaves data at MAP_FAILED.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
      data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved first, since close may overwrite errno. The mapping outlives the descriptor.
    int error = errno;
    ::close(fd);
    if (data == MAP_FAILED) {
      SDL_SetError("cannot read %s: %s", file, std::strerror(error));
      return nullptr;
    }
    it = mappings.emplace(file, Mapping{data, static_cast<std::size_t>(st.st_size)}).first;
  }
  // Closing this stream frees only the stream, not the mapped bytes.
  return SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
}

}  // namespace ui
