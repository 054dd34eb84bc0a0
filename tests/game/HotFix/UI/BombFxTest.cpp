// The bomb's countdown as the player sees it, through the real package and tables: the fuse on
// the bomb's cell burning down (its widgets and its pixels at chosen moments), the burst at the
// explosion and gone after, a puff where the token leaves and one where it lands, and a defused
// bomb's fuse taken away at the check that defuses it. Frames are drawn through the SDL renderer
// onto a memory surface (written as PNG into ROLLGAME_PREVIEW_DIR when it is set).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "HotFix/UI/BombFx.h"
#include "HotFix/UI/HomePageFixture.h"
#include "ui/sdl/SdlScreenshot.h"

namespace {

using HotFix::UI::BombFuse;
using HotFix::UI::HomePageView;

constexpr int kWidth = 540, kHeight = 960;
constexpr float kScale = kHeight / 1920.0f;

class BombFxTest : public HomePageFixture {
 protected:
  static constexpr int kBombCell = 3;
  // Map 1: rest cells and a bomb on cell 3, the token on it, `cards` remove-bomb cards.
  HomePageView& Board(int cards) {
    std::vector<Cell> cells = QuietBoard();
    cells[kBombCell] = Cell{kBomb};
    SetMap(1, cells);
    Start();
    Player().PlayedGame = true;
    Player().noShowDirectionsView = true;
    Player().CurStandCellIndex = kBombCell;
    HomePageView& home = LoginAndSettle();
    Items().BoomItemCount = cards;
    loop_.Advance(5);  // every tip gone
    ui::Root::Instance().SetScreenSize(kWidth, kHeight);
    return home;
  }
  // Lands on the bomb as a move's end would; t = 0 of the countdown is now.
  engine::Task<void> Land() {
    t0_ = loop_.GameTime();
    return home_->GetReward();
  }
  // Moves the clock to t seconds into the countdown.
  void At(double t) { loop_.Advance(t0_ + t - loop_.GameTime()); }

  ui::Component& BoardCom() { return *home_->m_UiComp.m_map.m_com; }
  std::vector<std::shared_ptr<ui::Widget>> OnBoard(const std::string& name) {
    std::vector<std::shared_ptr<ui::Widget>> found;
    for (const auto& child : BoardCom().Children())
      if (child->Name() == name) found.push_back(child);
    return found;
  }
  std::shared_ptr<ui::Component> Fuse() {
    auto found = OnBoard(BombFuse::kName);
    return found.size() == 1 ? ui::As<ui::Component>(found[0]) : nullptr;
  }
  int BitsShown(const ui::Component& fuse) {
    int shown = 0;
    for (const auto& child : fuse.Children())
      shown += child->Name() == "fuseBit" && child->Visible();
    return shown;
  }
  std::shared_ptr<ui::Widget> Spark(const ui::Component& fuse) {
    return fuse.GetChild("fuseSpark");
  }
  static ui::Vec2 Centre(const ui::Widget& w) {
    return {w.X() + w.Width() / 2, w.Y() + w.Height() / 2};
  }
  static float Distance(ui::Vec2 a, ui::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  const ui::Component& CellCom(int cell) { return *home_->m_UiComp.m_map.Cell(cell).m_com; }
  // Where the token stands on a cell, in the board's space.
  ui::Vec2 TokenSpot(int cell) {
    const ui::Component& com = CellCom(cell);
    return {com.X() + com.Width() / 2, com.Y() + home_->m_UiComp.m_map.m_player->Height() / 2};
  }

  ui::sdl::SurfacePtr Frame(const std::string& name = "") {
    std::string error;
    auto draw = [](ui::Renderer& r) { ui::Root::Instance().Render(r); };
    auto surface = ui::sdl::RenderFrame(kWidth, kHeight, draw, error);
    EXPECT_TRUE(surface) << error;
    if (const char* preview = std::getenv("ROLLGAME_PREVIEW_DIR"); preview && !name.empty()) {
      std::string png = (std::filesystem::path(preview) / (name + ".png")).string();
      EXPECT_TRUE(ui::sdl::SaveFramePng(kWidth, kHeight, draw, png, error)) << error;
    }
    return surface;
  }
  // The pixels of a board-space box that change when `widget` is hidden: how much of it is drawn.
  int DrawnPixels(ui::Widget& widget, ui::Vec2 from, ui::Vec2 to, const std::string& name = "") {
    auto shown = Frame(name);
    widget.SetVisible(false);
    auto hidden = Frame();
    widget.SetVisible(true);
    ui::Vec2 a = BoardCom().LocalToGlobal(from), b = BoardCom().LocalToGlobal(to);
    int changed = 0;
    for (int y = std::max(0, int(a.y * kScale)); y < std::min(kHeight, int(b.y * kScale)); ++y)
      for (int x = std::max(0, int(a.x * kScale)); x < std::min(kWidth, int(b.x * kScale)); ++x)
        if (Pixel(shown.get(), x, y) != Pixel(hidden.get(), x, y)) ++changed;
    return changed;
  }
  static Uint32 Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  }

