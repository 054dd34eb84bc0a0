// UI helpers of the game: the address of an icon, and pictures downloaded into an image loader.
#pragma once

#include <string>

class UIUtils {
 public:
  // "ui://" + package + "/" + resource of the Icon table's row; empty when there is no such row.
  static std::string GetIconUrl(int iconId);
};
