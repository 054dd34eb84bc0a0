// The names of the global events dispatched on the UI root. Events carry no data; a listener reads
// what it needs from the managers.
#pragma once

namespace HotFix::Enum::GameEvents {

inline constexpr const char* RefreshPlayerData = "RefreshPlayerData";
inline constexpr const char* RefreshPlayerItemData = "RefreshPlayerItemData";
inline constexpr const char* OnClickAdBtn = "OnClickAdBtn";
inline constexpr const char* OnAdReward = "OnAdReward";
inline constexpr const char* UseRemoveItem = "UseRemoveItem";
inline constexpr const char* UseJumpOverItem = "UseJumpOverItem";

}  // namespace HotFix::Enum::GameEvents
