// The save store's files, loads and saves (see DataSaveMgr.h). The streams themselves are in
// Save/NrbfStream.cpp, the crash-safe write in Save/AtomicFile.cpp, the cipher in
// Save/ExchangeCipher.cpp.
#include "DataSaveMgr.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "Save/AtomicFile.h"
#include "Save/ExchangeCipher.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"
#include "engine/UtcClock.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMarkerFolder = "/Extensions";
constexpr const char* kDataFolder = "/DataType";
constexpr const char* kExtension = "dat";
constexpr const char* kKeptAsideSuffix = ".unreadable-";
// Attempts at a free kept-aside name when several files go aside within one second.
constexpr int kKeptAsideAttempts = 100;
constexpr const char* kExchangeKeyVariable = "ROLLGAME_EXCHANGE_KEY";
constexpr const char* kDefaultExchangeKey = "RollDice";

std::string MarkerPath(const std::string& dir, const std::string& name) {
  return dir + kMarkerFolder + "/" + name + "." + kExtension;
}

std::string DataRelative(const std::string& name, const std::string& ext) {
  return std::string(kDataFolder) + "/" + name + "." + ext;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The extension must name a file beside the others, never a path of its own.
bool IsPlainExtension(const std::string& ext) {
  return ext.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
         ext.find("..") == std::string::npos;
}

std::string UtcStamp() {
  std::time_t t = static_cast<std::time_t>(engine::UtcClock::NowSeconds());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[sizeof "20260101T000000Z"];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// Moves a file that cannot be read out of the store's way; empty when it could not be moved.
std::string KeepAside(const std::string& path) {
  const std::string base = path + kKeptAsideSuffix + UtcStamp();
  for (int i = 1; i <= kKeptAsideAttempts; ++i) {
    std::string target = i == 1 ? base : base + "-" + std::to_string(i);
    if (Exists(target)) continue;
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
      engine::Log::Error("cannot move the unreadable file " + path + " aside: " + ec.message());
      return {};
    }
    return target;
  }
  engine::Log::Error("cannot move the unreadable file " + path + " aside: no free name");
  return {};
}

struct Marker {
  enum class State { None, Found, Unreadable } state = State::None;
  std::string ext;
  std::string reason;
};

Marker ReadMarker(const std::string& path) {
  Marker m;
  if (!Exists(path)) return m;
  Save::FileBytes file = Save::ReadWholeFile(path);
  if (!file.bytes) return {Marker::State::Unreadable, {}, file.error};
  Save::Nrbf::Parsed<std::string> text = Save::Nrbf::ReadStringStream(*file.bytes);
  if (!text.value) return {Marker::State::Unreadable, {}, path + ": " + text.error};
  if (!IsPlainExtension(*text.value))
    return {Marker::State::Unreadable,
            {},
            path + ": the stored extension \"" + *text.value + "\" is not a plain file extension"};
  return {Marker::State::Found, *text.value, {}};
}

template <class T>
Save::Nrbf::Parsed<T> Decode(std::span<const std::uint8_t> bytes) {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return Save::Nrbf::ReadInt32Stream(bytes);
  else
    return Save::DecodeRecord<T>(bytes);
}

template <class T>
std::vector<std::uint8_t> Encode(const T& value) {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return Save::Nrbf::WriteInt32Stream(value);
  else
    return Save::EncodeRecord(value);
}

template <class T>
LoadResult<T> Unreadable(const std::string& name, const std::string& path, std::string reason,
                         OnUnreadable mode) {
  LoadResult<T> out;
  out.status = LoadStatus::Unreadable;
  out.reason = std::move(reason);
  if (mode == OnUnreadable::LeaveInPlace) return out;
  std::string message = "the stored " + name + " cannot be read: " + out.reason;
  out.keptAsidePath = KeepAside(path);
  if (!out.keptAsidePath.empty()) message += "; kept it as " + out.keptAsidePath;
  engine::Log::Error(message);
  return out;
}

template <class T>
bool SaveValue(const std::string& name, const T& value) {
  const std::string dir = engine::PersistentData::Path();
  for (const char* folder : {kMarkerFolder, kDataFolder}) {
    std::error_code ec;
    fs::create_directories(dir + folder, ec);
    if (ec) {
      engine::Log::Error("cannot save " + name + ": cannot make " + dir + folder + ": " +
                         ec.message());
      return false;
    }
  }
  // The data file first: a marker on disk then always has its data file beside it.
  const std::string dataPath = dir + DataRelative(name, kExtension);
  std::string error = Save::WriteFileAtomically(dataPath, Encode(value));
  if (error.empty())
    error =
        Save::WriteFileAtomically(MarkerPath(dir, name), Save::Nrbf::WriteStringStream(kExtension));
  if (!error.empty()) {
    engine::Log::Error("cannot save " + name + ": " + error);
    return false;
  }
  if (engine::trace::On()) engine::trace::Emit("save", {{"record", name}});
  return true;
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) engine::Log::Error("cannot delete " + path + ": " + ec.message());
  return !ec;
}
}  // namespace

