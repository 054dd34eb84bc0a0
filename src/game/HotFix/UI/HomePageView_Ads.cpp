// Ads and the exchange code of the home page: the ad button with its per-run limit, its pulse
// when the dice run out, the dice an ad gives, the coin button's exchange code on the clipboard
// and the coin detail button's tooltip, and the talk-bubble hooks.
//
// Trace: "ad" {result "limit", count} when the ad button is refused past the limit (the ad
// service writes the end of each ad it shows: "reward" or "closed"); "code" {coins, seconds} when
// an exchange code is made (the code itself is never written).
#include <chrono>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameConst.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/ExchangeCode.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Utils/Saturating.h"
#include "Utils/Utils.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
namespace Events = Enum::GameEvents;

void HomePageView::OnAdClick() {
  const int watched = HomePageMgr::Instance().adWatchCount();
  if (watched > Enum::GameConst::OnceMaxWatchAd) {
    Tip("观看次数达到上限,休息一下");
    if (engine::trace::On()) engine::trace::Emit("ad", {{"result", "limit"}, {"count", watched}});
    return;
  }
  Raise(Events::OnClickAdBtn);
}

void HomePageView::AdReward() {
  int& watchedNow = HomePageMgr::Instance().adWatchCount();
  watchedNow = Saturating::Add(watchedNow, 1);
  int rewardCount = engine::Random::Range(kAdRewardMin, kAdRewardMax + 1);
  PlayRewardItems(
      m_UiComp.m_rollBtnComp.m_btnRoll.m_itemIcon, rewardCount,
      [this, rewardCount] {
        AddItemCount(static_cast<int>(AllItemType::Shaizi), rewardCount);
        Raise(Events::RefreshPlayerItemData);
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
  const std::int64_t now = Utils::ConvertDateTimeTicks(std::chrono::system_clock::now());
  const int coins = Player().Coins;
  CopyStr(ExchangeCode::Text(HomePageMgr::Instance().userData().ObjectId, coins, now));
  if (engine::trace::On()) engine::trace::Emit("code", {{"coins", coins}, {"seconds", now}});
  Tip("复制成功");
}

void HomePageView::CopyStr(const std::string& str) {
  codePanel_.Show(ExchangeCode::Copy(str));
}

void HomePageView::OnDetailClick() {
  ui::Root::Instance().ShowTooltips("金币可以兑换下一款游戏中道具,敬请期待。点击金币图标获取");
}

void HomePageView::ShowTalkComp(const std::string& desc) {
  (void)desc;
}

void HomePageView::CheckShowTalk() {
  Enum::PlayerData& player = Player();
  if (!isNeedShowTalk ||
      player.Coins <= Saturating::Mul(Enum::GameConst::DefaultCoins, player.ShowTalkLevel))
    return;
  player.ShowTalkLevel = player.Coins / Enum::GameConst::DefaultCoins + 1;
  DataSaveMgr::Instance().Save(HomePageMgr::kPlayerData, player);
}

}  // namespace HotFix::UI
