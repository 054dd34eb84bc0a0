// Package loading: the shipped packages build the widget kinds they promise, and every broken
// package gives one message that names the resource and what is wrong.
#include "ui/Context.h"
#include "ui/Package.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

using PackageTest = UiTest;

TEST_F(PackageTest, TheLoginPageBuildsItsChildrenInFileOrder) {
  const PackageData& pkg = Packages::Add("UIPackage/LoginPage");
  // Comparing whole vectors pins both the count and the order, so a second dependency in the
  // package file fails here as well as a missing one.
  EXPECT_EQ(pkg.dependencies, std::vector<std::string>{"Common"});
  auto page = As<Component>(Packages::Create("LoginPage", "LoginPage"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ResourceUrl(), "ui://LoginPage/LoginPage");
  ASSERT_EQ(page->NumChildren(), 2);
  auto bg = As<Component>(page->GetChildAt(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->PackageItemName(), "BgComp");
  // Only children 1 to 3 of the background are checked. Child 0 may be of another kind, so a
  // picture inserted in front of them shifts the indices this test relies on.
  for (int i = 1; i <= 3; ++i) EXPECT_NE(As<Image>(bg->GetChildAt(i)), nullptr) << i;
  auto button = As<Button>(page->GetChildAt(1));
  ASSERT_NE(button, nullptr);
  EXPECT_GT(button->Height(), 0);
}

TEST_F(PackageTest, CommonHoldsTheTipsListWithItsDefaultItemAndTheTooltip) {
  Packages::Add("UIPackage/Common");
  auto tips = As<Component>(Packages::Create("Common", "TipsComp"));
  auto list = As<List>(tips->GetChildAt(0));
  ASSERT_NE(list, nullptr);
  // No item address is passed, so the list has to resolve its own default item. A null item means
  // the default item did not turn into a component.
  auto item = As<Component>(list->AddItemFromPool());
  ASSERT_NE(item, nullptr);
  EXPECT_NE(As<RichTextField>(item->GetChildAt(3)), nullptr);
  EXPECT_NE(As<TextField>(item->GetChildAt(2)), nullptr);
  EXPECT_NE(Packages::Create("Common", "CcTips"), nullptr);
}

TEST_F(PackageTest, LoadingTwiceReadsTheFileOnce) {
  Packages::Add("UIPackage/Common");
  // The count is taken after the first Add, so whatever that call read is already in the baseline.
  // The second Add of the same path must leave it unchanged.
  std::size_t loads = resources_.LoadCount();
  Packages::Add("UIPackage/Common");
  EXPECT_EQ(resources_.LoadCount(), loads);
}

TEST_F(PackageTest, PicturesAreAddressedLikeComponents) {
  Packages::Add("UIPackage/LoginPage");
  auto moon = Packages::PictureFor("ui://LoginPage/moon");
  ASSERT_TRUE(moon.has_value());
  EXPECT_EQ(moon->file.filename(), "moon.svg");
  EXPECT_FALSE(Packages::PictureFor("ui://LoginPage/sun").has_value());
  EXPECT_FALSE(Packages::PictureFor("ui://NotLoaded/moon").has_value());
  EXPECT_FALSE(Packages::PictureFor("LoginPage/moon").has_value());
}

TEST_F(PackageTest, AnAddressLookedUpBeforeItsPackageWasAddedFindsItsPictureAfterwards) {
  // This miss comes first on purpose. If the lookup remembers that the address had no picture, Add
  // has to make it forget, or the next lookup of the same address would still come back empty.
  EXPECT_FALSE(Packages::PictureFor("ui://LoginPage/moon").has_value());
  Packages::Add("UIPackage/LoginPage");
  auto moon = Packages::PictureFor("ui://LoginPage/moon");
  ASSERT_TRUE(moon.has_value());
  EXPECT_EQ(moon->file.filename(), "moon.svg");
  EXPECT_EQ(Packages::PictureFor("ui://LoginPage/moon")->file, moon->file) << "asked again";
}

TEST_F(PackageTest, AnImageLoaderShowsAnAddressAndSizesItselfWhenAsked) {
  Packages::Add("UIPackage/LoginPage");
  ImageLoader loader;
  loader.SetAutoSize(true);
  loader.SetUrl("ui://LoginPage/moon");
  ASSERT_TRUE(loader.Content() != nullptr);
  // The loader was given no size of its own, so 360 by 360 has to come from the picture. Auto size
  // is switched on before the address is set.
  EXPECT_EQ(loader.Size(), (Vec2{360, 360}));
  loader.SetUrl("");
  EXPECT_EQ(loader.Content(), nullptr);
}

// Setting an address again changes nothing once its picture is found, going back to the address
// shown before takes its picture back, and a loader whose address found no picture looks again
// once the package is there: it shows at every step what a loader set to that address once shows.
TEST_F(PackageTest, ALoaderSetAgainShowsWhatALoaderSetOnceShows) {
  // The package has no picture called sun, as PicturesAreAddressedLikeComponents checks, so that
  // address stands for a lasting miss.
  const std::string moon = "ui://LoginPage/moon", sky = "ui://LoginPage/sky",
                    sun = "ui://LoginPage/sun";
  ImageLoader again;
  again.SetAutoSize(true);
  again.SetUrl(moon);
  ASSERT_EQ(again.Content(), nullptr) << "no package yet";
  // Both moon and sky have now been asked for while the package was absent, so the steps below
  // start from a loader that has already missed them.
  again.SetUrl(sky);
  Packages::Add("UIPackage/LoginPage");
  // The order covers an address repeated, a return to the one before (moon, sky, moon), a detour
  // through a miss (sky, sun, sky), and clearing once and twice in a row. It ends on moon so that
  // the last check has a picture to find.
  const std::string steps[] = {moon, moon, sky, moon, sky, sun, sky, sun, "", moon, "", "", moon};
  for (const std::string& url : steps) {
    SCOPED_TRACE(url);
    again.SetUrl(url);
    // A new loader for each step has no earlier address or picture to carry over, which makes it
    // the reference for the long-lived one.
    ImageLoader once;
    once.SetAutoSize(true);
    once.SetUrl(url);
    EXPECT_EQ(again.Url(), once.Url());
    // This compares addresses of pictures, not their contents. It works because loaders of one
    // address share one picture; for sun and the empty address both sides are null.
    EXPECT_EQ(again.Content(), once.Content());
    // Without a picture an auto-sized box keeps the size it had.
    if (once.Content()) {
      EXPECT_EQ(again.Size(), once.Size());
    }
  }
  // Two loaders that both showed nothing would agree at every step, so this makes sure that the
  // last one really found moon.
  EXPECT_NE(again.Content(), nullptr);
}

TEST_F(PackageTest, AnEmptyAddressClearsATextureToo) {
  Packages::Add("UIPackage/LoginPage");
  ImageLoader loader;
  loader.SetUrl("ui://LoginPage/moon");
  // The texture takes the place of the picture found by address, so clearing has to drop a picture
  // that did not come from the address.
  loader.SetTexture(Picture{"elsewhere.png", 12, 34});
  loader.SetUrl("");
  EXPECT_EQ(loader.Content(), nullptr);
  // This is the address set before the texture. If the loader still counted it as current, it
  // could take this call for a repeat and stay empty.
  loader.SetUrl("ui://LoginPage/moon");
  ASSERT_NE(loader.Content(), nullptr);
  EXPECT_EQ(loader.Content()->file.filename(), "moon.svg");
}

TEST_F(PackageTest, TheShippedPicturesAddressesAreToldApartByTheirQuickHash) {
  // A set keeps one copy of equal hashes, so two addresses that collide leave it smaller than the
  // count of addresses. With 60 addresses and one colliding pair it would hold 59.
  std::set<std::size_t> hashes;
  std::size_t addresses = 0;
  for (const char* name : {"Common", "LoginPage", "HomePage", "Dice"}) {
    const PackageData& pkg = Packages::Add(std::string("UIPackage/") + name);
    for (const auto& [item, picture] : pkg.pictures) {
      // The address is put together in the form loaders use, scheme, package, slash and item, so
      // the hash is taken over the same kind of string as in a real lookup.
      hashes.insert(Context::UrlHash{}(std::string(kUrlScheme) + name + "/" + item));
      ++addresses;
    }
  }
  // Without this floor, packages that listed no pictures would give 0 hashes for 0 addresses and
  // pass.
  EXPECT_GT(addresses, 50u);
  EXPECT_EQ(hashes.size(), addresses);
}

TEST_F(PackageTest, LoadersOfOneAddressShareItsPictureAndATextureIsALoadersOwn) {
  Packages::Add("UIPackage/LoginPage");
  ImageLoader a, b;
  a.SetUrl("ui://LoginPage/moon");
  b.SetUrl("ui://LoginPage/moon");
  ASSERT_NE(a.Content(), nullptr);
  EXPECT_EQ(a.Content(), b.Content()) << "one picture for one address";
  b.SetTexture(Picture{"elsewhere.png", 12, 34});
  ASSERT_NE(b.Content(), nullptr);
  EXPECT_EQ(b.Content()->file, "elsewhere.png");
  // Both loaders pointed at one shared picture a moment ago. SetTexture must give b a picture of
  // its own, because writing through the shared one would change what a shows too.
  EXPECT_EQ(a.Content()->file.filename(), "moon.svg") << "the texture replaced b's picture only";
  // An empty texture clears the address along with the picture, so b does not fall back to moon.
  b.SetTexture(std::nullopt);
  EXPECT_EQ(b.Content(), nullptr);
  EXPECT_EQ(b.Url(), "");
}

TEST_F(PackageTest, MissingThingsAreNamedInTheMessage) {
  struct Case {
    // All the fragments must occur in the message. The first also labels the case in a failure.
    std::function<void()> act;
    std::vector<std::string> fragments;
  };
  // With Common loaded, asking it for 'Nope' gets past the package lookup and fails on the
  // component, while 'NotLoaded' already fails on the package.
  Packages::Add("UIPackage/Common");
  std::vector<Case> cases = {
      {[] { Packages::Add("UIPackage/Nope"); }, {"UIPackage/Nope", "not found"}},
      {[] { Packages::Create("Common", "Nope"); }, {"ui://Common/Nope", "no component 'Nope'"}},
      {[] { Packages::Create("NotLoaded", "X"); }, {"ui://NotLoaded/X", "not loaded"}},
      {[] { Packages::CreateFromUrl("Common/TipsComp"); }, {"Common/TipsComp", "not a ui://"}},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      // Reached when the call returns without throwing. An exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << "expected a PackageError for " << c.fragments[0];
    } catch (const PackageError& e) {
      for (const auto& f : c.fragments)
        EXPECT_NE(std::string(e.what()).find(f), std::string::npos)
            << "expected '" << f << "' in: " << e.what();
    }
  }
}

TEST(PackageFiles, BrokenFilesAreRefusedWithTheirResourcePathAndTheFault) {
  struct Case {
    std::string json;
    std::string fragment;
  };
  // The cases go from text that does not parse, through a wrong top-level value and a wrong name,
  // to single faulty fields. In 'contains itself' component A has a child whose src is A. In the
  // page-count case the controller has 2 pages and the graph lists settings for 3.
  const std::vector<Case> cases = {
      {"{ \"name\": \"Bad\", ", "not valid JSON"},
      {"[1, 2]", "must be an object"},
      {R"({"name": "Other"})", "must be 'Bad'"},
      {R"({"name": "Bad", "pictures": {"p": {"file": "Bad/none.svg", "width": 4, "height": 4}}})",
       "Bad/none.svg does not exist"},
      {R"({"name": "Bad", "pictures": {"p": {"file": "../x.svg", "width": 4, "height": 4}}})",
       "'..'"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "slider"}]}}})",
       "components.A.children[0]: 'type' is 'slider'"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "component", "src": "B"}]}}})",
       "no component 'B'"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "component", "src": "A"}]}}})",
       "contains itself"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "text", "pages": {"c": [{}]}}]}}})",
       "no controller 'c'"},
      {R"({"name": "Bad", "components": {"A": {"controllers": [{"name": "c", "pages": 2}],
          "children": [{"type": "graph", "pages": {"c": [{}, {}, {}]}}]}}})",
       "the controller has 2 pages"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "loader", "fill": "stretch"}]}}})",
       "'fill' is 'stretch'"},
      {R"({"name": "Bad", "components": {"A": {"children": [{"type": "graph", "color": "red"}]}}})",
       "#RRGGBB"},
      {R"({"name": "Bad", "dependencies": [{"nom": "Common"}]})", "'name' is missing"},
  };
  for (const Case& c : cases) {
    // All the cases use the name Bad, so each gets its own loop, folder and Context, and nothing
    // loaded for one can answer for the next. They are destroyed in reverse order, the Context
    // first.
    engine::Loop loop;
    TempPackages temp;
    Context ui;
    temp.WritePackage("Bad", c.json);
    try {
      Packages::Add("UIPackage/Bad");
      ADD_FAILURE() << "expected a PackageError for " << c.json;
    } catch (const PackageError& e) {
      std::string what = e.what();
      // rfind with position 0 can match only at the start, so the message must begin with the
      // resource path and not just mention it somewhere.
      EXPECT_EQ(what.rfind("UIPackage/Bad", 0), 0u) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos)
          << "expected '" << c.fragment << "' in: " << what;
    }
  }
}