  double t0_ = 0;
};

TEST_F(BombFxTest, TheFuseBurnsDownThroughTheCountdownAndIsOutAtTheExplosion) {
  Board(0);
  ASSERT_TRUE(Fuse() == nullptr) << "no fuse before the landing";
  auto landing = Land();
  loop_.Advance(0.05);
  auto fuse = Fuse();
  ASSERT_NE(fuse, nullptr) << "the fuse is lit with the countdown";
  EXPECT_EQ(fuse->Position(), CellCom(kBombCell).Position()) << "on the bomb's cell";
  EXPECT_LT(BoardCom().GetChildIndex(*fuse),
            BoardCom().GetChildIndex(*home_->m_UiComp.m_map.m_player))
      << "under the token";
  EXPECT_EQ(BitsShown(*fuse), BombFuse::kBits);
  const ui::Vec2 root = Centre(*fuse->GetChildAt(0));
  int lastBits = BombFuse::kBits;
  float lastReach = Distance(Centre(*Spark(*fuse)), root);
  for (double t : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    At(t);
    SCOPED_TRACE("t = " + std::to_string(t));
    int bits = BitsShown(*fuse);
    float reach = Distance(Centre(*Spark(*fuse)), root);
    EXPECT_LT(bits, lastBits) << "the rope shortens";
    EXPECT_NEAR(bits, BombFuse::kBits * (1 - t / 6), 1) << "at an even pace over six seconds";
    EXPECT_LT(reach, lastReach) << "the spark runs down toward the pot";
    EXPECT_TRUE(Spark(*fuse)->Visible());
    lastBits = bits;
    lastReach = reach;
  }
  At(6.02);  // just past the explosion
  EXPECT_EQ(home_->bombsExploded, 1);
  EXPECT_EQ(BitsShown(*fuse), 0);
  EXPECT_FALSE(Spark(*fuse)->Visible()) << "burnt out";
  Await(landing);
  EXPECT_EQ(Fuse(), nullptr) << "the fuse goes with its countdown";
}

TEST_F(BombFxTest, TheFuseDrawnOnScreenShrinksWithTime) {
  Board(0);
  auto landing = Land();
  // The fuse's box in the board's space: its cell and the rope rising above and beside it.
  const ui::Component& cell = CellCom(kBombCell);
  ui::Vec2 from{cell.X() - 20, cell.Y() - 140}, to{cell.X() + cell.Width() + 100, cell.Y() + 80};
  int last = 0;
  // From 3 s on: before, the confirm page offering the card covers the board.
  for (double t : {3.2, 4.4, 5.6}) {
    At(t);
    SCOPED_TRACE("t = " + std::to_string(t));
    auto fuse = Fuse();
    ASSERT_NE(fuse, nullptr);
    int drawn = DrawnPixels(*fuse, from, to, "bomb-fuse-" + std::to_string(int(t * 10)));
    EXPECT_GT(drawn, 100) << "the fuse and its spark are drawn";
    if (last) {
      EXPECT_LT(drawn, last * 0.85) << "less of it each time";
    }
    last = drawn;
  }
  Await(landing);
}

TEST_F(BombFxTest, ADefusedBombsFuseGoesAtTheCheckThatDefusesItAndNothingExplodes) {
  Board(1);
  auto landing = Land();
  At(0.5);
  ASSERT_TRUE(PressConfirm());
  At(0.95);
  ASSERT_NE(Fuse(), nullptr) << "burning until the first check";
  At(1.05);
  EXPECT_EQ(Fuse(), nullptr) << "defused at the check";
  Await(landing);
  loop_.Advance(6);
  EXPECT_TRUE(OnBoard("bombBurst").empty());
  EXPECT_TRUE(OnBoard("tokenPuff").empty());
}

TEST_F(BombFxTest, TheExplosionShowsABurstOverTheBombThatIsGoneAfter) {
  Board(0);
  auto landing = Land();
  At(5.95);
  EXPECT_TRUE(OnBoard("bombBurst").empty()) << "no burst before the explosion";
  At(6.05);
  auto bursts = OnBoard("bombBurst");
  ASSERT_EQ(bursts.size(), 1u) << "one burst at the explosion";
  const ui::Component& cell = CellCom(kBombCell);
  EXPECT_EQ(Centre(*bursts[0]), Centre(cell)) << "centred on the bomb's cell";
  EXPECT_GT(bursts[0]->Alpha(), 0.5f);
  ui::Vec2 from{cell.X() - 80, cell.Y() - 80},
      to{cell.X() + cell.Width() + 80, cell.Y() + cell.Height() + 80};
  EXPECT_GT(DrawnPixels(*bursts[0], from, to, "bomb-burst"), 2000) << "the burst is drawn";
  At(6.6);
  EXPECT_TRUE(OnBoard("bombBurst").empty()) << "gone after the explosion";
  Await(landing);
}

TEST_F(BombFxTest, TheTokenVanishesInAPuffAndAppearsInOneAtTheStart) {
  Board(0);
  auto landing = Land();
  At(6.55);
  EXPECT_TRUE(OnBoard("tokenPuff").empty()) << "the token is still on the bomb";
  At(6.65);  // the shake has ended and the token is home
  ASSERT_EQ(Player().CurStandCellIndex, 0);
  auto puffs = OnBoard("tokenPuff");
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_EQ(Centre(*puffs[0]), TokenSpot(kBombCell)) << "where it left";
  EXPECT_EQ(Centre(*puffs[1]), TokenSpot(0)) << "where it lands";
  EXPECT_EQ(home_->m_UiComp.m_map.m_player->Position(), TokenSpot(0));
  const ui::Component& start = CellCom(0);
  EXPECT_GT(DrawnPixels(*puffs[1], start.Position(),
                        {start.X() + start.Width(), start.Y() + start.Height()}, "token-puffs"),
            500)
      << "the puff at the start is drawn";
  Await(landing);
  loop_.Advance(1);
  EXPECT_TRUE(OnBoard("tokenPuff").empty()) << "both gone after";
}

}  // namespace
