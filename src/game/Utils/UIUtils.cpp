// Icon addresses (see UIUtils.h).
#include "Utils/UIUtils.h"

#include "ui/ImageCodec.h"

#include <filesystem>

#include "GameEntry.h"
#include "Mgr/DataMgr.h"
#include "Utils/PictureCache.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace {

// Decodes the downloaded bytes to learn that they are a picture and how big it is, and keeps them
// in the picture cache, where the renderer reads pictures from.
std::optional<ui::Picture> KeepPicture(const std::vector<unsigned char>& bytes,
                                       std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  std::string reason = rw ? "" : SDL_GetError();
  SDL_Surface* surface = rw ? ui::image::Load(rw, true, reason) : nullptr;
  if (!surface) {
    error = "not a picture (" + reason + ")";
    return std::nullopt;
  }
  ui::Picture picture;
  picture.width = static_cast<float>(surface->w);
  picture.height = static_cast<float>(surface->h);
  SDL_FreeSurface(surface);
  std::optional<std::filesystem::path> file = PictureCache::Keep(bytes, error);
  if (!file) return std::nullopt;
  picture.file = std::move(*file);
  return picture;
}

}  // namespace

std::string UIUtils::GetIconUrl(int iconId) {
  const Data::IconData* icon = Mgr::DataMgr::Instance().CfgTables().Icon.GetOrDefault(iconId);
  if (!icon) return {};
  return "ui://" + icon->PackageName + "/" + icon->ResName;
}

void UIUtils::LoadImageAsync(const std::string& imageUrl, std::shared_ptr<ui::ImageLoader> loader) {
  GameEntry* host = GameEntry::Intance();
  if (!host) {
    engine::Log::Error("Failed to load image. Error: the game has not started");
    return;
  }
  std::weak_ptr<ui::ImageLoader> target = loader;
  host->StartRoutine([imageUrl, target] { return LoadImage(imageUrl, target); });
}

engine::Task<void> UIUtils::LoadImage(std::string imageUrl, std::weak_ptr<ui::ImageLoader> loader) {
  engine::WebResponse response = co_await engine::WebRequest::Get(imageUrl);
  std::string error = response.error;
  std::optional<ui::Picture> picture;
  if (response.ok) picture = KeepPicture(response.body, error);
  if (!picture) {
    engine::Log::Error("Failed to load image. Error: " + error);
    co_return;
  }
  if (auto target = loader.lock()) target->SetTexture(std::move(picture));
}
