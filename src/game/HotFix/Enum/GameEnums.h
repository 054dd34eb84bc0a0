// The kinds of board cells and of items. Item ids 1 to 7 are the AllItemType values; a card's
// ItemType value is its item id minus 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace HotFix::Enum {

enum class CellType : std::int32_t {
  None = 0,
  Start = 1,
  Normal = 2,
  RefreshMap = 3,
  GoBack = 4,
  GoAhead = 5,
  TryAgain = 6,
  RandomReward = 7,
  GoZero = 8,
};

enum class ItemType : std::int32_t {
  JumpOver = 0,
  RefreshItem = 1,
  RemoveItem = 2,
  AddPointItem = 3,
};

enum class AllItemType : std::int32_t {
  None = 0,
  Shaizi = 1,
  ShaiziBreak = 2,
  JumpOver = 3,
  RefreshItem = 4,
  RemoveItem = 5,
  AddPointItem = 6,
  Coin = 7,
};

// The name of a cell kind, as the design tables' checks and the trace write it; null for a value
// that is no kind.
constexpr const char* CellTypeName(std::int32_t type) {
  constexpr const char* kNames[] = {"None",    "Start",    "Normal",       "RefreshMap", "GoBack",
                                    "GoAhead", "TryAgain", "RandomReward", "GoZero"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(CellType::GoZero) + 1);
  return type >= 0 && type < static_cast<std::int32_t>(std::size(kNames)) ? kNames[type] : nullptr;
}

constexpr int ItemIdOf(ItemType card) {
  return static_cast<int>(card) + 3;
}

}  // namespace HotFix::Enum
