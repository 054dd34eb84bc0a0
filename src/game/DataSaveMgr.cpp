// The save store's files, loads and saves (see DataSaveMgr.h). The streams themselves are in
// Save/NrbfStream.cpp, the crash-safe write in Save/AtomicFile.cpp, the cipher in
// Save/ExchangeCipher.cpp.
#include "DataSaveMgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "Mgr/TipsMgr.h"
#include "Save/AtomicFile.h"
#include "Save/ExchangeCipher.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"
#include "engine/UtcClock.h"
#include "ui/Package.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMarkerFolder = "/Extensions";
constexpr const char* kDataFolder = "/DataType";
constexpr const char* kExtension = "dat";
constexpr const char* kKeptAsideSuffix = ".unreadable-";
// Attempts at a free kept-aside name when several files go aside within one second.
constexpr int kKeptAsideAttempts = 100;
// The package of the floating tips, and how many frames a tip waits for it.
constexpr const char* kTipsPackage = "Common";
constexpr int kTipWaitFrames = 600;
constexpr const char* kExchangeKeyVariable = "ROLLGAME_EXCHANGE_KEY";
constexpr const char* kDefaultExchangeKey = "RollDice";

std::string MarkerPath(const std::string& dir, const std::string& name) {
  return dir + kMarkerFolder + "/" + name + "." + kExtension;
}

std::string DataRelative(const std::string& name, const std::string& ext) {
  return std::string(kDataFolder) + "/" + name + "." + ext;
}

// The files of a store kept in memory (DataSaveMgr::KeepInMemory), by their full paths.
using MemoryFiles = std::map<std::string, std::vector<std::uint8_t>>;

bool Exists(const std::string& path, const MemoryFiles* memory) {
  if (memory) return memory->count(path) != 0;
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// What lies at a path, without following a link: something, nothing, or a folder on the way that
// cannot be searched (then reason says so).
struct Probe {
  enum class State { Absent, Present, Inaccessible } state = State::Absent;
  std::string reason;
};

Probe Look(const std::string& path, const MemoryFiles* memory) {
  if (memory) return {memory->count(path) ? Probe::State::Present : Probe::State::Absent, {}};
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return {Probe::State::Present, {}};
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) return {};
  return {Probe::State::Inaccessible, "cannot look at " + path + ": " + std::strerror(err)};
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

// Moves a stored file out of the next save's way; empty when it could not be moved.
std::string KeepAside(const std::string& path, MemoryFiles* memory) {
  const std::string base = path + kKeptAsideSuffix + UtcStamp();
  for (int i = 1; i <= kKeptAsideAttempts; ++i) {
    std::string target = i == 1 ? base : base + "-" + std::to_string(i);
    if (Exists(target, memory)) continue;
    if (memory) {
      auto file = memory->extract(path);
      file.key() = target;
      memory->insert(std::move(file));
      return target;
    }
    std::error_code ec;
    engine::PersistentData::BeforeCall("rename", path);
    fs::rename(path, target, ec);
    if (ec) {
      engine::Log::Error("cannot move " + path + " aside: " + ec.message());
      return {};
    }
    return target;
  }
  engine::Log::Error("cannot move " + path + " aside: no free name");
  return {};
}

// A whole stored file, or why there is none: Absent, Inaccessible (cannot be read), or
// Present with bytes; a file too large to be a save file is Present without bytes.
struct StoredFile {
  Probe::State state = Probe::State::Absent;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string reason;
};

StoredFile ReadStored(const std::string& path, const MemoryFiles* memory) {
  Probe probe = Look(path, memory);
  if (probe.state != Probe::State::Present) return {probe.state, std::nullopt, probe.reason};
  if (memory) return {Probe::State::Present, memory->at(path), {}};
  Save::FileBytes file = Save::ReadWholeFile(path);
  if (file.bytes) return {Probe::State::Present, std::move(file.bytes), {}};
  if (file.errorNumber == ENOENT || file.errorNumber == ENOTDIR) return {};
  if (file.errorNumber != 0) return {Probe::State::Inaccessible, std::nullopt, file.error};
  return {Probe::State::Present, std::nullopt, file.error};
}

struct Marker {
  enum class State { None, Found, Unreadable, Inaccessible } state = State::None;
  std::string ext;
  std::string reason;
};

Marker ReadMarker(const std::string& path, const MemoryFiles* memory) {
  StoredFile file = ReadStored(path, memory);
  if (file.state == Probe::State::Absent) return {};
  if (file.state == Probe::State::Inaccessible)
    return {Marker::State::Inaccessible, {}, file.reason};
  if (!file.bytes) return {Marker::State::Unreadable, {}, file.reason};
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

// A stored file that is not loaded: moved aside (unless the caller only looks) and logged.
std::string SetAside(const std::string& name, const std::string& path, const std::string& reason,
                     OnUnreadable mode, MemoryFiles* memory) {
  if (mode == OnUnreadable::LeaveInPlace) return {};
  std::string message = "the stored " + name + " cannot be read: " + reason;
  std::string kept = KeepAside(path, memory);
  if (!kept.empty()) message += "; kept it as " + kept;
  engine::Log::Error(message);
  return kept;
}

template <class T>
LoadResult<T> Unreadable(std::string reason, std::string keptAsidePath) {
  LoadResult<T> out;
  out.status = LoadStatus::Unreadable;
  out.reason = std::move(reason);
  out.keptAsidePath = std::move(keptAsidePath);
  return out;
}

template <class T>
LoadResult<T> Inaccessible(std::string reason) {
  LoadResult<T> out;
  out.status = LoadStatus::Inaccessible;
  out.reason = std::move(reason);
  return out;
}

bool RemoveFile(const std::string& path, MemoryFiles* memory) {
  if (memory) {
    memory->erase(path);
    return true;
  }
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) engine::Log::Error("cannot delete " + path + ": " + ec.message());
  return !ec;
}
}  // namespace

