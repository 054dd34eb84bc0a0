// The bomb's fuse, its burst and the token's puffs (see BombFx.h).
#include "HotFix/UI/BombFx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace HotFix::UI {
namespace {

constexpr const char* kFuseBitUrl = "ui://HomePage/fx_fuse_bit";
constexpr const char* kSparkUrl = "ui://HomePage/fx_spark";
constexpr const char* kBurstUrl = "ui://HomePage/fx_burst";
constexpr const char* kPuffUrl = "ui://HomePage/fx_puff";

// The fuse's curve in the cell's space (a cell is 140 x 140, the token stands over its middle):
// from the pot, behind the token's right side, out to the right and up high above the token's cap.
constexpr ui::Vec2 kFuseRoot{108, 40}, kFuseBend{206, 10}, kFuseTip{150, -104};
constexpr float kBitSize = 24;
constexpr float kSparkSize = 64;
// The spark flickers: its size swings by this share, this many times a second.
constexpr float kFlickerShare = 0.18f;
constexpr float kFlickerHz = 5;

constexpr float kBurstSize = 300;
constexpr float kBurstFromScale = 0.35f, kBurstToScale = 1.15f;
constexpr double kBurstSeconds = 0.5;  // within the board's shake
constexpr float kPuffWidth = 180, kPuffHeight = 140;
constexpr float kPuffFromScale = 0.5f, kPuffToScale = 1.3f;
constexpr double kPuffSeconds = 0.5;

ui::Vec2 CurveAt(float t) {
  const float u = 1 - t;
  return {u * u * kFuseRoot.x + 2 * u * t * kFuseBend.x + t * t * kFuseTip.x,
          u * u * kFuseRoot.y + 2 * u * t * kFuseBend.y + t * t * kFuseTip.y};
}

// The point at a share of the curve's length from the root, so that the fuse burns at an even
// pace along the rope.
ui::Vec2 FuseAt(float share) {
  constexpr int kSamples = 64;
  static const std::array<float, kSamples + 1> lengths = [] {
    std::array<float, kSamples + 1> out{};
    ui::Vec2 last = CurveAt(0);
    for (int i = 1; i <= kSamples; ++i) {
      ui::Vec2 p = CurveAt(static_cast<float>(i) / kSamples);
      out[i] = out[i - 1] + std::hypot(p.x - last.x, p.y - last.y);
      last = p;
    }
    return out;
  }();
  const float want = std::clamp(share, 0.0f, 1.0f) * lengths[kSamples];
  int i = 1;
  while (i < kSamples && lengths[i] < want) ++i;
  const float span = lengths[i] - lengths[i - 1];
  const float within = span > 0 ? (want - lengths[i - 1]) / span : 0;
  return CurveAt((static_cast<float>(i - 1) + within) / kSamples);
}

std::shared_ptr<ui::ImageLoader> Picture(const char* url, const char* name, float w, float h) {
  auto picture = std::make_shared<ui::ImageLoader>();
  picture->SetName(name);
  picture->SetUrl(url);
  picture->SetSize(w, h);
  picture->SetPivot(0.5f, 0.5f);
  picture->SetTouchable(false);
  return picture;
}

void PlaceCentre(ui::Widget& widget, ui::Vec2 centre) {
  widget.SetPosition(centre.x - widget.Width() / 2, centre.y - widget.Height() / 2);
}

// A picture over the board at `centre` that grows from one scale to another and fades out, then
// goes. Its tween has no widget of its own, so it runs to its end, and takes the picture away,
// even while the board is off screen.
void Flash(ui::Component& board, std::shared_ptr<ui::ImageLoader> picture, ui::Vec2 centre,
           float fromScale, float toScale, double seconds) {
  PlaceCentre(*picture, centre);
  picture->SetScale(fromScale, fromScale);
  board.AddChild(picture);
  std::weak_ptr<ui::ImageLoader> weak = picture;
  ui::TweenFloat(0, 1, seconds,
                 [weak, fromScale, toScale](float t) {
                   auto p = weak.lock();
                   if (!p) return;
                   const float scale = fromScale + (toScale - fromScale) * t;
                   p->SetScale(scale, scale);
                   // Full strength for most of the growth, gone at its end.
                   p->SetAlpha(1 - t * t * t);
                 })
      ->SetEase(ui::Ease::CubicOut)
      .OnComplete([weak] {
        if (auto p = weak.lock()) p->RemoveFromParent();
      });
}

}  // namespace

BombFuse::BombFuse(const HomePageComp::UI_Map& board, int cellIndex, double seconds)
    : seconds_(seconds) {
  if (!board.m_com || cellIndex < 0 || cellIndex >= HomePageComp::UI_Map::kCells) return;
  const std::shared_ptr<ui::Component>& cell = board.Cell(cellIndex).m_com;
  if (!cell) return;
  fuse_ = std::make_shared<ui::Component>();
  fuse_->SetName(kName);
  fuse_->SetTouchable(false);
  fuse_->SetPosition(cell->X(), cell->Y());
  fuse_->SetSize(cell->Width(), cell->Height());
  for (int i = 0; i < kBits; ++i) {
    auto bit = Picture(kFuseBitUrl, "fuseBit", kBitSize, kBitSize);
    PlaceCentre(*bit, FuseAt((i + 0.5f) / kBits));
    fuse_->AddChild(bit);
    bits_.push_back(std::move(bit));
  }
  spark_ = Picture(kSparkUrl, "fuseSpark", kSparkSize, kSparkSize);
  fuse_->AddChild(spark_);
  // Under the token: the rope comes out of the pot from behind it.
  ui::Component& parent = *board.m_com;
  if (board.m_player && board.m_player->Parent() == &parent)
    parent.AddChildAt(fuse_, parent.GetChildIndex(*board.m_player));
  else
    parent.AddChild(fuse_);
  Burn(1);
  burn_ = ui::TweenFloat(1, 0, seconds, [this](float left) { Burn(left); });
  burn_->SetEase(ui::Ease::Linear);
}

BombFuse::~BombFuse() {
  if (burn_) burn_->Kill();
  if (fuse_) fuse_->RemoveFromParent();
}

void BombFuse::Burn(float left) {
  left_ = left;
  for (int i = 0; i < kBits; ++i) bits_[i]->SetVisible((i + 0.5f) / kBits < left);
  spark_->SetVisible(left > 0);
  PlaceCentre(*spark_, FuseAt(left));
  const double burnt = (1 - left) * seconds_;
  const float flicker =
      1 + kFlickerShare * static_cast<float>(std::sin(2 * std::numbers::pi * kFlickerHz * burnt));
  spark_->SetScale(flicker, flicker);
}

void ShowBurst(const HomePageComp::UI_Map& board, int cellIndex) {
  if (!board.m_com || cellIndex < 0 || cellIndex >= HomePageComp::UI_Map::kCells) return;
  const std::shared_ptr<ui::Component>& cell = board.Cell(cellIndex).m_com;
  if (!cell) return;
  ui::Vec2 centre{cell->X() + cell->Width() / 2, cell->Y() + cell->Height() / 2};
  Flash(*board.m_com, Picture(kBurstUrl, "bombBurst", kBurstSize, kBurstSize), centre,
        kBurstFromScale, kBurstToScale, kBurstSeconds);
}

void ShowPuff(const HomePageComp::UI_Map& board, ui::Vec2 at) {
  if (!board.m_com) return;
  Flash(*board.m_com, Picture(kPuffUrl, "tokenPuff", kPuffWidth, kPuffHeight), at, kPuffFromScale,
        kPuffToScale, kPuffSeconds);
}

}  // namespace HotFix::UI
