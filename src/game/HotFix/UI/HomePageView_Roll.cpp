// The dice roll of the home page: the six cells ahead and their weights, the weighted or uniform
// point, and the dice animation that shows it.
#include <string>
#include <utility>

#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Utils/SkeletonAni.h"
#include "Utils/WeightedRandomSelector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"

namespace HotFix::UI {

int HomePageView::GetNextStandCellIndex(int nextPoint) const {
  return (Player().CurStandCellIndex + nextPoint) % kBoardCells;
}

std::vector<int> HomePageView::GetNextStandArr() const {
  std::vector<int> cells;
  cells.reserve(kDiceFaces);
  for (int p = 1; p <= kDiceFaces; ++p) cells.push_back(GetNextStandCellIndex(p));
  return cells;
}

std::vector<float> HomePageView::GetNextStandWightArr() const {
  if (!map || !map->rollMapData) throw std::logic_error("HomePageView: no board is built");
  std::vector<float> weights;
  weights.reserve(kDiceFaces);
  for (int cell : GetNextStandArr()) weights.push_back(map->CellContent(cell).Weight);
  return weights;
}

int HomePageView::RandomPoint(bool withoutWight) {
  lastWeights_.reset();
  if (withoutWight) return engine::Random::Range(1, kDiceFaces + 1);
  std::vector<float> weights = GetNextStandWightArr();
  const int point = WeightedRandomSelector(weights).GetRandom();
  lastWeights_ = std::move(weights);
  if (point != WeightedRandomSelector::kNoMatch) return point;
  // No cell ahead weighs 1 or more, so the weighted pick finds nothing: the player still sees
  // the die land on a face, chosen uniformly.
  engine::Log::Warning("map " + std::to_string(Player().MapId) + ": the six cells ahead of cell " +
                       std::to_string(Player().CurStandCellIndex) +
                       " all weigh less than 1; the roll is uniform");
  return engine::Random::Range(1, kDiceFaces + 1);
}

engine::Task<int> HomePageView::ShowPoint(bool withoutWight) {
  return ShowPointAs(withoutWight, withoutWight ? "uniform" : "weighted");
}

engine::Task<int> HomePageView::ShowPointAs(bool withoutWight, const char* mode) {
  int point = RandomPoint(withoutWight);
  if (engine::trace::On()) {
    engine::trace::Fields weights = nullptr;
    if (lastWeights_) weights = *lastWeights_;
    engine::trace::Emit(
        "roll",
        {{"mode", mode}, {"point", point}, {"weights", weights}, {"dice", Items().ShaiziCount}});
  }
  try {
    UIBinding::Need(m_UiComp.m_shaizi, "UI_RollView.m_shaizi").SetVisible(true);
    std::weak_ptr<ui::AnimationLoader> dice = m_UiComp.m_shaizi;
    try {
      shaiziAni->PlayAnimation("point" + std::to_string(point), false, [dice] {
        if (auto loader = dice.lock()) loader->SetVisible(false);
      });
    } catch (const std::exception& e) {
      // Without the animation nothing would hide the dice again; the point still counts.
      m_UiComp.m_shaizi->SetVisible(false);
      engine::Log::Error(std::string("HomePageView: the dice animation: ") + e.what());
    }
    co_await engine::Delay{kRollShowMs};
    if (isAddPoint) Tip("使用强心针,点数*2");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: showing the dice: ") + e.what());
  }
  co_return point;
}

}  // namespace HotFix::UI
