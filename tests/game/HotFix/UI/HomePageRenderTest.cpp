// The board screen drawn for real, through the game: after the build of a map, each of the 20
// cells and the token are drawn where the board's outline page for that map puts them; a held
// button is drawn pressed and a counter's floating change is drawn beside it. The frame
// goes through the SDL renderer onto a memory surface (written as PNG into the case's folder, or
// into ROLLGAME_PREVIEW_DIR when set); a part counts as drawn where hiding it changes the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "HotFix/UI/HomePageFixture.h"
#include "ui/sdl/SdlScreenshot.h"

namespace {

using HotFix::UI::HomePageView;

constexpr int kWidth = 540, kHeight = 960;
constexpr float kScale = kHeight / 1920.0f;

ui::Color PixelAt(SDL_Surface* surface, int x, int y) {
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = reinterpret_cast<Uint32*>(row)[x];
  ui::Color c;
  SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool Differs(ui::Color a, ui::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
}

// How many of the 25 points of a grid 5 pixels apart around (x, y) differ between two frames.
int ChangedAround(SDL_Surface* a, SDL_Surface* b, int x, int y) {
  int changed = 0;
  for (int dy = -10; dy <= 10; dy += 5)
    for (int dx = -10; dx <= 10; dx += 5)
      if (Differs(PixelAt(a, x + dx, y + dy), PixelAt(b, x + dx, y + dy))) ++changed;
  return changed;
}

class HomePageRenderTest : public HomePageFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The frame now; written as PNG too when given a name.
  ui::sdl::SurfacePtr Frame(const std::string& name = "") {
    std::string error;
    auto draw = [](ui::Renderer& r) { ui::Root::Instance().Render(r); };
    auto surface = ui::sdl::RenderFrame(kWidth, kHeight, draw, error);
    EXPECT_TRUE(surface) << error;
    if (name.empty()) return surface;
    const char* preview = std::getenv("ROLLGAME_PREVIEW_DIR");
    std::filesystem::path dir = preview ? std::filesystem::path(preview) : base_.Path();
    std::string png = (dir / (name + ".png")).string();
    EXPECT_TRUE(ui::sdl::SaveFramePng(kWidth, kHeight, draw, png, error)) << error;
    return surface;
  }
  // Where the board's outline page of mapId puts the cell's child, in the board's space.
  ui::Vec2 PagePosition(int mapId, int child) {
    auto package = nlohmann::json::parse(
        std::ifstream(engine::Resources::DefaultRoot() / "UIPackage/HomePage.json"));
    const auto& state =
        package["components"]["MapComp"]["children"][child]["pages"]["mapShape"][mapId - 1];
    return {state["x"].get<float>(), state["y"].get<float>()};
  }
};

TEST_P(HomePageRenderTest, TheCellsAndTheTokenAreDrawnWhereTheMapsPagePutsThem) {
  const int mapId = GetParam();
  const int standCell = 12;
  Start();
  Player().PlayedGame = true;
  Player().MapId = mapId;
  Player().CurStandCellIndex = standCell;
  HomePageView& home = LoginAndSettle();
  loop_.Advance(5);  // every tip gone
  ui::Root::Instance().SetScreenSize(kWidth, kHeight);
  const auto& board = home.m_UiComp.m_map;
  ASSERT_EQ(board.m_mapShape->SelectedIndex(), mapId - 1);

  auto shown = Frame("board-map" + std::to_string(mapId));
  ui::Vec2 origin = board.m_com->LocalToGlobal({0, 0});
  for (int cell = 0; cell < HotFix::UI::HomePageComp::UI_Map::kCells; ++cell) {
    const auto& com = board.Cell(cell).m_com;
    int child = board.m_com->GetChildIndex(*com);
    ui::Vec2 page = PagePosition(mapId, child);
    EXPECT_FLOAT_EQ(com->X(), page.x) << "cell " << cell;
    EXPECT_FLOAT_EQ(com->Y(), page.y) << "cell " << cell;
    // The middle of the cell's platform, in window pixels.
    int px = static_cast<int>((origin.x + page.x + com->Width() / 2) * kScale);
    int py = static_cast<int>((origin.y + page.y + com->Height() / 2) * kScale);
    if (cell == standCell) continue;  // the token covers it
    com->SetVisible(false);
    auto hidden = Frame();
    com->SetVisible(true);
    EXPECT_GT(ChangedAround(shown.get(), hidden.get(), px, py), 12)
        << "cell " << cell << " is drawn around (" << px << ", " << py << ")";
  }

  // The token stands on its cell: drawn around the cell's middle.
  const auto& token = board.m_player;
  ASSERT_TRUE(token->Visible());
  const auto& cell = board.Cell(standCell).m_com;
  ui::Vec2 spot{cell->X() + cell->Width() / 2, cell->Y() + token->Height() / 2};
  EXPECT_FLOAT_EQ(token->X(), spot.x);
  EXPECT_FLOAT_EQ(token->Y(), spot.y);
  token->SetVisible(false);
  auto noToken = Frame();
  token->SetVisible(true);
  int tx = static_cast<int>((origin.x + cell->X() + cell->Width() / 2) * kScale);
  int ty = static_cast<int>((origin.y + cell->Y() + cell->Height() / 2) * kScale);
  EXPECT_GT(ChangedAround(shown.get(), noToken.get(), tx, ty), 12)
      << "the token covers the middle of cell " << standCell;
}

INSTANTIATE_TEST_SUITE_P(Outlines, HomePageRenderTest, ::testing::Values(1, 2, 3, 4));

class HomePageLookTest : public HomePageRenderTest {
 protected:
  HomePageView& Open() {
    Start();
    Player().PlayedGame = true;
    Items().ShaiziCount = 20;
    HomePageView& home = LoginAndSettle();
    loop_.Advance(5);  // every tip gone
    ui::Root::Instance().SetScreenSize(kWidth, kHeight);
    return home;
  }
  // The middle of a widget in window pixels.
  static std::pair<int, int> Middle(const ui::Widget& w) {
    ui::Vec2 m = w.LocalToGlobal({w.Width() / 2, w.Height() / 2});
    return {static_cast<int>(m.x * kScale), static_cast<int>(m.y * kScale)};
  }
};

TEST_F(HomePageLookTest, AHeldButtonIsDrawnPressedAndLooksAsBeforeOnceThePointerLeaves) {
  HomePageView& home = Open();
  const auto& roll = home.m_UiComp.m_rollBtnComp.m_btnRoll.m_btn;
  auto up = Frame("roll-up");
  // The face shrinks toward the middle: its edge moves, its middle stays.
  ui::Vec2 corner = roll->LocalToGlobal({12, roll->Height() / 2});
  int ex = static_cast<int>(corner.x * kScale), ey = static_cast<int>(corner.y * kScale);
  auto [mx, my] = Middle(*roll);
  ui::Root& root = ui::Root::Instance();
  root.OnPointerDown(static_cast<float>(mx), static_cast<float>(my));
  auto held = Frame("roll-held");
  EXPECT_GT(ChangedAround(up.get(), held.get(), ex, ey), 4) << "the edge of the held button";
  root.OnPointerMove(5, 5);
  auto left = Frame();
  EXPECT_EQ(ChangedAround(up.get(), left.get(), ex, ey), 0) << "released when the pointer left";
  root.OnPointerUp(5, 5);
  EXPECT_EQ(Items().ShaiziCount, 20) << "a press that left the button rolls nothing";
}

TEST_F(HomePageLookTest, ACountersChangeIsDrawnBesideItWhileItRises) {
  HomePageView& home = Open();
  auto before = Frame();
  home.StandReward();
  loop_.Advance(0.85);  // the third of the five coins has landed
  auto shown = Frame("floater-coins");
  const auto& count = home.m_UiComp.m_score.m_coinIcon.m_count;
  ui::Vec2 beside = count->LocalToGlobal({count->Block().width + 40, count->Height() / 2 - 10});
  int bx = static_cast<int>(beside.x * kScale), by = static_cast<int>(beside.y * kScale);
  EXPECT_GT(ChangedAround(before.get(), shown.get(), bx, by), 3) << "'+5' beside the coins";
  loop_.Advance(2);
  auto gone = Frame();
  EXPECT_EQ(ChangedAround(before.get(), gone.get(), bx, by), 0) << "and gone again";
}

}  // namespace