TEST(PackageFiles, ControllerPagesAndRelationsComeFromTheFile) {
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  // The picture file has to be on disk before Add, which refuses a package whose picture does not
  // exist.
  temp.WriteFile("P/dot.svg", TinySvg(8, 8));
  // Entry i of a child's pages list holds its settings for page i of the named controller. The
  // controller starts on page 2, so the image begins visible at x 7 and the text begins hidden
  // with scale 0.5 by 2.
  temp.WritePackage("P", R"({"name": "P",
    "pictures": {"dot": {"file": "P/dot.svg", "width": 8, "height": 8}},
    "components": {"Cell": {"width": 100, "height": 100,
      "controllers": [{"name": "c_add", "pages": ["plain", "steps", "start"], "selected": 2}],
      "children": [
        {"type": "loader", "url": "dot", "width": 100, "height": 100},
        {"type": "image", "src": "dot", "pages": {"c_add": [{"visible": false}, {"visible": false}, {"visible": true, "x": 7}]}},
        {"type": "text", "text": "3", "pages": {"c_add": [{"visible": false}, {"visible": true}, {"visible": false, "scale": [0.5, 2]}]}}
      ]}}})");
  Packages::Add("UIPackage/P");
  auto cell = As<Component>(Packages::Create("P", "Cell"));
  Controller* c = cell->GetControllerAt(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->PageCount(), 3);
  EXPECT_EQ(c->SelectedIndex(), 2);
  EXPECT_TRUE(cell->GetChildAt(1)->Visible());
  EXPECT_FLOAT_EQ(cell->GetChildAt(1)->X(), 7);
  EXPECT_FALSE(cell->GetChildAt(2)->Visible());
  // The scale of page 2 is applied even though the same entry hides the text.
  EXPECT_FLOAT_EQ(cell->GetChildAt(2)->ScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(cell->GetChildAt(2)->ScaleY(), 2);
  // Page 1 swaps the two: its entry hides the image and shows the text.
  c->SetSelectedIndex(1);
  EXPECT_FALSE(cell->GetChildAt(1)->Visible());
  EXPECT_TRUE(cell->GetChildAt(2)->Visible());
  // The file gives this address as plain 'dot', without scheme or package, so it is looked up in
  // the package that holds the component.
  EXPECT_TRUE(As<ImageLoader>(cell->GetChildAt(0))->Content() != nullptr);
}

