// Icon addresses, picture downloads and reward flights (see UIUtils.h).
#include "Utils/UIUtils.h"

#include "ui/ImageCodec.h"

#include <filesystem>

#include "Data/Tables.h"
#include "Utils/PictureCache.h"
#include "Utils/RoutineHost.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "ui/Root.h"
#include "ui/Tween.h"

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

const std::string& UIUtils::GetIconUrl(const Data::Icon& icons, int iconId) {
  static const std::string kNone;
  const Data::IconData* icon = icons.GetOrDefault(iconId);
  return icon ? icon->Url : kNone;
}

void UIUtils::LoadImageAsync(const std::string& imageUrl, std::shared_ptr<ui::ImageLoader> loader) {
  RoutineHost* host = RoutineHost::Current();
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

UIUtils::FlyIcons::~FlyIcons() {
  pool.clear();
  if (layer) {
    layer->RemoveChildren();
    layer->RemoveFromParent();
  }
}

std::shared_ptr<ui::Component> UIUtils::GetFlyRoot() {
  ui::Root& root = ui::Root::Instance();
  FlyIcons& fly = FlyIcons::Current();
  // Asked twice for every flight: the layer made here needs no cast to be known again.
  std::shared_ptr<ui::Widget> child = root.GetChild(kFlyRootName);
  if (child && child == fly.layer) return fly.layer;
  if (auto found = std::dynamic_pointer_cast<ui::Component>(std::move(child))) {
    fly.layer = found;
    return found;
  }
  // A layer of an earlier UI root: its pooled icons move to the new layer as they are used, so
  // the old one is kept until now and emptied here.
  if (auto& old = fly.layer) old->RemoveChildren();
  auto layer = std::make_shared<ui::Component>();
  layer->SetName(kFlyRootName);
  layer->SetTouchable(false);
  root.AddChild(layer);
  fly.layer = layer;
  return layer;
}

std::shared_ptr<ui::ImageLoader> UIUtils::CreateObject() {
  auto& pool = FlyIcons::Current().pool;
  if (pool.empty()) return std::make_shared<ui::ImageLoader>();
  auto loader = std::move(pool.front());
  pool.pop_front();
  return loader;
}

void UIUtils::ReturnObject(std::shared_ptr<ui::ImageLoader> go) {
  if (go) FlyIcons::Current().pool.push_back(std::move(go));
}

engine::Task<void> UIUtils::FlyRewardIcon(std::string url, ui::Vec2 from, ui::Vec2 to,
                                          std::function<void()> onComplete,
                                          std::weak_ptr<ui::Widget> target, int count, float dua,
                                          float interval, std::function<void()> onArrive) {
  std::shared_ptr<ui::Component> layer = GetFlyRoot();
  if (count > kMaxFlyIcons) count = kMaxFlyIcons;
  // Shared by the flight's icons, each of which would otherwise hold a copy of it.
  auto arrive = std::make_shared<const std::function<void()>>(std::move(onArrive));
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<ui::ImageLoader> loader = CreateObject();
    layer->AddChild(loader);
    loader->SetUrl(url);
    loader->SetVisible(true);
    loader->SetFill(ui::FillMode::ScaleNoBorder);
    loader->SetAutoSize(false);
    if (auto t = target.lock()) loader->SetSize(t->Width(), t->Height());
    loader->SetPosition(from.x, from.y);
    loader->SetAlpha(1);
    ui::TweenMoveFade(loader, to, kFlyEndAlpha, dua)->OnComplete([loader, arrive] {
      if (*arrive) (*arrive)();
      loader->SetVisible(false);
      ReturnObject(loader);
    });
    co_await engine::WaitSeconds{interval};
  }
  if (onComplete) onComplete();
}
