// The game's only persistent store, and the exchange-code cipher.
//
// A stored value N is two files under the persistent data folder D: the marker
// D/Extensions/N.dat, whose stream holds the extension E of the data file, and the data file
// D/DataType/N.E. Every save writes E = "dat". Both are MS-NRBF streams (Save/NrbfStream.cpp
// describes the layout). The stored shapes are a 32-bit integer and the three player records.
//
// Saves are crash-safe: each file is written beside its target, flushed and renamed into place,
// so a file is always either the old bytes or the new ones. A file that already holds exactly the
// bytes a save would write is left as it is (not written, not flushed). The saves made while a
// frame of the main loop runs are written together at its commit, before it is drawn (see
// SaveResult): a record saved twice in one frame is written once, and the files of one folder
// share one flush of it.
//
// Loads never lose a stored file. A data file whose marker is missing is still loaded, under the
// extension every save writes ("dat"); the next save writes the marker again. A stored file that
// is not loaded, and that the next save would overwrite, is moved aside first: a file that was
// read and does not parse, a marker that does not parse, and DataType/N.dat when the marker
// points elsewhere. It becomes "<file>.unreadable-<UTC time>", and the path and the reason are
// logged; the caller gets Unreadable and can go on with its defaults as for a missing value. A
// file or folder that cannot be read at all (no permission, an input/output error) is reported
// Inaccessible and nothing is moved: the caller must not go on as if nothing were stored.
//
// Main thread only; every call blocks until its files are written or read, but for a save made
// while a frame runs, which the frame's commit writes. Failures to write are logged (path and
// reason), counted (FailedSaves), told once to the player with a floating tip (kSaveFailedTip; a
// failure before the first window shows it as soon as the window is up), and reported as a
// SaveResult that is false; nothing throws except EncryptString when the cipher library itself
// fails.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Save/AtomicFile.h"
#include "Utils/Singleton.h"

enum class LoadStatus {
  Loaded,      // value holds the stored value
  Missing,     // nothing stored, or the marker's data file is gone ("Doesn't Exit:" logged)
  Unreadable,  // a stored file is broken; see reason and keptAsidePath
  // A stored file, or a folder above it, cannot be read (see reason); nothing was moved.
  Inaccessible,
};

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::optional<T> value;     // set exactly when status is Loaded
  std::string reason;         // Unreadable, Inaccessible: the file and what is wrong with it
  std::string keptAsidePath;  // Unreadable: where the file now is (empty if it was left in place)
  std::string file;           // Loaded: the data file the value was read from

  explicit operator bool() const { return value.has_value(); }
  T ValueOr(T fallback) const { return value ? *value : std::move(fallback); }
};

class DataSaveMgr;

// What became of a save. A save made between frames of the main loop is written before Save
// returns. One made while a frame runs (before its commit hooks, engine::Loop::BeforeCommit)
// waits with the frame's other saves for the frame's commit, so that nothing of the frame is
// drawn before its saves are on the disk. Asking for the answer (Durable(), or the conversion to
// bool) writes whatever waits there and then, so the answer is always whether the record's latest
// value is on the disk. Nobody needs to ask: a failure is logged, counted and told to the player
// either way.
class SaveResult {
 public:
  bool Durable() const;
  // Implicit, so that `const bool saved = store.Save(...)` reads as it did before saves waited.
  operator bool() const { return Durable(); }

 private:
  friend class DataSaveMgr;
  // Shared by the saves of one record that wait for the same write.
  struct Waiting {
    bool written = false;
    bool durable = false;
  };
  explicit SaveResult(bool durable) : durable_(durable) {}
  SaveResult(DataSaveMgr& store, std::shared_ptr<Waiting> waiting)
      : store_(&store), waiting_(std::move(waiting)) {}

  // Valid while waiting_ is not written: the store writes everything that waits before it goes.
  DataSaveMgr* store_ = nullptr;
  std::shared_ptr<Waiting> waiting_;
  bool durable_ = false;
};