std::string DataSaveMgr::Folder() const {
  return memory_ ? memoryFolder_ : engine::PersistentData::Resolve();
}

bool SaveResult::Durable() const {
  if (!waiting_) return durable_;
  if (!waiting_->written) store_->WriteStaged();
  return waiting_->durable;
}

DataSaveMgr::~DataSaveMgr() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  if (commitLoop_ != 0 && loop && loop->Serial() == commitLoop_) loop->RemoveHook(commitHook_);
  WriteStaged(false);
}

void DataSaveMgr::WriteInMemory(std::vector<std::uint8_t>& stored,
                                std::span<const std::uint8_t> bytes, bool& wrote) {
  if (std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end())) return;
  stored.assign(bytes.begin(), bytes.end());
  wrote = true;
}

const std::vector<std::uint8_t>* DataSaveMgr::KnownOnDisk(const std::string& path) {
  auto known = onDisk_.find(path);
  if (known == onDisk_.end()) {
    Save::FileBytes old = Save::ReadWholeFile(path);
    if (!old.bytes) return nullptr;
    known = onDisk_.emplace(path, std::move(*old.bytes)).first;
  }
  return &known->second;
}

bool DataSaveMgr::Stage(StagedFile& file, const std::string& path,
                        std::span<const std::uint8_t> bytes) {
  auto same = [&](const std::vector<std::uint8_t>& held) {
    return std::equal(held.begin(), held.end(), bytes.begin(), bytes.end());
  };
  if (file.waiting && same(file.bytes)) return false;
  const std::vector<std::uint8_t>* onDisk = KnownOnDisk(path);
  const bool written = onDisk && same(*onDisk);
  if (written) kept_[path].assign(bytes.begin(), bytes.end());
  // Back to what the disk holds: the bytes that waited need not be written at all.
  if (written && !file.waiting) return false;
  file.path = path;
  file.waiting = !written;
  if (written)
    file.bytes.clear();
  else
    file.bytes.assign(bytes.begin(), bytes.end());
  return true;
}

std::string DataSaveMgr::RestoreRemadeFolders() {
  const unsigned made = engine::PersistentData::FoldersMade();
  if (made == foldersMade_) return {};
  foldersMade_ = made;
  for (const auto& [path, bytes] : kept_) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) continue;
    std::string error =
        Save::WriteFileAtomically(path, bytes, engine::PersistentData::IfMissing::Make);
    if (!error.empty()) return error;
    onDisk_[path] = bytes;
  }
  return {};
}

