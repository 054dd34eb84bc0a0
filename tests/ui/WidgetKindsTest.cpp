// The widget kind table: every kind a package file may name builds its own widget with its own
// fields applied, and the references a kind declares are checked when loading needs them and by
// the designers' check otherwise.
#include "ui/WidgetKinds.h"

#include <functional>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

// A package "K" whose component "Page" holds one child, plus an item "Cell" and a picture "dot".
std::string PackageWithChild(const std::string& child) {
  // The child is spliced in as raw JSON, so it must be one complete object. It becomes children[0]
  // of "Page", the index that the tests read back and that the refusal message names.
  return R"({"name": "K",
    "pictures": {"dot": {"file": "K/dot.svg", "width": 8, "height": 6}},
    "components": {"Cell": {"width": 30, "height": 20},
                   "Page": {"children": [)" +
         child + "]}}}";
}

// One row per kind: the child's JSON and a predicate that gets the built child. The predicates
// check the type and, where the child sets fields of its own, a value that can only come from
// them.
struct KindCase {
  const char* kind;
  std::string child;
  std::function<bool(const std::shared_ptr<Widget>&)> built;
};

TEST(WidgetKinds, EveryKindBuildsItsWidgetWithItsOwnFields) {
  const std::vector<KindCase> cases = {
      {"animation", R"({"type": "animation"})",
       [](const auto& w) { return As<AnimationLoader>(w) != nullptr; }},
      {"button", R"({"type": "button", "mode": "check", "selected": true})",
       [](const auto& w) {
         auto b = As<Button>(w);
         return b && b->Mode() == ButtonMode::Check && b->Selected();
       }},
      {"component", R"({"type": "component", "src": "Cell"})",
       [](const auto& w) {
         auto c = As<Component>(w);
         // The child gives no width, so 30 shows that the size came from "Cell". The button check
         // tells a plain component from a more special one.
         return c && !As<Button>(w) && c->PackageItemName() == "Cell" && c->Width() == 30;
       }},
      {"graph", R"({"type": "graph", "shape": "ellipse", "color": "#FF0000"})",
       [](const auto& w) {
         auto g = As<Graph>(w);
         return g && g->GetShape() == Shape::Ellipse && g->Filled();
       }},
      {"image", R"({"type": "image", "src": "dot"})",
       [](const auto& w) { return As<Image>(w) && w->Width() == 8 && w->Height() == 6; }},
      {"list", R"({"type": "list", "defaultItem": "Cell", "items": 2})",
       [](const auto& w) {
         auto l = As<List>(w);
         // Two items are asked for, and index 1 is the second of them, so the last entry is also
         // built from the default item.
         return l && l->NumChildren() == 2 && As<Component>(l->GetChildAt(1));
       }},
      {"loader", R"({"type": "loader", "url": "dot", "autoSize": true})",
       [](const auto& w) {
         auto l = As<ImageLoader>(w);
         // With autoSize the loader takes the picture's width, 8, since the child names no size of
         // its own.
         return l && l->Content() != nullptr && l->Width() == 8;
       }},
      {"richtext", R"({"type": "richtext", "text": "hi"})",
       [](const auto& w) {
         auto t = As<RichTextField>(w);
         return t && t->Text() == "hi";
       }},
      {"text", R"({"type": "text", "text": "hello", "fontSize": 40})",
       [](const auto& w) {
         auto t = As<TextField>(w);
         // The style's size must be the child's 40. Refusing a RichTextField keeps the "text" and
         // "richtext" rows from being mixed up.
         return t && !As<RichTextField>(w) && t->Text() == "hello" && t->Style().size == 40;
       }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(FindWidgetKind(c.kind), nullptr);
    // Every case gets its own loop, folder and context, because each writes a different package
    // under the same name "K". They are destroyed in reverse order, so the context goes while the
    // folder and the loop still exist.
    engine::Loop loop;
    TempPackages temp;
    Context ui;
    temp.WriteFile("K/dot.svg", TinySvg(8, 6));
    temp.WritePackage("K", PackageWithChild(c.child));
    // The files must be written before this call, which looks the package up by its path under the
    // current resource root, without the ".json".
    Packages::Add("UIPackage/K");
    auto page = As<Component>(Packages::Create("K", "Page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(c.built(page->GetChildAt(0))) << "child: " << c.child;
  }
}

TEST(WidgetKinds, AnUnknownKindIsNoRowAndIsRefusedWithItsNameAndComponent) {
  // The lookup answers an unknown name with null, while loading the same name throws.
  EXPECT_EQ(FindWidgetKind("slider"), nullptr);
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  temp.WriteFile("K/dot.svg", TinySvg(8, 6));
  temp.WritePackage("K", PackageWithChild(R"({"type": "slider"})"));
  try {
    Packages::Add("UIPackage/K");
    // Reached only when Add returns normally, so the test cannot pass without the exception.
    ADD_FAILURE() << "a slider was accepted";
  } catch (const PackageError& e) {
    // The whole message is compared: the package, the path of the child in the JSON, the bad value
    // and the allowed kinds. The list of kinds comes from the table itself, and the literal below
    // pins its order and separators.
    EXPECT_EQ(std::string(e.what()),
              "UIPackage/K: components.Page.children[0]: 'type' is 'slider'; it must be one of " +
                  WidgetKindNames());
  }
  EXPECT_EQ(WidgetKindNames(),
            "animation, button, component, graph, image, list, loader, richtext, text");
}

// A list's default item and an image's picture are needed to build, so loading refuses them
// when the package lacks them; a loader shows its picture when it is there, so only the check
// reports a missing one.
TEST(WidgetKinds, MissingLocalItemsAreRefusedOnlyWhereBuildingNeedsThem) {
  // The same child is judged twice, once by loading and once by the check, and the two texts
  // differ only for the loader.
  struct Case {
    std::string child;
    std::string atLoad;  // the refusal when loading; empty: the package loads
    std::string atCheck;
  };
  const std::vector<Case> cases = {
      {R"({"type": "list", "defaultItem": "Gone"})",
       "the list's default item 'Gone' is not in the package",
       "the list's default item 'Gone' is not in the package"},
      {R"({"type": "image", "src": "gone"})", "no picture 'gone' in the package",
       "no picture 'gone' in the package"},
      {R"({"type": "button", "src": "Gone"})", "no component 'Gone' in the package",
       "no component 'Gone' in the package"},
      {R"({"type": "loader", "url": "gone"})", "", "ui://K/gone names no picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    engine::Loop loop;
    TempPackages temp;
    Context ui;
    temp.WriteFile("K/dot.svg", TinySvg(8, 6));
    temp.WritePackage("K", PackageWithChild(c.child));
    // Stays empty when Add does not throw, which is how a package that loads is told from a
    // refused one.
    std::string refused;
    try {
      Packages::Add("UIPackage/K");
    } catch (const PackageError& e) {
      refused = e.what();
    }
    if (c.atLoad.empty())
      EXPECT_EQ(refused, "");
    else
      EXPECT_NE(refused.find(c.atLoad), std::string::npos) << refused;
    std::vector<std::string> problems = CheckPackages(temp.Root());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("UIPackage/K"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.atCheck), std::string::npos) << problems[0];
  }
}

TEST(WidgetKinds, ASrcOnAKindThatTakesNoneIsIgnored) {
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  temp.WriteFile("K/dot.svg", TinySvg(8, 6));
  temp.WritePackage("K", PackageWithChild(R"({"type": "text", "text": "t", "src": "Nope"})"));
  // The row declares that its src names nothing. That is why "Nope", which the package lacks,
  // stops neither the loading nor the check below.
  EXPECT_EQ(FindWidgetKind("text")->src.names, ItemKind::None);
  Packages::Add("UIPackage/K");
  auto page = As<Component>(Packages::Create("K", "Page"));
  ASSERT_NE(page, nullptr);
  EXPECT_NE(As<TextField>(page->GetChildAt(0)), nullptr);
  EXPECT_TRUE(CheckPackages(temp.Root()).empty());
}

}  // namespace
}  // namespace ui::test
