// Reading and writing the sound setting (see AudioSettings.h).
#include "Mgr/AudioSettings.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Save/AtomicFile.h"
#include "engine/Log.h"
#include "engine/RegularFile.h"

namespace Mgr::AudioSettings {
namespace {

// error names the file. notRegular tells that the path holds something other than a regular file
// (a FIFO, a folder, ...), which the game neither reads nor replaces.
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file, std::string& error,
                                         bool& notRegular, std::string* bytes = nullptr) {
  engine::FileRead read = engine::ReadRegularFile(file);
  // Set before the error return below, because SaveMuted looks at it precisely when the read
  // failed.
  notRegular = read.errorNumber == EISDIR || read.errorNumber == EINVAL;
  if (!read.error.empty()) {
    error = read.error;
    return std::nullopt;
  }
  // Handed out before parsing, so the caller has the raw text even when it turns out not to be a
  // JSON object.
  if (bytes) *bytes = read.bytes;
  // The false turns parse exceptions off: bad text comes back as a discarded value, tested next,
  // instead of a throw.
  nlohmann::json json = nlohmann::json::parse(read.bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "settings file " + file.string() + " is not a JSON object";
    return std::nullopt;
  }
  return json;
}

}  // namespace

std::filesystem::path Folder() {
  if (const char* dir = std::getenv("ROLLGAME_CONFIG_DIR"); dir && *dir) return dir;
  // A relative XDG_CONFIG_HOME is skipped: with the value "conf" the search goes on to HOME.
  // ROLLGAME_CONFIG_DIR above is taken as it stands, relative or not.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rollgame";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "rollgame";
  return {};
}

std::filesystem::path File() {
  std::filesystem::path folder = Folder();
  // An empty folder must stay empty; joined with the file name it would become a path in the
  // working directory, and the callers' empty() tests would miss it.
  return folder.empty() ? folder : folder / kFileName;
}

bool LoadMuted() {
  std::filesystem::path file = File();
  std::error_code ec;
  // The overload with ec does not throw; a failed look-up reads as no file, so sound starts
  // unmuted without a warning.
  if (file.empty() || !std::filesystem::exists(file, ec)) return false;
  std::string error;
  bool notRegular = false;
  std::optional<nlohmann::json> json = ReadObject(file, error, notRegular);
  if (!json) {
    engine::Log::Warning(error + "; sound starts unmuted");
    return false;
  }
  auto it = json->find(kMutedKey);
  if (it == json->end()) return false;
  // Checked first because get<bool>() throws on another type; 1 or "true" in quotes therefore
  // counts as unmuted.
  if (!it->is_boolean()) {
    engine::Log::Warning("settings file " + file.string() + ": \"" + kMutedKey +
                         "\" is not true or false; sound starts unmuted");
    return false;
  }
  return it->get<bool>();
}

bool SaveMuted(bool muted) {
  std::filesystem::path file = File();
  if (file.empty()) {
    engine::Log::Error("the sound setting is not remembered: there is no home folder");
    return false;
  }
  std::error_code ec;
  // The result is not looked at: if the folder cannot be made, the write below fails and reports
  // it.
  std::filesystem::create_directories(file.parent_path(), ec);
  nlohmann::json json = nlohmann::json::object();
  std::string why, stored;
  bool notRegular = false;
  if (std::filesystem::exists(file, ec)) {
    // Starting from the old object is what keeps the other keys. A regular file that is not a JSON
    // object leaves json empty, so it is replaced by one holding only the muted key.
    if (auto old = ReadObject(file, why, notRegular, &stored)) json = std::move(*old);
    if (notRegular) {
      engine::Log::Error("the sound setting is not remembered: " + why);
      return false;
    }
  }
  json[kMutedKey] = muted;
  // The comparison is by bytes, not by value: {"muted":true} on one line differs from this
  // indented form and is rewritten once. With no old file, stored is empty and never equals text,
  // which ends in a newline.
  std::string text = json.dump(2) + "\n";
  // A muted start finds the file saying so already: nothing to write, nothing to flush.
  if (text == stored) return true;
  why = Save::WriteFileAtomically(
      file.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!why.empty()) {
    engine::Log::Error("the sound setting is not remembered: " + why);
    return false;
  }
  return true;
}

}  // namespace Mgr::AudioSettings