template <class T>
SaveResult DataSaveMgr::SaveValue(const std::string& name, const T& value) {
  // The data folder this run locked is lost: that was said at the first save that found it.
  if (!memory_ && engine::PersistentData::DataFolderLost()) {
    ++failedSaves_;
    return SaveResult(false);
  }
  static const std::vector<std::uint8_t> marker = Save::Nrbf::WriteStringStream(kExtension);
  if (memory_) {
    auto record = memoryRecords_.find(name);
    if (record == memoryRecords_.end()) {
      // The map's elements stay where they are until one is erased, which only the operations
      // that forget memoryRecords_ do.
      MemoryRecord made{&(*memory_)[memoryFolder_ + DataRelative(name, kExtension)],
                        &(*memory_)[MarkerPath(memoryFolder_, name)],
                        {}};
      record = memoryRecords_.emplace(name, made).first;
    }
    MemoryRecord& held = record->second;
    if (const T* saved = std::get_if<T>(&held.saved); saved && *saved == value)
      return SaveResult(true);
    bool wrote = false;
    WriteInMemory(*held.data, Encode(value), wrote);
    WriteInMemory(*held.marker, marker, wrote);
    held.saved = value;
    if (wrote && engine::trace::On()) engine::trace::Emit("save", {{"record", name}});
    return SaveResult(true);
  }
  const std::string dir = Folder();
  const std::string dataPath = dir + DataRelative(name, kExtension);
  const std::string markerPath = MarkerPath(dir, name);
  const std::vector<std::uint8_t> data = Encode(value);
  auto record = std::find_if(staged_.begin(), staged_.end(),
                             [&](const Staged& r) { return r.data.path == dataPath; });
  if (record == staged_.end()) {
    staged_.push_back({{dataPath, {}, false}, {markerPath, {}, false}, name, nullptr});
    record = staged_.end() - 1;
  }
  // A save that changes nothing the files will hold is no save in the trace either; one that
  // changes them counts in it when it is asked for, whenever its files are written.
  bool changed = Stage(record->data, dataPath, data);
  changed = Stage(record->marker, markerPath, marker) || changed;
  if (changed && engine::trace::On()) engine::trace::Emit("save", {{"record", name}});
  if (!record->data.waiting && !record->marker.waiting) {
    // Nothing (or nothing any more) to write: what was asked of the record is on the disk.
    if (record->result) *record->result = {true, true};
    staged_.erase(record);
    // Nothing waits for the commit, so a folder made anew gets its files back now.
    const std::string error = RestoreRemadeFolders();
    if (!error.empty()) {
      SaveFailed("cannot save " + name + ": " + error);
      return SaveResult(false);
    }
    return SaveResult(true);
  }
  if (!record->result) record->result = std::make_shared<SaveResult::Waiting>();
  SaveResult result(*this, record->result);
  engine::Loop* loop = engine::Loop::MainOrNull();
  if (loop && loop->BeforeCommit())
    WriteAtCommit();
  else
    WriteStaged();
  return result;
}

void DataSaveMgr::WriteAtCommit() {
  engine::Loop& loop = engine::Loop::Main();
  if (commitLoop_ == loop.Serial()) return;
  commitLoop_ = loop.Serial();
  commitHook_ = loop.AddHook(engine::HookPhase::Commit, [this] {
    commitLoop_ = 0;
    engine::Loop::Main().RemoveHook(commitHook_);
    WriteStaged();
  });
}

void DataSaveMgr::WriteFiles(std::vector<Staged>& records, StagedFile Staged::*file,
                             std::vector<std::string>& errors) {
  std::vector<Save::FileWrite> writes;
  std::vector<std::size_t> owners;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StagedFile& f = records[i].*file;
    if (!f.waiting || !errors[i].empty()) continue;
    writes.push_back({f.path, f.bytes, {}});
    owners.push_back(i);
  }
  if (writes.empty()) return;
  Save::WriteFilesAtomically(writes, engine::PersistentData::IfMissing::Make, &spares_);
  for (std::size_t k = 0; k < writes.size(); ++k) {
    StagedFile& f = records[owners[k]].*file;
    if (writes[k].error.empty()) {
      kept_[f.path] = f.bytes;
      onDisk_[f.path] = std::move(f.bytes);
    } else {
      onDisk_.erase(f.path);
      errors[owners[k]] = std::move(writes[k].error);
    }
  }
}

