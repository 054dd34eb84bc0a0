// The shipped "HomePage" package laid out and drawn for real: the board screen filled the way the
// game fills it (platforms, cell kinds, step counts and the token of a real map from the design
// tables), the pop-ups and the ad stand-in. The longest texts the game writes fit their boxes,
// the screen's parts and the cells of every outline keep clear of each other, and every frame
// draws. The lap badge at 540 x 960 matches its reference crop (tests/data/screens/README.md).
// With ROLLGAME_PREVIEW_DIR set the frames are also written there as PNG, at 540 x 960 and
// 1080 x 1920, for a designer to look at, and so is the badge's crop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "SdlTestSupport.h"
#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/ImageLoader.h"
#include "ui/Package.h"
#include "ui/RootLink.h"
#include "ui/TextField.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui::sdl::test {
namespace {

using nlohmann::json;

// Lays out the HomePage package's items under a test root and checks them in two ways: by
// measuring text blocks and widget boxes, and by drawing frames through the SDL renderer. The
// fixture loads the packages and the icon, cell kind and map tables, and the tests look icons,
// kinds and maps up there. A drawing test runs in a fixed order: Show puts a fresh item on the
// root, FillBoard and FillCounters write into it by child index, and Frame renders it. Widgets are
// reached by index paths, so reordering children in the package breaks these tests.
constexpr int kCells = 20;
// Child index of each cell on the board (the board binding's fixed table).
constexpr int kChildOfCell[kCells] = {19, 18, 17, 16, 15, 7,  6,  5,  4,  2,
                                      0,  1,  3,  8,  9,  10, 11, 12, 13, 14};
// This index holds on a newly created board; FillBoard afterwards moves the token to the last
// place among the children.
constexpr int kTokenChild = 20;
// An id in the icon table, not a child index.
constexpr int kStandingToken = 6;
// These are CellType values from the rollcell table. The two step kinds show page 1 of the cell's
// controller and the start kind page 2; the rest stay on page 0.
constexpr int kStartKind = 1, kGoBackKind = 4, kGoAheadKind = 5;

// A missing file is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value; json::parse then throws on the unreadable stream, which ends the test.
json ReadTable(const std::string& name) {
  std::ifstream in(std::filesystem::path(ROLLGAME_ASSETS_DIR) / "CfgDataJson" / (name + ".json"));
  EXPECT_TRUE(in) << "cannot read table " << name;
  return json::parse(in);
}

// Follows child indices downwards from w: {8, 0, 3} is child 3 of child 0 of child 8. A step that
// has to go through something other than a component gives null, and an empty path gives w itself.
std::shared_ptr<Widget> At(const std::shared_ptr<Widget>& w, std::initializer_list<int> path) {
  std::shared_ptr<Widget> cur = w;
  for (int i : path) {
    auto c = As<Component>(cur);
    if (!c) return nullptr;
    cur = c->GetChildAt(i);
  }
  return cur;
}

// Also null when the path ends at a widget that is not a text field.
std::shared_ptr<TextField> TextAt(const std::shared_ptr<Widget>& w,
                                  std::initializer_list<int> path) {
  return As<TextField>(At(w, path));
}

class HomePageRender : public ui::test::UiTest {
 protected:
  // The scale factor and screen size are set before a test creates anything, so widgets are laid
  // out against the 540 x 960 window. Icons and cell kinds are keyed by their Id, whereas the maps
  // stay in table order and are found by position, map 1 at index 0.
  void SetUp() override {
    root().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
    root().SetScreenSize(540, 960);
    Packages::Add("UIPackage/Common");
    Packages::Add("UIPackage/HomePage");
    for (const json& icon : ReadTable("icon"))
      iconUrl_[icon["Id"].get<int>()] = "ui://" + icon["PackageName"].get<std::string>() + "/" +
                                        icon["ResName"].get<std::string>();
    for (const json& kind : ReadTable("rollcell")) cellKinds_[kind["Id"].get<int>()] = kind;
    maps_ = ReadTable("rollmap");
  }

  // The count check keeps operator[] from adding an entry for an unknown id; such an id gives an
  // empty URL.
  std::string Icon(int id) { return iconUrl_.count(id) ? iconUrl_[id] : ""; }

