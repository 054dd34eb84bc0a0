// Ads and the exchange code of the home page: the ad button with its per-run limit, its pulse
// when the dice run out, the dice an ad gives, the coin button's exchange code on the clipboard
// and the coin detail button's tooltip.
#include <fmt/core.h>

#include <chrono>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameConst.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Utils/Utils.h"
#include "engine/Device.h"
#include "engine/Random.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
namespace Events = Enum::GameEvents;

void HomePageView::OnAdClick() {
  if (HomePageMgr::Instance().adWatchCount() > Enum::GameConst::OnceMaxWatchAd) {
    Tip("观看次数达到上限,休息一下");
    return;
  }
  ui::Root::Instance().DispatchEvent(Events::OnClickAdBtn);
}

void HomePageView::AdReward() {
  HomePageMgr::Instance().adWatchCount() += 1;
  int rewardCount = engine::Random::Range(kAdRewardMin, kAdRewardMax + 1);
  PlayRewardItems(
      m_UiComp.m_rollBtnComp.m_btnRoll.m_itemIcon, rewardCount,
      [this, rewardCount] {
        AddItemCount(static_cast<int>(AllItemType::Shaizi), rewardCount);
        ui::Root::Instance().DispatchEvent(Events::RefreshPlayerItemData);
      },
      nullptr);
}

void HomePageView::TweenAdBtn() {
  const std::shared_ptr<ui::Button>& button = m_UiComp.m_rollBtnComp.m_btnAd.m_btn;
  if (isTweeningAdBtn || !button) return;
  isTweeningAdBtn = true;
  ui::Vec2 scale = button->Scale();
  std::weak_ptr<ui::Button> weak = button;
  ui::TweenScale(button, {scale.x * kAdPulseScale, scale.y * kAdPulseScale}, kAdPulseSeconds)
      ->OnComplete(Guard([this, weak] {
        if (auto b = weak.lock()) b->SetScale(1, 1);
        isTweeningAdBtn = false;
      }));
}

void HomePageView::OnExchangeClick() {
  std::int64_t now = Utils::ConvertDateTimeTicks(std::chrono::system_clock::now());
  CopyStr(fmt::format("RollGame_{0}_{1}_{2}", HomePageMgr::Instance().userData().ObjectId,
                      Player().Coins, now));
  Tip("复制成功");
}

void HomePageView::CopyStr(const std::string& str) {
  engine::Device::Current().SetClipboardText(
      DataSaveMgr::EncryptString(str, DataSaveMgr::ExchangeKey()));
}

void HomePageView::OnDetailClick() {
  ui::Root::Instance().ShowTooltips("金币可以兑换下一款游戏中道具,敬请期待。点击金币图标获取");
}

}  // namespace HotFix::UI
