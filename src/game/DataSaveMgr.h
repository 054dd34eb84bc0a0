// The game's only persistent store, and the exchange-code cipher.
//
// A stored value N is two files under the persistent data folder D: the marker
// D/Extensions/N.dat, whose stream holds the extension E of the data file, and the data file
// D/DataType/N.E. Every save writes E = "dat". Both are MS-NRBF streams (Save/NrbfWriter.cpp
// describes the layout). The stored shapes are a 32-bit integer and the three player records.
//
// Saves are crash-safe: each file is written beside its target, flushed and renamed into place,
// so a file is always either the old bytes or the new ones. A stored file that cannot be read is
// never overwritten by the next save and never read again: Load moves it aside as
// "<file>.unreadable-<UTC time>", logs the path and the reason, and reports Unreadable so the
// caller can go on with its defaults as for a missing value.
//
// Main thread only; every call blocks until its files are written or read. Failures to write are
// logged (path and reason) and reported as false; nothing throws except EncryptString when the
// cipher library itself fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Utils/Singleton.h"

enum class LoadStatus {
  Loaded,      // value holds the stored value
  Missing,     // nothing stored, or the marker's data file is gone ("Doesn't Exit:" logged)
  Unreadable,  // a stored file is broken; see reason and keptAsidePath
};

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::optional<T> value;     // set exactly when status is Loaded
  std::string reason;         // Unreadable: the file and what is wrong with it
  std::string keptAsidePath;  // Unreadable: where the file now is (empty if it was left in place)

  explicit operator bool() const { return value.has_value(); }
  T ValueOr(T fallback) const { return value ? *value : std::move(fallback); }
};

// What a load does with a file it cannot read. Only tools that must not touch the files
// (`rollgame save dump`) leave it in place; they get the reason and report it themselves, so
// nothing is logged for it.
enum class OnUnreadable { KeepAside, LeaveInPlace };

class DataSaveMgr : public Singleton<DataSaveMgr> {
 public:
  // The extension held by N's marker; empty when there is no marker or it cannot be read.
  std::string DataExt(const std::string& dataName);

  bool Save(const std::string& dataName, std::int32_t data);
  bool Save(const std::string& dataName, const HotFix::Enum::PlayerData& data);
  bool Save(const std::string& dataName, const HotFix::Enum::PlayerItemData& data);
  bool Save(const std::string& dataName, const HotFix::Enum::UserData& data);

  // T is std::int32_t, PlayerData, PlayerItemData or UserData. An integer that is not stored is
  // reported Missing; the game reads it as ValueOr(0).
  template <class T>
  LoadResult<T> Load(const std::string& dataName, OnUnreadable mode = OnUnreadable::KeepAside);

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
  DataSaveMgr() = default;
};