  // What the game does when it builds a map and places the token on `standCell`.
  void FillBoard(const std::shared_ptr<Widget>& view, int mapId, int standCell) {
    auto board = As<Component>(At(view, {3}));
    ASSERT_TRUE(board);
    // Map ids start at 1 and controller pages at 0, so map 3 selects page 2. The page decides
    // where the cells lie, so it is chosen before the token is placed by its cell's position.
    board->GetControllerAt(0)->SetSelectedIndex(mapId - 1);
    const json& cells = maps_.at(mapId - 1)["Cells"];
    // A failed ASSERT here leaves this helper but not the test that called it, which carries on
    // with a partly filled board.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kCells));
    for (int i = 0; i < kCells; ++i) {
      // Cells are numbered along the table's order, not the child order: cell 0 is child 19 and
      // cell 7 is child 5.
      auto cell = As<Component>(board->GetChildAt(kChildOfCell[i]));
      ASSERT_TRUE(cell);
      // The map's cell names a kind by id, and at() throws when the rollcell table has no such
      // kind.
      const json& kind = cellKinds_.at(cells[i]["RollCellId"].get<int>());
      int type = kind["CellType"].get<int>();
      Controller* add = cell->GetControllerAt(0);
      // Page 0 is the plain look; the two branches below replace it for cells that show a step
      // count or the start mark.
      add->SetSelectedIndex(0);
      if (type == kGoBackKind || type == kGoAheadKind) {
        // Parameter2 is already text in the table and is shown as it stands, sign included.
        As<TextField>(cell->GetChildAt(3))->SetText(cells[i]["Parameter2"].get<std::string>());
        add->SetSelectedIndex(1);
      }
      if (type == kStartKind) {
        add->SetSelectedIndex(2);
        // The start cell shows its icon in child 1 as well as in child 2, which is filled for all
        // kinds below.
        As<ImageLoader>(cell->GetChildAt(1))->SetUrl(Icon(kind["Icon"].get<int>()));
      }
      As<ImageLoader>(cell->GetChildAt(2))->SetUrl(Icon(kind["Icon"].get<int>()));
      // Parameter1 holds the platform picture's icon id as a string, hence the conversion;
      // std::stoi throws if it is not a number.
      As<ImageLoader>(cell->GetChildAt(0))
          ->SetUrl(Icon(std::stoi(cells[i]["Parameter1"].get<std::string>())));
    }
    auto token = board->GetChildAt(kTokenChild);
    auto cell = board->GetChildAt(kChildOfCell[standCell]);
    As<ImageLoader>(token)->SetUrl(Icon(kStandingToken));
    // The pivot is put in the middle so that the negative scale below mirrors the token in place
    // instead of flipping it over its left edge.
    token->SetPivot(0.5f, 0.5f);
    // A FaceList value of 0 means facing left, which is drawn by mirroring; other values leave the
    // picture as it is.
    bool left = maps_.at(mapId - 1)["FaceList"][standCell].get<int>() == 0;
    token->SetScale(left ? -1.0f : 1.0f, 1.0f);
    // The height used is the token's, not the cell's: a cell at (100, 200) that is 120 wide and a
    // token 150 high give (160, 275).
    token->SetPosition(cell->X() + cell->Width() * 0.5f, cell->Y() + token->Height() * 0.5f);
    // Last among the children, the token is drawn over the cells. Children that stood behind it
    // move down one index, so a board should be filled once, fresh from Show.
    board->SetChildIndex(*token, board->NumChildren() - 1);
  }

  // The counters and buttons as a mid-game redraw leaves them.
  void FillCounters(const std::shared_ptr<Widget>& view) {
    As<ImageLoader>(At(view, {1, 2}))->SetUrl(Icon(1));
    TextAt(view, {1, 3})->SetText("3");
    TextAt(view, {1, 1})->SetText("单圈");
    As<ImageLoader>(At(view, {2, 2}))->SetUrl(Icon(3));
    TextAt(view, {2, 3})->SetText("200");
    TextAt(view, {2, 1})->SetText("5圈");
    // The lap badge's reference crop shows exactly this text, so changing it here makes the badge
    // test fail.
    TextAt(view, {5, 1})->SetText("12\n圈");
    TextAt(view, {6, 1, 1})->SetText("2350");
    As<ImageLoader>(At(view, {8, 0, 1}))->SetUrl(Icon(10));
    As<ImageLoader>(At(view, {8, 1, 1}))->SetUrl(Icon(9));
    As<ImageLoader>(At(view, {8, 2, 1}))->SetUrl(Icon(22));
    TextAt(view, {8, 0, 3})->SetText("4/6");
    TextAt(view, {8, 1, 3})->SetText("98");
    TextAt(view, {8, 2, 3})->SetText("赠送骰子");
    const int cardIcons[4] = {13, 15, 11, 14};
    for (int k = 0; k < 4; ++k) {
      // Each card gets a different picture and a count from 1 to 4, so cards in the wrong order
      // can be told apart in a preview.
      As<ImageLoader>(At(view, {9, k, 1, 1}))->SetUrl(Icon(cardIcons[k]));
      TextAt(view, {9, k, 1, 2})->SetText(std::to_string(k + 1));
    }
  }

