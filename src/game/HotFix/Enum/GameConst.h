// Fixed game constants shared by several parts of the game.
//
// The three login-service values are settings: each has a default and can be replaced through the
// environment (ROLLGAME_CLIENT_ID, ROLLGAME_SERVER_URL, ROLLGAME_CLIENT_TOKEN). Nothing in the game
// reads them yet; the token is never logged or shown.
#pragma once

#include <string>

namespace HotFix::Enum {

struct GameConst {
  static constexpr int TipsPosY = 380;
  static constexpr int Shaizi = 1;
  static constexpr int ShaiziBreak = 2;
  static constexpr int JumpOverItemId = 3;
  static constexpr int RefreshItemId = 4;
  static constexpr int RemoveItemId = 5;
  static constexpr int AddPointItemId = 6;
  static constexpr int Coin = 7;
  // Resource path of the dice animation's skeleton data.
  static constexpr const char* ShaiziPath = "Anim/Shaizi/shaizi";
  static constexpr int DefaultCoins = 100;
  static constexpr int OnceMaxWatchAd = 150;

  static const std::string& ClientId();
  static const std::string& ServerURL();
  static const std::string& ClientToken();
};

}  // namespace HotFix::Enum
