// Fixed game constants shared by several parts of the game.
//
// The three login-service values are settings: each has a default and can be replaced through the
// environment (ROLLGAME_CLIENT_ID, ROLLGAME_SERVER_URL, ROLLGAME_CLIENT_TOKEN). Nothing in the game
// reads them yet; the token is never logged or shown.
#pragma once

#include <string>

#include "HotFix/Enum/GameEnums.h"

namespace HotFix::Enum {

struct GameConst {
  static constexpr int TipsPosY = 380;
  // The item ids, which are the AllItemType values.
  static constexpr int Shaizi = static_cast<int>(AllItemType::Shaizi);
  static constexpr int ShaiziBreak = static_cast<int>(AllItemType::ShaiziBreak);
  static constexpr int JumpOverItemId = static_cast<int>(AllItemType::JumpOver);
  static constexpr int RefreshItemId = static_cast<int>(AllItemType::RefreshItem);
  static constexpr int RemoveItemId = static_cast<int>(AllItemType::RemoveItem);
  static constexpr int AddPointItemId = static_cast<int>(AllItemType::AddPointItem);
  static constexpr int Coin = static_cast<int>(AllItemType::Coin);
  // Resource path of the dice animation's skeleton data.
  static constexpr const char* ShaiziPath = "Anim/Shaizi/shaizi";
  static constexpr int DefaultCoins = 100;
  static constexpr int OnceMaxWatchAd = 150;

  static const std::string& ClientId();
  static const std::string& ServerURL();
  static const std::string& ClientToken();
};

}  // namespace HotFix::Enum