// What a load does with a file it cannot read. Only tools that must not touch the files
// (`rollgame save dump`) leave it in place; they get the reason and report it themselves, so
// nothing is logged for it.
enum class OnUnreadable { KeepAside, LeaveInPlace };

class DataSaveMgr : public Singleton<DataSaveMgr> {
 public:
  // The floating tip shown at the first failed save of a run.
  static constexpr const char* kSaveFailedTip = "存档失败,进度可能无法保存";

  // Writes what still waits (saves of a frame cut short by a throw), telling failures to the log
  // only: the session's views are gone by now.
  ~DataSaveMgr();

  // The extension held by N's marker; empty when there is no marker or it cannot be read.
  std::string DataExt(const std::string& dataName);

  SaveResult Save(const std::string& dataName, std::int32_t data);
  SaveResult Save(const std::string& dataName, const HotFix::Enum::PlayerData& data);
  SaveResult Save(const std::string& dataName, const HotFix::Enum::PlayerItemData& data);
  SaveResult Save(const std::string& dataName, const HotFix::Enum::UserData& data);

  // T is std::int32_t, PlayerData, PlayerItemData or UserData. An integer that is not stored is
  // reported Missing; the game reads it as ValueOr(0).
  template <class T>
  LoadResult<T> Load(const std::string& dataName, OnUnreadable mode = OnUnreadable::KeepAside);

  // A save that the storage under the data folder failed to keep after it returned (the browser
  // build's copy to the browser's storage, refused): logged, counted and told like a failed save.
  void StorageFailed(const std::string& message) { SaveFailed(message); }

  // Saves that failed since the last ResetFailedSaves (the start of the run).
  int FailedSaves() const { return failedSaves_; }
  // Forgets the failures and lets the tip show again; the player state manager calls it when the
  // run starts.
  void ResetFailedSaves();

  // With `on`, the store keeps its files in memory from now on, starting with none (a simulated
  // player's fresh install): the same bytes in the same layout, loaded, compared and saved as
  // ever, and never written to a disk. Off drops them and goes back to the data folder. The
  // store, and so its mode and its files, belongs to the session (GameContext.h).
  void KeepInMemory(bool on);
  bool InMemory() const { return memory_ != nullptr; }

  // Removes the temporary files that a process killed in the middle of a save left in
  // D/Extensions and D/DataType. Only for the one process that holds the data folder's lock (no
  // other can be writing). Returns what could not be removed, one reason a line.
  std::string RemoveLeftoverTemporaries();

  // Whether N's marker file exists.
  bool Exit(const std::string& dataName);
  // Removes N's marker and data file. False (and logged) when a file could not be removed.
  bool Delete(const std::string& dataName);
  // Removes every file directly inside D/Extensions and D/DataType; subfolders stay.
  bool DeleteAllData();

  // Two-key Triple DES (K1, K2, K1) in ECB with PKCS #7 padding under MD5(UTF-8 key), as
  // standard Base64. Throws std::runtime_error only if the cipher library fails.
  static std::string EncryptString(const std::string& str, const std::string& key);
  // The inverse. Any failure logs "DecryptString failed. return empty string." and the reason,
  // and yields "". Invalid UTF-8 in the result becomes U+FFFD.
  static std::string DecryptString(const std::string& str, const std::string& key);

  // The exchange key word shared with the game that reads exchange codes: the environment
  // variable ROLLGAME_EXCHANGE_KEY when set and not empty, else the built-in default (8 ASCII
  // letters). Read at each call. Never logged.
  static std::string ExchangeKey();

 private:
  friend class Singleton<DataSaveMgr>;
  friend class SaveResult;
  DataSaveMgr() = default;

