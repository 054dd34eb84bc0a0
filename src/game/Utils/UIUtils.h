// UI helpers of the game: the address of an icon, and pictures downloaded into an image loader.
#pragma once

#include <memory>
#include <string>

#include "engine/Task.h"
#include "ui/ImageLoader.h"

class UIUtils {
 public:
  // "ui://" + package + "/" + resource of the Icon table's row; empty when there is no such row.
  static std::string GetIconUrl(int iconId);
  // Starts downloading the picture at imageUrl (http or https) into loader, as a routine of the
  // root behaviour, and returns at once. A failure writes "Failed to load image. Error: " and the
  // reason to the error log and leaves the loader as it was; a loader that is gone by the time the
  // picture arrives is left alone.
  static void LoadImageAsync(const std::string& imageUrl, std::shared_ptr<ui::ImageLoader> loader);
  // The download itself (LoadImageAsync runs it on the root behaviour).
  static engine::Task<void> LoadImage(std::string imageUrl, std::weak_ptr<ui::ImageLoader> loader);
};
