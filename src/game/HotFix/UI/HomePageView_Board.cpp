// The board of the home page: building a map on the board widgets and placing the token.
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Mgr/DataMgr.h"
#include "Utils/UIUtils.h"
#include "engine/Trace.h"
#include "ui/Root.h"

namespace HotFix::UI {

using UIBinding::Need;

void HomePageView::InitMap(int mapId, bool addAudio, std::function<void()> end) {
  if (engine::trace::On()) engine::trace::Emit("map", {{"id", mapId}});
  Player().MapId = mapId;
  Raise(Enum::GameEvents::RefreshPlayerData);
  // The token stays hidden while the board builds; InitPlayerPos, which ReLanding runs once the
  // build has ended, shows it again.
  Token().SetVisible(false);
  map = std::make_shared<Map>(m_UiComp.m_map);
  // Map ids start at 1 and the shape indices at 0: map 3 selects index 2.
  Need(m_UiComp.m_map.m_mapShape, "UI_Map.m_mapShape").SetSelectedIndex(mapId - 1);
  map->ClearAll();
  // The task holds its own reference, so a later InitMap can replace the member while this build
  // is still running.
  std::shared_ptr<Map> building = map;
  Run([building, mapId, addAudio, done = Guard(std::move(end))] {
    return building->Init(mapId, addAudio, done);
  });
}

void HomePageView::InitPlayerPos() {
  int index = Player().CurStandCellIndex;
  // Computed before the token is touched: if it throws, the token stays hidden.
  ui::Vec2 spot = TokenSpotOf(index);
  ui::ImageLoader& token = Token();
  ui::Component& board = MapCom();
  token.SetVisible(true);
  // The last child is drawn on top, so the cells cannot cover the token.
  board.SetChildIndex(token, board.NumChildren() - 1);
  token.SetUrl(IconUrl(kIconStand));
  PlayerFace(index, true);
  token.SetPosition(spot.x, spot.y);
  Raise(Enum::GameEvents::RefreshPlayerData);
}

ui::Vec2 HomePageView::TokenSpotOf(int index) const {
  if (!map) throw std::logic_error("HomePageView: no board is built");
  const auto& plat = Need(map->Cells.at(index).m_img_plat, "UI_PlatItem.m_img_plat");
  const ui::Component& cell = Need(plat.Parent(), "UI_PlatItem.m_com");
  float h = Token().Height();
  // A cell at (100, 200), 80 wide, with a token 60 high gives (140, 230).
  return {cell.X() + cell.Width() * 0.5f, cell.Y() + h * 0.5f};
}

}  // namespace HotFix::UI
