// Where downloaded pictures are kept for the renderer, which reads pictures from files: the
// per-user cache folder (engine::PersistentData::CacheFolder), private to the user
// (mode 0700). Each picture gets a new file of its own, created exclusively under a random name,
// so nothing can be made to write through a link or into another's file. The folder is kept
// under kCapBytes: after each new picture the oldest ones go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace PictureCache {

inline constexpr std::uintmax_t kCapBytes = 64ull * 1024 * 1024;

// The cache folder for the current environment ("" when there is neither XDG_CACHE_HOME nor
// HOME).
std::filesystem::path Folder();

// Writes bytes to a new file of the cache folder and trims the folder to kCapBytes (the new file
// is never removed). The file's path, or nothing with error set: no home folder, a cache folder
// that is a link or not the user's own, a full disk.
std::optional<std::filesystem::path> Keep(std::span<const unsigned char> bytes, std::string& error);

}  // namespace PictureCache
