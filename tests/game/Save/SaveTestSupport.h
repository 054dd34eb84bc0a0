// Helpers of the save store's tests: a fresh data folder per test, and byte strings written the
// way the stored layouts are listed (hex pairs and texts).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "engine/PersistentData.h"

namespace savetest {

using Bytes = std::vector<std::uint8_t>;

// "00 01 FF" -> {0x00, 0x01, 0xFF}; spaces are ignored.
inline Bytes Hex(std::string_view hex) {
  Bytes out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

inline Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A new empty folder as the persistent data folder, with a session of its own for the life of
// the object (GameSession.h, nothing on its scene; the save store is the session's).
class TempDataDir {
 public:
  TempDataDir() = default;
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  TempDir dir_{"rollgame-save"};
  GameSession session_{TestOptionsIn(dir_.Str(), {.withGame = false})};
};

}  // namespace savetest