  // One file of a record asked to be saved and not written yet.
  struct StagedFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
    bool waiting = false;
  };
  // A record's files waiting for the frame's commit, and the answer its saves wait for.
  struct Staged {
    StagedFile data, marker;
    std::string name;
    std::shared_ptr<SaveResult::Waiting> result;
  };

  // The data folder the files are under (see memoryFolder_).
  std::string Folder() const;
  template <class T>
  SaveResult SaveValue(const std::string& name, const T& value);
  // Sets wrote unless the file in memory holds exactly these bytes already.
  static void WriteInMemory(std::vector<std::uint8_t>& stored, std::span<const std::uint8_t> bytes,
                            bool& wrote);
  // Whether `bytes` change what `path` will hold once what waits is written. They wait in `file`,
  // unless they are what the path holds on the disk already.
  bool Stage(StagedFile& file, const std::string& path, std::span<const std::uint8_t> bytes);
  // The bytes the file held on the disk when this process last read or wrote it; null when it
  // could not be read.
  const std::vector<std::uint8_t>* KnownOnDisk(const std::string& path);
  // Writes every record that waits: the data files, then the markers whose data file is on the
  // disk, so that a marker on disk always has its data file beside it.
  void WriteStaged(bool tellPlayer = true);
  void WriteFiles(std::vector<Staged>& records, StagedFile Staged::*file,
                  std::vector<std::string>& errors);
  // Has the loop's commit hooks write what waits at the end of this frame.
  void WriteAtCommit();
  void SaveFailed(const std::string& message, bool tellPlayer = true);
  // When a folder of the store was made since the last save (FoldersMade in
  // engine/PersistentData.h: the data folder removed or emptied while the game runs), writes again
  // each file of kept_ that is missing, so the folder holds every file a fresh install has. The
  // first failure, or empty.
  std::string RestoreRemadeFolders();
  void TellPlayer();

  // The bytes of each stored file as this process last read or wrote them, so that an unchanged
  // record is told without reading the file again; the process holds the data folder's lock, so
  // nobody else writes there meanwhile. Forgotten at each load, delete and session start.
  std::map<std::string, std::vector<std::uint8_t>> onDisk_;
  // The files written this run and their spares, so that a record written again costs no new
  // file; dropped wherever onDisk_ is forgotten, as the files may have changed by other means.
  Save::SpareFiles spares_;
  // The records saved in this frame and not written yet, in the order of their first save.
  std::vector<Staged> staged_;
  // The commit hook that writes them, and the serial of the loop it is on (0: none).
  std::uint64_t commitHook_ = 0;
  std::uint64_t commitLoop_ = 0;
  // The bytes each file last held on the disk by this run's saves (written, or found there
  // already), kept through loads: what is written again when the folder is made anew. A failed
  // write leaves what was there before, so that a marker whose data file was never written is
  // not written back either.
  std::map<std::string, std::vector<std::uint8_t>> kept_;
  unsigned foldersMade_ = 0;
  // KeepInMemory: every stored file, by its path; null when the files are on the disk.
  std::unique_ptr<std::map<std::string, std::vector<std::uint8_t>>> memory_;
  // The data folder the files in memory are named under, resolved once when KeepInMemory began:
  // the names are only keys there, and the choice of the folder reads the environment.
  std::string memoryFolder_;
  // KeepInMemory: what each record saved so far left in memory, by name. A simulated player saves
  // its two records several times a roll, mostly unchanged: the value kept here tells an
  // unchanged save without encoding it, and the files are reached without looking their paths
  // up. Forgotten wherever the files in memory change by other means than a save (a load, a
  // delete), so that what is kept is always what the files hold.
  struct MemoryRecord {
    std::vector<std::uint8_t>* data;
    std::vector<std::uint8_t>* marker;
    std::variant<std::monostate, std::int32_t, HotFix::Enum::PlayerData,
                 HotFix::Enum::PlayerItemData, HotFix::Enum::UserData>
        saved;  // the value both files hold
  };
  std::map<std::string, MemoryRecord, std::less<>> memoryRecords_;
  int failedSaves_ = 0;
  bool failureTipShown_ = false;
  bool tipWaiting_ = false;  // a frame is posted to try again
  int tipWaitedFrames_ = 0;
  int tipSession_ = 0;  // a frame posted before ResetFailedSaves does nothing
};