  // Clears the root first, so a frame shows this item alone and nothing from the previous step of
  // the same test.
  std::shared_ptr<Widget> Show(const std::string& item) {
    root().RemoveChildren();
    auto w = Packages::Create("HomePage", item);
    EXPECT_TRUE(w) << item;
    root().AddChild(w);
    return w;
  }

  // Draws the root; with ROLLGAME_PREVIEW_DIR set also writes <name>_<w>x<h>.png there.
  void Frame(const std::string& name) {
    const char* dir = std::getenv("ROLLGAME_PREVIEW_DIR");
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      // The root is resized before drawing so that its layout fits the frame about to be rendered.
      root().SetScreenSize(w, h);
      std::string error;
      if (dir) {
        std::string file = std::string(dir) + "/" + name + "_" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png";
        EXPECT_TRUE(SaveFramePng(
            w, h, [](Renderer& r) { DrawRoot(r); }, file, error))
            << error;
      } else {
        EXPECT_TRUE(RenderFrame(
            w, h, [](Renderer& r) { DrawRoot(r); }, error))
            << error;
        // Without a preview folder one size is enough, so the loop stops after 540 x 960.
        break;
      }
    }
    // Puts the default size back, since the preview run ends at 1080 x 1920 and later steps of a
    // test lay out against 540 x 960.
    root().SetScreenSize(540, 960);
  }

  std::map<int, std::string> iconUrl_;
  std::map<int, json> cellKinds_;
  json maps_;
};

