// The downloaded-picture cache (see PictureCache.h).
#include "Utils/PictureCache.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/PersistentData.h"

namespace PictureCache {
namespace {
namespace fs = std::filesystem;

constexpr mode_t kFolderMode = 0700;
constexpr const char* kNamePattern = "picture-XXXXXX";

// The folder, made private if missing; refused when it is a link or belongs to someone else.
std::string PrepareFolder(const fs::path& folder) {
  // An error here is not checked: if the parent is still missing, the mkdir below fails and its
  // reason is reported.
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
    return "cannot make " + folder.string() + ": " + std::strerror(errno);
  struct stat st {};
  // lstat describes a link itself rather than its target, so a link to a folder fails the S_ISDIR
  // test below.
  if (::lstat(folder.c_str(), &st) != 0)
    return "cannot look at " + folder.string() + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return folder.string() + " is not a folder of this user";
  return {};
}

// Returns an empty string on success, otherwise the reason. write may take only part of the data:
// with 10 bytes and a first result of 4, the next call starts at offset 4 with 6 left.
std::string WriteAll(int fd, std::span<const unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 has to end the loop, since done would not advance and it could spin forever.
    if (n <= 0) return n < 0 ? std::strerror(errno) : "no progress";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Removes the oldest files until the folder holds at most kCapBytes, never `keep`.
void Trim(const fs::path& folder, const fs::path& keep) {
  struct Entry {
    fs::path path;
    fs::file_time_type time;
    std::uintmax_t size;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    // is_regular_file follows links, so links need their own test.
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    Entry entry{e.path(), e.last_write_time(ec), e.file_size(ec)};
    if (ec) continue;
    // The kept file counts towards the total but is not a candidate for removal.
    total += entry.size;
    if (entry.path != keep) entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& e : entries) {
    // With files totalling 70 MiB, the oldest being 4 and 3 MiB, the total drops to 66, then 63,
    // and the loop stops.
    if (total <= kCapBytes) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}
}  // namespace

fs::path Folder() {
  return engine::PersistentData::CacheFolder();
}

std::optional<fs::path> Keep(std::span<const unsigned char> bytes, std::string& error) {
  const fs::path folder = Folder();
  if (folder.empty()) {
    error = "there is no cache folder (neither XDG_CACHE_HOME nor HOME is set)";
    return std::nullopt;
  }
  if (error = PrepareFolder(folder); !error.empty()) return std::nullopt;
  // mkostemp replaces the X's in place, so this string must be writable and afterwards holds the
  // real path.
  std::string name = (folder / kNamePattern).string();
  // mkostemp creates with O_EXCL under a random name: a fresh file, never an existing one or a
  // link's target.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string why = WriteAll(fd, bytes);
  // close can report a late write failure; an earlier reason from WriteAll takes precedence.
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(name.c_str());
    error = "cannot keep the picture in " + name + ": " + why;
    return std::nullopt;
  }
  Trim(folder, name);
  return fs::path(name);
}

}  // namespace PictureCache