std::string DataSaveMgr::DataExt(const std::string& dataName) {
  Marker m = ReadMarker(MarkerPath(engine::PersistentData::Path(), dataName));
  return m.state == Marker::State::Found ? m.ext : std::string();
}

bool DataSaveMgr::Save(const std::string& dataName, std::int32_t data) {
  return SaveValue(dataName, data);
}
bool DataSaveMgr::Save(const std::string& dataName, const HotFix::Enum::PlayerData& data) {
  return SaveValue(dataName, data);
}
bool DataSaveMgr::Save(const std::string& dataName, const HotFix::Enum::PlayerItemData& data) {
  return SaveValue(dataName, data);
}
bool DataSaveMgr::Save(const std::string& dataName, const HotFix::Enum::UserData& data) {
  return SaveValue(dataName, data);
}

template <class T>
LoadResult<T> DataSaveMgr::Load(const std::string& dataName, OnUnreadable mode) {
  const std::string dir = engine::PersistentData::Path();
  const std::string markerPath = MarkerPath(dir, dataName);
  Marker marker = ReadMarker(markerPath);
  if (marker.state == Marker::State::Unreadable) {
    // The next save rewrites DataType/N.dat, which may be the good data this marker pointed at:
    // keep it too, so that nothing the player had is overwritten.
    LoadResult<T> out = Unreadable<T>(dataName, markerPath, marker.reason, mode);
    const std::string usual = dir + DataRelative(dataName, kExtension);
    if (mode == OnUnreadable::KeepAside && Exists(usual)) {
      std::string kept = KeepAside(usual);
      if (!kept.empty()) engine::Log::Error("kept " + usual + " beside it as " + kept);
    }
    return out;
  }
  if (marker.state == Marker::State::None || marker.ext.empty()) return {};
  const std::string relative = DataRelative(dataName, marker.ext);
  const std::string dataPath = dir + relative;
  if (!Exists(dataPath)) {
    engine::Log::Error("Doesn't Exit:" + relative);
    return {};
  }
  Save::FileBytes file = Save::ReadWholeFile(dataPath);
  if (!file.bytes) return Unreadable<T>(dataName, dataPath, file.error, mode);
  Save::Nrbf::Parsed<T> parsed = Decode<T>(*file.bytes);
  if (!parsed.value) return Unreadable<T>(dataName, dataPath, dataPath + ": " + parsed.error, mode);
  LoadResult<T> out;
  out.status = LoadStatus::Loaded;
  out.value = std::move(parsed.value);
  return out;
}

template LoadResult<std::int32_t> DataSaveMgr::Load<std::int32_t>(const std::string&, OnUnreadable);
template LoadResult<HotFix::Enum::PlayerData> DataSaveMgr::Load<HotFix::Enum::PlayerData>(
    const std::string&, OnUnreadable);
template LoadResult<HotFix::Enum::PlayerItemData> DataSaveMgr::Load<HotFix::Enum::PlayerItemData>(
    const std::string&, OnUnreadable);
template LoadResult<HotFix::Enum::UserData> DataSaveMgr::Load<HotFix::Enum::UserData>(
    const std::string&, OnUnreadable);

bool DataSaveMgr::Exit(const std::string& dataName) {
  return Exists(MarkerPath(engine::PersistentData::Path(), dataName));
}

bool DataSaveMgr::Delete(const std::string& dataName) {
  const std::string dir = engine::PersistentData::Path();
  const std::string ext = DataExt(dataName);
  bool ok = RemoveFile(MarkerPath(dir, dataName));
  if (!ext.empty()) ok = RemoveFile(dir + DataRelative(dataName, ext)) && ok;
  return ok;
}

bool DataSaveMgr::DeleteAllData() {
  const std::string dir = engine::PersistentData::Path();
  bool ok = true;
  for (const char* folder : {kMarkerFolder, kDataFolder}) {
    std::error_code ec;
    if (!fs::is_directory(dir + folder, ec)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir + folder, ec))
      if (!entry.is_directory(ec)) ok = RemoveFile(entry.path().string()) && ok;
    if (ec) {
      engine::Log::Error("cannot list " + dir + folder + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

std::string DataSaveMgr::EncryptString(const std::string& str, const std::string& key) {
  return Save::Encipher(str, key);
}

std::string DataSaveMgr::DecryptString(const std::string& str, const std::string& key) {
  Save::Deciphered out = Save::Decipher(str, key);
  if (out.text) return *out.text;
  engine::Log::Error("DecryptString failed. return empty string." + out.error);
  return {};
}

std::string DataSaveMgr::ExchangeKey() {
  const char* v = std::getenv(kExchangeKeyVariable);
  return v && *v ? v : kDefaultExchangeKey;
}