// An axis-aligned box in which x0 <= x1 and y0 <= y1. The comparisons are strict, so boxes that
// merely touch, such as 0 to 10 and 10 to 20, do not overlap.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Maps two opposite corners and sorts them, because a mirrored widget has its local right edge on
// the global left. Two corners are enough as long as the widget is not rotated.
Box GlobalBox(const Widget& w) {
  Vec2 a = w.LocalToGlobal({0, 0}), b = w.LocalToGlobal({w.Width(), w.Height()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

TEST_F(HomePageRender, TheLongestTextsTheGameWritesFitTheirBoxes) {
  struct Case {
    const char* item;
    std::vector<int> path;
    std::string text;
  };
  // Length is counted in UTF-8 bytes, so a Chinese character weighs three times a digit; on a tie
  // the earlier row stays.
  std::string longestPhrase, longestItemDesc, longestItemName;
  for (const json& p : ReadTable("rollstartwords"))
    if (p["Desc"].get<std::string>().size() > longestPhrase.size()) longestPhrase = p["Desc"];
  for (const json& item : ReadTable("rollitem")) {
    if (item["Desc"].get<std::string>().size() > longestItemDesc.size())
      longestItemDesc = item["Desc"];
    if (item["Name"].get<std::string>().size() > longestItemName.size())
      longestItemName = item["Name"];
  }
  const Case cases[] = {
      {"RollView", {1, 1}, "单圈"},
      {"RollView", {2, 1}, "20圈"},
      {"RollView", {1, 3}, "999999"},
      {"RollView", {2, 3}, "999999"},
      {"RollView", {5, 1}, "9999\n圈"},
      {"RollView", {6, 1, 1}, "-99999"},
      {"RollView", {6, 1, 1}, "999999"},
      {"RollView", {8, 0, 3}, "99/6"},
      {"RollView", {8, 1, 3}, "999999"},
      {"RollView", {8, 2, 3}, "赠送骰子"},
      {"RollView", {9, 0, 1, 2}, "999"},
      {"RollView", {9, 3, 1, 2}, "999"},
      {"RollView", {11, 2}, longestPhrase},
      {"PlatItem", {3}, "-3"},
      {"PlatItem", {3}, "20"},
      {"ConfirmPage", {1, 5}, "3秒后关闭"},
      {"ConfirmPage", {1, 1, 2}, "999"},
      {"ItemDetailPage", {1, 1}, longestItemName},
      {"ItemDetailPage", {1, 3}, longestItemDesc},
      {"ItemDetailPage", {1, 2, 2}, "999"},
  };
  for (const Case& c : cases) {
    auto w = Packages::Create("HomePage", c.item);
    std::shared_ptr<Widget> cur = w;
    // Does the same walk as At, which takes an initializer list and so cannot be given the vector.
    // Once a step fails, cur stays null to the end and the ASSERT below names the item.
    for (int i : c.path) cur = As<Component>(cur) ? As<Component>(cur)->GetChildAt(i) : nullptr;
    auto t = As<TextField>(cur);
    ASSERT_TRUE(t) << c.item << " has no text field there";
    if (!c.text.empty()) t->SetText(c.text);
    // Half a unit of slack allows for fractional text measures: a box 100 wide accepts 100.4 but
    // not 101.
    EXPECT_LE(t->Block().width, t->Width() + 0.5f)
        << c.item << " '" << c.text << "': text " << t->Block().width << " wide, box "
        << t->Width();
    EXPECT_LE(t->Block().height, t->Height() + 0.5f)
        << c.item << " '" << c.text << "': text " << t->Block().height << " high, box "
        << t->Height();
  }
}

TEST_F(HomePageRender, ThePackagedTextsFitTheirBoxes) {
  std::vector<std::string> faults;
  for (const char* item :
       {"RollView", "ConfirmPage", "ItemDetailPage", "DirectionsView", "AdView"}) {
    // An explicit stack visits the whole widget tree of the item; the order does not matter, as
    // the faults are gathered and reported together at the end.
    std::vector<std::shared_ptr<Widget>> todo{Packages::Create("HomePage", item)};
    while (!todo.empty()) {
      auto w = todo.back();
      todo.pop_back();
      if (auto c = As<Component>(w))
        for (const auto& child : c->Children()) todo.push_back(child);
      auto t = As<TextField>(w);
      if (t && (t->Block().width > t->Width() + 0.5f || t->Block().height > t->Height() + 0.5f))
        faults.push_back(std::string(item) + " '" + t->Text() + "'");
    }
  }
  std::string all;
  for (const auto& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "texts larger than their boxes:" << all;
}

TEST_F(HomePageRender, TheScreenPartsAndTheCellsOfEveryOutlineKeepClearOfEachOther) {
  auto view = As<Component>(Show("RollView"));
  ASSERT_TRUE(view);
  // Rewards, board, directions button, lap counter, coins, bottom buttons, cards.
  const int parts[] = {1, 2, 3, 4, 5, 6, 8, 9};
  for (int a : parts) {
    for (int b : parts) {
      // Takes each pair once and skips a part against itself, which would always overlap.
      if (a >= b) continue;
      EXPECT_FALSE(GlobalBox(*view->GetChildAt(a)).Overlaps(GlobalBox(*view->GetChildAt(b))))
          << "RollView children " << a << " and " << b << " overlap";
    }
  }
  auto board = As<Component>(view->GetChildAt(3));
  for (int page = 0; page < board->GetControllerAt(0)->PageCount(); ++page) {
    board->GetControllerAt(0)->SetSelectedIndex(page);
    // The tiles are rounded, so on the oval two neighbours may share a corner of their boxes;
    // centres a whole cell apart keep the tiles themselves apart.
    auto apart = [](const Widget& a, const Widget& b) {
      // Cells share one size, so the distance between top-left corners equals that between
      // centres. With dx 90 and dy 120 the distance is 150, enough for cells up to 150 wide
      // although their boxes overlap.
      float dx = (a.X() - b.X()), dy = (a.Y() - b.Y());
      return std::sqrt(dx * dx + dy * dy) >= a.Width();
    };
    // Children 0 to 19 are exactly the cells, as kChildOfCell is a permutation of them, so child
    // order serves here.
    for (int i = 0; i < kCells; ++i) {
      const Widget& a = *board->GetChildAt(i);
      EXPECT_TRUE(a.X() >= 0 && a.Y() >= 0 && a.X() + a.Width() <= board->Width() &&
                  a.Y() + a.Height() <= board->Height())
          << "page " << page << ": child " << i << " leaves the board";
      for (int j = i + 1; j < kCells; ++j)
        EXPECT_TRUE(apart(a, *board->GetChildAt(j)))
            << "page " << page << ": children " << i << " and " << j << " are too close";
    }
  }
}

TEST_F(HomePageRender, EveryScreenDraws) {
  struct Outline {
    int mapId, standCell;
  };
  for (Outline o : {Outline{1, 0}, Outline{2, 7}, Outline{3, 12}, Outline{4, 16}}) {
    auto view = Show("RollView");
    // Child 11 holds the opening phrase and would cover the board; the roll_opening frame further
    // down leaves it visible.
    As<Component>(view)->GetChildAt(11)->SetVisible(false);
    FillBoard(view, o.mapId, o.standCell);
    FillCounters(view);
    Frame("roll_map" + std::to_string(o.mapId));
  }
  for (int mapId : {5, 9, 13, 17}) {  // the other platforms
    auto view = Show("RollView");
    As<Component>(view)->GetChildAt(11)->SetVisible(false);
    FillBoard(view, mapId, 3);
    FillCounters(view);
    Frame("roll_map" + std::to_string(mapId));
  }
  auto view = Show("RollView");
  FillBoard(view, 1, 0);
  FillCounters(view);
  Frame("roll_opening");

  auto confirm = Show("ConfirmPage");
  As<ImageLoader>(At(confirm, {1, 1, 1}))->SetUrl(Icon(11));
  TextAt(confirm, {1, 1, 2})->SetText("2");
  Frame("confirm");

  auto detail = Show("ItemDetailPage");
  const json items = ReadTable("rollitem");
  As<ImageLoader>(At(detail, {1, 2, 1}))->SetUrl(Icon(items[2]["Icon"].get<int>()));
  TextAt(detail, {1, 1})->SetText(items[2]["Name"].get<std::string>());
  TextAt(detail, {1, 3})->SetText(items[2]["Desc"].get<std::string>());
  TextAt(detail, {1, 2, 2})->SetText("1");
  Frame("item_detail");

  auto directions = Show("DirectionsView");
  As<Button>(At(directions, {1, 3}))->SetSelected(true);
  Frame("directions");

  Show("AdView");
  Frame("ad");
}

// The part of a frame inside a widget's box, as a surface of its own.
SurfacePtr Crop(SDL_Surface* frame, const Widget& w, float scale) {
  // The box is in the root's design units, and scale turns it into frame pixels. The size is
  // rounded from the extent itself, not from the rounded corners, so a box 200 wide at 0.5 is 100
  // pixels wide wherever it lies.
  Box box = GlobalBox(w);
  SDL_Rect r{static_cast<int>(std::lround(box.x0 * scale)),
             static_cast<int>(std::lround(box.y0 * scale)),
             static_cast<int>(std::lround((box.x1 - box.x0) * scale)),
             static_cast<int>(std::lround((box.y1 - box.y0) * scale))};
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
  // Copies pixels with their alpha as they are; with blending on, they would be mixed into the
  // new, empty surface. The frame keeps this mode afterwards.
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(frame, &r, out.get(), nullptr);
  return out;
}

// The lap badge ("12" over 圈) in the default window, against the crop a person read and found
// legible: the same size, on average within a few levels, and hardly a pixel far off, so a
// smudged or blocky 圈 fails where a changed rasteriser's rounding does not.
TEST_F(HomePageRender, TheLapBadgeAt540x960MatchesItsReferenceCrop) {
  auto view = As<Component>(Show("RollView"));
  view->GetChildAt(11)->SetVisible(false);
  FillBoard(view, 1, 0);
  FillCounters(view);
  std::string error;
  SurfacePtr frame = RenderFrame(
      540, 960, [](Renderer& r) { DrawRoot(r); }, error);
  ASSERT_TRUE(frame) << error;
  // 0.5 is the 540-pixel window over the 1080-unit design width, so it has to change together with
  // the frame size.
  SurfacePtr badge = Crop(frame.get(), *view->GetChildAt(5), 0.5f);
  // Written before the comparison, so a failing run still leaves the crop to look at.
  if (const char* dir = std::getenv("ROLLGAME_PREVIEW_DIR"))
    IMG_SavePNG(badge.get(), (std::string(dir) + "/lap_badge_540x960.png").c_str());
  SurfacePtr reference =
      LoadPng(std::string(ROLLGAME_TEST_DATA_DIR) + "/screens/lap_badge_540x960.png");
  ASSERT_TRUE(reference);
  // The sizes must agree before the loop, which reads both surfaces at the same coordinates.
  ASSERT_EQ(badge->w, reference->w);
  ASSERT_EQ(badge->h, reference->h);
  double sum = 0;
  int farOff = 0;
  for (int y = 0; y < badge->h; ++y)
    for (int x = 0; x < badge->w; ++x) {
      Color a = PixelAt(badge.get(), x, y), b = PixelAt(reference.get(), x, y);
      // A pixel's difference is that of its worst colour channel, alpha left out: (10, 200, 30)
      // against (12, 190, 30) counts as 10.
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      sum += d;
      if (d > 64) ++farOff;
    }
  const int pixels = badge->w * badge->h;
  EXPECT_LT(sum / pixels, 4.0) << "mean difference per pixel";
  // Integer division rounds the limit down: of 8550 pixels at most 84 may be far off.
  EXPECT_LT(farOff, pixels / 100) << "pixels far from the reference, of " << pixels;
}

TEST_F(HomePageRender, EveryCellKindDrawsOnEveryPlatform) {
  // A sheet of cells: one row per platform picture, one column per cell kind, then the tokens.
  root().RemoveChildren();
  auto sheet = std::make_shared<Component>();
  sheet->SetSize(kDesignWidth, kDesignHeight);
  root().AddChild(sheet);
  constexpr float kScale = 0.75f, kStep = 112;
  const int platforms[] = {40, 41, 42, 43, 44};
  int row = 0;
  for (int plat : platforms) {
    int col = 0;
    // The map iterates in order of Id, so a kind keeps the same column in each row.
    for (const auto& [id, kind] : cellKinds_) {
      auto cell = As<Component>(Packages::Create("HomePage", "PlatItem"));
      ASSERT_TRUE(cell);
      cell->SetScale(kScale, kScale);
      // Column 2 of row 1 lands at (244, 190).
      cell->SetPosition(20 + kStep * col++, 40 + 150 * row);
      int type = kind["CellType"].get<int>();
      As<ImageLoader>(cell->GetChildAt(0))->SetUrl(Icon(plat));
      As<ImageLoader>(cell->GetChildAt(2))->SetUrl(Icon(kind["Icon"].get<int>()));
      if (type == kStartKind) {
        As<ImageLoader>(cell->GetChildAt(1))->SetUrl(Icon(kind["Icon"].get<int>()));
        cell->GetControllerAt(0)->SetSelectedIndex(2);
      }
      if (type == kGoBackKind || type == kGoAheadKind) {
        As<TextField>(cell->GetChildAt(3))->SetText(type == kGoBackKind ? "-3" : "2");
        cell->GetControllerAt(0)->SetSelectedIndex(1);
      }
      sheet->AddChild(cell);
    }
    ++row;
  }
  int col = 0;
  for (int icon : {6, 7, 1, 2, 3, 9, 10, 22}) {
    auto l = std::make_shared<ImageLoader>();
    l->SetUrl(Icon(icon));
    l->SetSize(150, 150);
    l->SetPosition(20 + 130 * col++, 820);
    // An unknown icon id gives an empty URL, so the loaded content is checked before the picture
    // goes on the sheet.
    ASSERT_TRUE(l->Content()) << "icon " << icon << " names no picture";
    sheet->AddChild(l);
  }
  col = 0;
  for (int icon : {13, 15, 11, 14}) {
    auto l = std::make_shared<ImageLoader>();
    l->SetUrl(Icon(icon));
    l->SetSize(248, 312);
    // The fourth card starts at 800 and ends at 1048, inside the 1080-unit width.
    l->SetPosition(20 + 260 * col++, 1000);
    ASSERT_TRUE(l->Content()) << "icon " << icon << " names no picture";
    sheet->AddChild(l);
  }
  Frame("cell_sheet");
}

}  // namespace
}  // namespace ui::sdl::test