TEST(PackageCheck, TheShippedPackagesPassTheCheck) {
  std::vector<std::string> problems = CheckPackages(ROLLGAME_ASSETS_DIR);
  // Each problem becomes a failure of its own, so one run lists them all instead of stopping at
  // the first.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(PackageCheck, EveryBrokenReferenceIsReportedWithItsFile) {
  TempPackages temp;
  // The file exists, so a check for its presence would pass. It takes an attempt to read it as a
  // picture to find the fault.
  temp.WriteFile("A/bad.svg", "this is not a picture");
  temp.WritePackage("A", R"({"name": "A", "dependencies": [{"name": "Missing"}],
    "pictures": {"bad": {"file": "A/bad.svg", "width": 4, "height": 4}},
    "components": {"Page": {"children": [
      {"type": "component", "src": "ui://B/Nope"},
      {"type": "loader", "url": "ui://B/nopic"},
      {"type": "list", "defaultItem": "ui://B/Item"}]}}})");
  temp.WritePackage("B", R"({"name": "B", "components": {"Item": {}}})");
  temp.WritePackage("C", "{ broken");
  std::vector<std::string> problems = CheckPackages(temp.Root());
  // Both fragments must be in the same line. Finding them in two different problems does not
  // count, which ties each fault to its package.
  auto has = [&](const std::string& a, const std::string& b) {
    for (const auto& p : problems)
      if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("UIPackage/A", "dependency 'Missing'"));
  EXPECT_TRUE(has("UIPackage/A", "ui://B/Nope names no component"));
  EXPECT_TRUE(has("UIPackage/A", "ui://B/nopic names no picture"));
  EXPECT_TRUE(has("UIPackage/A", "cannot read"));
  EXPECT_TRUE(has("UIPackage/C", "not valid JSON"));
  EXPECT_FALSE(has("ui://B/Item", "names no")) << "the list's item exists";
  // Four lines belong to A (the dependency, the component, the loader's picture and the unreadable
  // file) and one to C. B is sound and adds none, and a fault counted twice would break the total.
  EXPECT_EQ(problems.size(), 5u) << "one line per problem";
}

TEST(PackagePictures, EverySvgOfTheShippedPackagesLoadsWithSdlImage) {
  int loaded = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(ROLLGAME_ASSETS_DIR) / "UIPackage")) {
    if (entry.path().extension() != ".svg") continue;
    SDL_Surface* s = IMG_Load(entry.path().string().c_str());
    // A null surface has to end the test here, since the next lines read its width and height.
    ASSERT_NE(s, nullptr) << entry.path() << ": " << IMG_GetError();
    EXPECT_GT(s->w, 0);
    EXPECT_GT(s->h, 0);
    // IMG_Load hands the surface to the caller, so it is released before the next file is opened.
    SDL_FreeSurface(s);
    ++loaded;
  }
  // A folder without any SVG file would pass the loop untouched.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace ui::test
