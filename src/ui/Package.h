// UI packages: the components and pictures of one screen family, read from a JSON text file at
// resource path "UIPackage/<Name>" (file UIPackage/<Name>.json; pictures beside it). The format
// is described in docs/ui-packages.md.
//
// A package is parsed and checked as a whole when it loads, so making a component from it later
// cannot fail on its shape. Things are addressed as "ui://<Package>/<Item>".
//
// Failures raise PackageError with one message that names the resource path (or address) and
// what is wrong: a missing package file or a folder in its place, a file that does not parse (with
// the line and column), a field of the wrong kind or beyond its limit (below), a picture file that
// is missing, a component that is not in the package. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Renderer.h"

namespace ui {

class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kPackageResourceDir = "UIPackage/";
inline constexpr const char* kUrlScheme = "ui://";

// Limits of a package file. A file beyond one is refused when it loads, with the place in the
// file and the limit, so that no count or number in a package can make the loader or the widget
// builder allocate without bound, loop for long or convert a float it cannot represent.
inline constexpr std::size_t kMaxDependencies = 16;  // entries of "dependencies"
inline constexpr std::size_t kMaxPictures = 1000;    // pictures of one package
inline constexpr std::size_t kMaxComponents = 1000;  // components of one package
inline constexpr std::size_t kMaxChildren = 1000;    // children of one component
inline constexpr std::size_t kMaxControllers = 32;   // controllers of one component
inline constexpr std::size_t kMaxPages = 100;        // pages of one controller
inline constexpr std::int64_t kMaxListItems = 1000;  // items a list makes at start
inline constexpr double kMaxDesignValue = 100000;    // |number| of any position, size or gap
inline constexpr double kMaxFontSize = 1000;         // text size in design units
// Components may contain components (through "src") this many levels below the top one; the
// builder refuses deeper nesting across packages too, where the loader cannot see it.
inline constexpr int kMaxNesting = 32;

// One widget of a component: a child, described by its kind and its common and own fields.
struct WidgetDef {
  std::string type;  // component, button, text, richtext, loader, image, graph, list, animation
  std::string name;
  // component / button: the component item it is made from (an item name of this package or a
  // "ui://" address); image: the picture.
  std::string src;
  float x = 0, y = 0;
  std::optional<float> width, height;
  float scaleX = 1, scaleY = 1, pivotX = 0, pivotY = 0, alpha = 1;
  bool visible = true, touchable = true;
  Relation relation = Relation::None;
  // controller name -> this child's state on each of its pages
  std::map<std::string, std::vector<ChildPageState>> pages;
  nlohmann::json props;  // the kind's own fields, checked at load
};

struct ControllerDef {
  std::string name;
  std::vector<std::string> pages;
  int selected = 0;
};

struct ComponentDef {
  std::string name;
  std::string kind = "component";  // or "button": the component itself is a button
  float width = 0, height = 0;
  bool opaque = true;
  std::string buttonMode = "common";
  std::vector<ControllerDef> controllers;
  std::vector<WidgetDef> children;
};

struct PackageData {
  std::string name;
  std::filesystem::path file;
  std::vector<std::string> dependencies;  // package names, in the file's order
  std::map<std::string, ComponentDef> components;
  std::map<std::string, Picture> pictures;
};

// Parses and checks a package file; resourcePath is used in messages.
PackageData ParsePackage(const std::filesystem::path& file, const std::string& resourcePath);
// The same for the text of a package file at that path (pictures are looked for beside it).
PackageData ParsePackageText(std::string_view text, const std::filesystem::path& file,
                             const std::string& resourcePath);

// "#RRGGBB" or "#RRGGBBAA"; none for any other text.
std::optional<Color> ParseColor(const std::string& text);

// Splits "ui://Package/Item"; false when the address has another shape.
bool ParseUrl(const std::string& url, std::string& package, std::string& item);

namespace Packages {
// Loads the package at a resource path ("UIPackage/Common") through engine::Resources; loading
// one that is already loaded returns it again. Dependencies are not loaded here.
const PackageData& Add(const std::string& resourcePath);
const PackageData* Find(const std::string& name);
// A new widget tree of a component item. The package must be loaded.
std::shared_ptr<Widget> Create(const std::string& package, const std::string& item);
std::shared_ptr<Widget> CreateFromUrl(const std::string& url);
// The picture an address names, or none (package not loaded, no such picture).
std::optional<Picture> PictureFor(const std::string& url);
// The same, shared with every other asker of that address; null for none.
std::shared_ptr<const Picture> SharedPictureFor(const std::string& url);
}  // namespace Packages

// Validates every package under assetsRoot/UIPackage: each file parses, every dependency,
// referenced component and list item exists, and every picture file can be read. One line per
// problem, naming the file; empty when all is well.
std::vector<std::string> CheckPackages(const std::filesystem::path& assetsRoot);

}  // namespace ui
