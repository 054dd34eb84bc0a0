// The table of malformed package files: numbers beyond their range, counts beyond their limit,
// nesting too deep and a folder in a package file's place are each refused with a message that
// names the package and the place -- never a crash, a hang or a float converted out of range.
// Inputs that the fuzz target (fuzz/) once broke the loader with belong here too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Context.h"
#include "ui/List.h"
#include "ui/Package.h"

namespace ui::test {
namespace {

// Writes broken package files to a temporary folder, loads them and checks the error text, then
// checks that values exactly at the limits still load and build. Each case pairs a whole JSON text
// with a fragment its error must contain. The helpers wrap a piece of JSON in a package named Bad,
// or generate inputs that are too long or too deep. The table and the limit tests belong together:
// a changed limit has to be followed in both.
struct Malformed {
  std::string name;
  std::string json;
  std::string expected;
};

// The body must be a complete JSON object; it becomes component A, which is why errors name
// components.A.
std::string Component(const std::string& body) {
  return R"({"name": "Bad", "components": {"A": )" + body + "}}";
}
// Takes the inside of a child object without its braces. The child is the first in A, so errors
// place it at components.A.children[0].
std::string Child(const std::string& fields) {
  return Component(R"({"children": [{)" + fields + "}]}");
}

// A chain of components C0 -> C1 -> ... -> C<n-1>, each containing the next.
std::string Chain(int n) {
  std::string comps;
  for (int i = 0; i < n; ++i) {
    comps += (i ? ", " : "") + std::string("\"C") + std::to_string(i) + "\": {";
    // The last component gets no child and ends the chain: Chain(2) gives C0 containing C1, and an
    // empty C1.
    if (i + 1 < n)
      comps += R"("children": [{"type": "component", "src": "C)" + std::to_string(i + 1) + "\"}]";
    comps += "}";
  }
  return R"({"name": "Bad", "components": {)" + comps + "}}";
}

// Each name is distinct, since a repeated JSON key would not reliably add to the count.
std::string ManyComponents(std::size_t n) {
  std::string comps;
  for (std::size_t i = 0; i < n; ++i)
    comps += (i ? ", " : "") + ("\"C" + std::to_string(i)) + "\": {}";
  return R"({"name": "Bad", "components": {)" + comps + "}}";
}

std::string ManyChildren(std::size_t n) {
  std::string children;
  for (std::size_t i = 0; i < n; ++i)
    children += (i ? ", " : "") + std::string(R"({"type": "graph"})");
  return Component(R"({"children": [)" + children + "]}");
}

// Built on the first call and then kept, so the table is ready whenever the test instantiation
// asks for it. In DeepArrays the outer object is level 1 and the brackets start at column 22, so
// the 64th one, at column 85, opens level 65 and is refused. Chain(kMaxNesting + 2) has 34
// components, which puts 33 levels below C0, one too many. The chain of 60000 is expected to fail
// on the component count instead of its depth.
const std::vector<Malformed>& Cases() {
  static const std::vector<Malformed> cases = {
      {"NumberBeyondDouble", R"({"name": "Bad", "components": {"A": {"width": 1e999}}})",
       "Bad.json is not valid JSON: line 1, column 47: number overflow parsing '1e999'"},
      {"DeepArrays", R"({"name": "Bad", "x": )" + std::string(100000, '[') + "}",
       "Bad.json is not valid JSON: line 1, column 85: arrays and objects nest deeper than 64"},
      {"DeepProps",
       Child(R"("type": "graph", "note": )" + std::string(70, '[') + std::string(70, ']')),
       "nest deeper than 64"},
      {"LongChainOfComponents", Chain(60000), "at most 1000 are allowed"},
      {"ChainDeeperThanTheBuilderGoes", Chain(kMaxNesting + 2),
       "components.C0: contains components nested 33 levels deep; at most 32 are allowed"},
      {"TooManyComponents", ManyComponents(kMaxComponents + 1),
       "components: has 1001 entries; at most 1000 are allowed"},
      {"TooManyChildren", ManyChildren(kMaxChildren + 1),
       "components.A.children: has 1001 entries; at most 1000 are allowed"},
      {"PageCountInTheBillions",
       Component(R"({"controllers": [{"name": "c", "pages": 2000000000}]})"),
       "components.A.controllers[0]: 'pages' is 2000000000; it must be from 1 to 100"},
      {"FractionalPageCount", Component(R"({"controllers": [{"name": "c", "pages": 2.5}]})"),
       "'pages' must be a whole number"},
      {"SelectedPageBeyondInt",
       Component(R"({"controllers": [{"name": "c", "pages": 2, "selected": 1e20}]})"),
       "'selected' is 1e+20; it must be from 0 to 100"},
      {"ListItemsInTheMillions", Child(R"("type": "list", "items": 100000000)"),
       "components.A.children[0]: 'items' is 100000000; it must be from 0 to 1000"},
      {"NegativeListItems", Child(R"("type": "list", "items": -1)"), "'items' is -1"},
      {"PositionBeyondTheLimit", Child(R"("type": "graph", "x": 1e20)"),
       "'x' is 1e+20; it must be from -100000 to 100000"},
      {"SizeBeyondFloat", Child(R"("type": "graph", "width": 1e300)"), "'width' is 1e+300"},
      {"ScaleBeyondTheLimit", Child(R"("type": "graph", "scale": [1, -1e20])"),
       "'scale' is -1e+20"},
      {"PageStateBeyondTheLimit", Component(R"({"controllers": [{"name": "c", "pages": 1}],
                     "children": [{"type": "graph", "pages": {"c": [{"y": 1e10}]}}]})"),
       "'y' is 10000000000"},
      {"PageStateScaleNotAPair", Component(R"({"controllers": [{"name": "c", "pages": 1}],
                     "children": [{"type": "graph", "pages": {"c": [{"scale": 0.9}]}}]})"),
       "'scale' must be a pair of numbers"},
      {"FontSizeBeyondTheLimit", Child(R"("type": "text", "fontSize": 1e9)"),
       "'fontSize' is 1000000000; it must be from 0 to 1000"},
      {"NegativeFontSize", Child(R"("type": "text", "fontSize": -3)"),
       "'fontSize' is -3; it must be from 0 to 1000"},
      {"GapBeyondTheLimit", Child(R"("type": "list", "lineGap": 3e38)"), "'lineGap' is"},
      {"PictureSizeBeyondTheLimit",
       R"({"name": "Bad", "pictures": {"p": {"file": "p.svg", "width": 1e20, "height": 4}}})",
       "pictures.p: 'width' is 1e+20"},
      {"TooManyPages",
       Component(R"({"controllers": [{"name": "c", "pages": [)" +
                 [] {
                   std::string pages;
                   // The inclusive bound is deliberate: it writes kMaxPages + 1 names, 101 in all,
                   // one over the limit.
                   for (std::size_t i = 0; i <= kMaxPages; ++i)
                     pages += (i ? ", " : "") + std::string("\"p\"");
                   return pages;
                 }() +
                 "]}]}"),
       "pages: has 101 entries"},
  };
  return cases;
}

class PackageMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(PackageMalformed, IsRefusedNamingThePackageAndThePlace) {
  const Malformed& c = GetParam();
  engine::Loop loop;
  TempPackages temp;
  // Declared last and so destroyed first, while the temporary folder and the loop still exist.
  Context ui;
  temp.WritePackage("Bad", c.json);
  try {
    Packages::Add("UIPackage/Bad");
    // Reached only when the package loads; without it a malformed file that is accepted would pass
    // the test.
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& e) {
    std::string what = e.what();
    // A search from the back limited to position 0 can match only at the start, so this checks
    // that the message begins with the package address.
    EXPECT_EQ(what.rfind("UIPackage/Bad: ", 0), 0u) << what;
    EXPECT_NE(what.find(c.expected), std::string::npos)
        << "expected '" << c.expected << "' in: " << what.substr(0, 400);
  }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, PackageMalformed, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PackageLimits, ValuesAtTheLimitsAreAccepted) {
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  // Both ends of the size range are used, 100000 and -100000. Pages count from 0, so 99 is the
  // last of 100. B is empty and serves only as the list's item.
  temp.WritePackage("Edge", R"({"name": "Edge", "components": {"B": {}, "A": {
      "width": 100000, "height": -100000,
      "controllers": [{"name": "c", "pages": 100, "selected": 99}],
      "children": [{"type": "list", "items": 1000, "defaultItem": "B", "x": -100000,
                    "scale": [1000, 0.5]},
                   {"type": "text", "fontSize": 1000, "text": "x"}]}}})");
  Packages::Add("UIPackage/Edge");
  // The namespace is needed because the helper function Component above hides the class of that
  // name.
  auto a = As<ui::Component>(Packages::Create("Edge", "A"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetControllerAt(0)->SelectedIndex(), 99);
  EXPECT_EQ(a->Width(), 100000);
  auto list = As<List>(a->GetChildAt(0));
  ASSERT_NE(list, nullptr);
  // The items are created while A is built, so the full count is already there.
  EXPECT_EQ(list->NumChildren(), 1000);
}

TEST(PackageLimits, AChainAsDeepAsTheBuilderGoesLoadsAndBuilds) {
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  // This makes 33 components, so C0 has 32 levels below it, exactly the allowed depth. One more is
  // the refused chain in the table.
  std::string chain = Chain(kMaxNesting + 1);
  std::size_t at = chain.find("\"Bad\"");
  // Chain names its package Bad, and that name comes before everything else, so the first match is
  // the right one. The 5 is the length of the name with its quotes.
  chain.replace(at, 5, "\"Deep\"");
  temp.WritePackage("Deep", chain);
  Packages::Add("UIPackage/Deep");
  // Loading only checks the depth; creating C0 makes the builder go down the whole chain.
  EXPECT_NE(Packages::Create("Deep", "C0"), nullptr);
}

TEST(PackageLimits, AFolderInThePlaceOfAPackageFileIsNamed) {
  engine::Loop loop;
  TempPackages temp;
  Context ui;
  // A valid package beside the bad one, so that the check below must report one problem and not
  // two.
  temp.WritePackage("Good", R"({"name": "Good"})");
  std::filesystem::path folder = temp.Root() / "UIPackage" / "Bad.json";
  std::filesystem::create_directories(folder);
  try {
    // Parsing throws for the folder, while CheckPackages further down returns its findings as a
    // list. Both must name the path.
    ParsePackage(folder, "UIPackage/Bad");
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& e) {
    EXPECT_NE(std::string(e.what()).find(folder.string() + " is a folder"), std::string::npos)
        << e.what();
  }
  std::vector<std::string> problems = CheckPackages(temp.Root());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("UIPackage/Bad: " + folder.string() + " is a folder"),
            std::string::npos)
      << problems[0];
}

}  // namespace
}  // namespace ui::test