void DataSaveMgr::WriteStaged(bool tellPlayer) {
  if (staged_.empty()) return;
  // Taken out first: a save made while these are written (by whatever a failure sets off) waits
  // anew.
  std::vector<Staged> records = std::move(staged_);
  staged_.clear();
  std::vector<std::string> errors(records.size());
  WriteFiles(records, &Staged::data, errors);
  WriteFiles(records, &Staged::marker, errors);
  // A folder made anew since the last write gets back every file it held; a save whose files
  // were written fails when that fails, as its folder lacks the rest of the store.
  const std::string restoreError = RestoreRemadeFolders();
  if (!restoreError.empty())
    for (std::string& error : errors)
      if (error.empty()) error = restoreError;
  for (std::size_t i = 0; i < records.size(); ++i) {
    *records[i].result = {true, errors[i].empty()};
    if (!errors[i].empty())
      SaveFailed("cannot save " + records[i].name + ": " + errors[i], tellPlayer);
  }
}

void DataSaveMgr::SaveFailed(const std::string& message, bool tellPlayer) {
  engine::Log::Error(message);
  ++failedSaves_;
  if (tellPlayer) TellPlayer();
}

// The tips are drawn from the "Common" package, which the first window loads, after the saves of
// start-up: until it is there the tip waits, frame by frame, for a bounded while.
void DataSaveMgr::TellPlayer() {
  if (failureTipShown_ || tipWaiting_) return;
  if (!ui::Packages::Find(kTipsPackage)) {
    engine::Loop* loop = engine::Loop::MainOrNull();
    if (!loop || tipWaitedFrames_ >= kTipWaitFrames) return;
    tipWaiting_ = true;
    const int session = tipSession_;
    loop->Post([this, session] {
      if (session != tipSession_) return;
      tipWaiting_ = false;
      ++tipWaitedFrames_;
      TellPlayer();
    });
    return;
  }
  Mgr::TipsMgr& tips = Mgr::TipsMgr::Instance();
  tips.ShowTips(kSaveFailedTip);
  failureTipShown_ = tips.TipsComp() != nullptr;
}

void DataSaveMgr::KeepInMemory(bool on) {
  WriteStaged();
  onDisk_.clear();
  spares_.Drop();
  kept_.clear();
  memoryRecords_.clear();
  if (on) {
    memoryFolder_ = engine::PersistentData::Resolve();
    memory_ = std::make_unique<std::map<std::string, std::vector<std::uint8_t>>>();
  } else {
    memory_.reset();
  }
}

void DataSaveMgr::ResetFailedSaves() {
  WriteStaged();
  onDisk_.clear();
  spares_.Drop();
  failedSaves_ = 0;
  failureTipShown_ = false;
  tipWaiting_ = false;
  tipWaitedFrames_ = 0;
  ++tipSession_;
}

std::string DataSaveMgr::RemoveLeftoverTemporaries() {
  if (memory_) return {};
  spares_.Drop();
  const std::string dir = Folder();
  std::string problems;
  for (const char* folder : {kMarkerFolder, kDataFolder}) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir + folder, ec)) {
      const std::string path = entry.path().string();
      if (!Save::IsTemporaryName(entry.path().filename().string())) continue;
      engine::PersistentData::BeforeCall("unlink", path);
      if (::unlink(path.c_str()) != 0)
        problems += "cannot remove " + path + ": " + std::strerror(errno) + "\n";
    }
  }
  return problems;
}

std::string DataSaveMgr::DataExt(const std::string& dataName) {
  WriteStaged();
  Marker m = ReadMarker(MarkerPath(Folder(), dataName), memory_.get());
  return m.state == Marker::State::Found ? m.ext : std::string();
}

SaveResult DataSaveMgr::Save(const std::string& dataName, std::int32_t data) {
  return SaveValue(dataName, data);
}
SaveResult DataSaveMgr::Save(const std::string& dataName, const HotFix::Enum::PlayerData& data) {
  return SaveValue(dataName, data);
}
SaveResult DataSaveMgr::Save(const std::string& dataName,
                             const HotFix::Enum::PlayerItemData& data) {
  return SaveValue(dataName, data);
}
SaveResult DataSaveMgr::Save(const std::string& dataName, const HotFix::Enum::UserData& data) {
  return SaveValue(dataName, data);
}

