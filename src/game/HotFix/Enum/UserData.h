// The player's identity, stored under "UserData". Plain data; a new record has no text. An empty
// ObjectId is stored as a null string (the game never keeps an empty identity: HomePageMgr gives
// a new one when the loaded text is empty).
#pragma once

#include <string>

#include "Save/RecordLayout.h"

namespace HotFix::Enum {

struct UserData {
  std::string ObjectId;  // 36-character lower-case identity, part of the exchange code

  bool operator==(const UserData&) const = default;

  // Type name "HotFix.Enum.UserData" and the member above.
  static const Save::RecordLayout<UserData>& Layout();
};

}  // namespace HotFix::Enum
