// A read-only listing of everything the save store holds, for `rollgame save dump`: the three
// player records and the stored integers, as `Field=value` lines under a "[Name]" header, or as
// one JSON object. A broken file is reported with its path and reason and left where it is.
#pragma once

#include <string>

namespace Save {

struct Dump {
  std::string text;    // the listing, for standard output
  std::string errors;  // one line per problem, for standard error
  bool ok = true;      // false when a stored file could not be read or there is no data folder
};

// Reads the store under engine::PersistentData (the folder is not created when missing).
// Text: "[PlayerData]" then "PlayedGame=False", "Coins=0", ...; a name with nothing stored shows
// "(missing)" under its header. JSON: {"PlayerData": {...}, ..., "StartWordsIndex": 2}, with null
// for a missing name and {"error": reason} for an unreadable one.
Dump DumpStore(bool json);

}  // namespace Save