template <class T>
LoadResult<T> DataSaveMgr::Load(const std::string& dataName, OnUnreadable mode) {
  // A load reads what the saves before it wrote. It may set files aside or find them changed:
  // what this store knew of them is forgotten.
  WriteStaged();
  onDisk_.clear();
  spares_.Drop();
  memoryRecords_.clear();
  const std::string dir = Folder();
  const std::string markerPath = MarkerPath(dir, dataName);
  MemoryFiles* memory = memory_.get();
  const Marker marker = ReadMarker(markerPath, memory);
  if (marker.state == Marker::State::Inaccessible) return Inaccessible<T>(marker.reason);
  std::string markerKept;
  if (marker.state == Marker::State::Unreadable)
    markerKept = SetAside(dataName, markerPath, marker.reason, mode, memory);
  // Without a readable marker the data file is looked for where every save puts it.
  const bool found = marker.state == Marker::State::Found && !marker.ext.empty();
  const std::string ext = found ? marker.ext : kExtension;
  const std::string relative = DataRelative(dataName, ext);
  const std::string dataPath = dir + relative;

  // The next save writes DataType/N.dat: when that is not the file loaded here, keep it.
  auto keepUsualFile = [&] {
    const std::string usual = dir + DataRelative(dataName, kExtension);
    if (ext == kExtension || mode == OnUnreadable::LeaveInPlace) return;
    if (Look(usual, memory).state != Probe::State::Present) return;
    std::string kept = KeepAside(usual, memory);
    if (!kept.empty())
      engine::Log::Error("the marker of " + dataName + " names " + relative + "; kept " + usual +
                         ", which the next save would overwrite, as " + kept);
  };

  StoredFile file = ReadStored(dataPath, memory);
  if (file.state == Probe::State::Inaccessible) return Inaccessible<T>(file.reason);
  if (file.state == Probe::State::Absent) {
    if (found) engine::Log::Error("Doesn't Exit:" + relative);
    keepUsualFile();
    if (marker.state == Marker::State::Unreadable) return Unreadable<T>(marker.reason, markerKept);
    return {};
  }
  if (!file.bytes)
    return Unreadable<T>(file.reason, SetAside(dataName, dataPath, file.reason, mode, memory));
  Save::Nrbf::Parsed<T> parsed = Decode<T>(*file.bytes);
  if (!parsed.value) {
    std::string reason = dataPath + ": " + parsed.error;
    std::string kept = SetAside(dataName, dataPath, reason, mode, memory);
    keepUsualFile();
    return Unreadable<T>(std::move(reason), std::move(kept));
  }
  keepUsualFile();
  if (!found && mode == OnUnreadable::KeepAside)
    engine::Log::Error("the marker of " + dataName + " is missing or unreadable; loaded " +
                       relative + ", and the next save writes the marker again");
  LoadResult<T> out;
  out.status = LoadStatus::Loaded;
  out.value = std::move(parsed.value);
  out.file = dataPath;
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
  WriteStaged();
  return Exists(MarkerPath(Folder(), dataName), memory_.get());
}

bool DataSaveMgr::Delete(const std::string& dataName) {
  WriteStaged();
  onDisk_.clear();
  spares_.Drop();
  kept_.clear();
  memoryRecords_.clear();
  const std::string dir = Folder();
  const std::string ext = DataExt(dataName);
  bool ok = RemoveFile(MarkerPath(dir, dataName), memory_.get());
  if (!ext.empty()) ok = RemoveFile(dir + DataRelative(dataName, ext), memory_.get()) && ok;
  return ok;
}

bool DataSaveMgr::DeleteAllData() {
  WriteStaged();
  onDisk_.clear();
  spares_.Drop();
  kept_.clear();
  memoryRecords_.clear();
  const std::string dir = Folder();
  if (memory_) {
    for (const char* folder : {kMarkerFolder, kDataFolder})
      std::erase_if(*memory_, [prefix = dir + folder + "/"](const auto& file) {
        return file.first.starts_with(prefix);
      });
    return true;
  }
  bool ok = true;
  for (const char* folder : {kMarkerFolder, kDataFolder}) {
    std::error_code ec;
    if (!fs::is_directory(dir + folder, ec)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir + folder, ec))
      if (!entry.is_directory(ec)) ok = RemoveFile(entry.path().string(), nullptr) && ok;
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
