// The designers' check of the UI packages (rollgame check): every package file on its own, then
// the references between packages, then every picture read the way the renderer reads it.
#include "ui/ImageCodec.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/RegularFile.h"
#include "ui/Package.h"
#include "ui/SvgSize.h"
#include "ui/WidgetKinds.h"

namespace ui {
namespace {

// The side of the box an SVG picture is rasterised into to see that it can be.
constexpr int kCheckSide = 64;

struct Ref {
  std::string where, url;
  bool picture;
};

// Every item a child names, as its kind's row declares (WidgetKinds.h).
void CollectRefs(const PackageData& pkg, std::vector<Ref>& refs) {
  for (const auto& [name, comp] : pkg.components) {
    for (std::size_t i = 0; i < comp.children.size(); ++i) {
      const WidgetDef& c = comp.children[i];
      const WidgetKind& kind = *FindWidgetKind(c.type);
      std::string where = "components." + name + ".children[" + std::to_string(i) + "]";
      for (const ItemField& field : {kind.src, kind.item}) {
        std::string ref = ItemFieldText(c, field);
        if (field.names == ItemKind::None || ref.empty()) continue;
        refs.push_back({where, ItemUrl(pkg, ref), field.names == ItemKind::Picture});
      }
    }
  }
}

// Reads a picture as the renderer does; empty, or why it cannot be drawn. The renderer
// rasterises an SVG at the size it is drawn at, never at the size the file declares, so the
// check does the same at a small size of its own after refusing a declared size past the limit.
std::string ReadPicture(const std::filesystem::path& file) {
  std::string error;
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".svg") {
    SDL_Surface* surface = image::Load(file.string().c_str(), error);
    if (surface) SDL_FreeSurface(surface);
    return error;
  }
  engine::FileRead read = engine::ReadRegularFile(file);
  if (!read.error.empty()) return read.error;
  error = SvgSizeProblem(read.bytes);
  if (!error.empty()) return error;
  SDL_RWops* rw = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
  if (!rw) return SDL_GetError();
  if (image::IsSvg(rw, error))
    if (SDL_Surface* surface = image::LoadSizedSvg(rw, kCheckSide, kCheckSide, error))
      SDL_FreeSurface(surface);
  SDL_RWclose(rw);
  return error;
}

}  // namespace

std::vector<std::string> CheckPackages(const std::filesystem::path& assetsRoot) {
  std::vector<std::string> problems;
  std::filesystem::path dir = assetsRoot / "UIPackage";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    problems.push_back(dir.string() + ": no UI package folder");
    return problems;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  std::map<std::string, PackageData> packages;
  for (const auto& file : files) {
    std::string label = kPackageResourceDir + file.stem().string();
    try {
      PackageData data = ParsePackage(file, label);
      if (data.name != file.stem().string())
        problems.push_back(label + ": the file names its package '" + data.name + "'");
      packages.emplace(file.stem().string(), std::move(data));
    } catch (const PackageError& e) {
      problems.push_back(e.what());
    }
  }

  for (const auto& [name, pkg] : packages) {
    std::string label = kPackageResourceDir + name;
    for (const std::string& dep : pkg.dependencies)
      if (!packages.count(dep))
        problems.push_back(label + ": dependency '" + dep + "' is not a package here");
    std::vector<Ref> refs;
    CollectRefs(pkg, refs);
    for (const Ref& r : refs) {
      std::string package, item;
      if (!ParseUrl(r.url, package, item)) {
        problems.push_back(label + ": " + r.where + ": '" + r.url + "' is not a ui:// address");
        continue;
      }
      auto other = packages.find(package);
      bool found = other != packages.end() && (r.picture ? other->second.pictures.count(item)
                                                         : other->second.components.count(item));
      if (!found)
        problems.push_back(label + ": " + r.where + ": " + r.url + " names no " +
                           (r.picture ? "picture" : "component"));
    }
    // Without the image library no picture can be read: that is one problem, said once below.
    if (image::LibraryFailure().empty())
      for (const auto& [picName, pic] : pkg.pictures) {
        std::string error = ReadPicture(pic.file);
        if (!error.empty())
          problems.push_back(label + ": pictures." + picName + ": cannot read " +
                             pic.file.string() + ": " + error);
      }
  }
  if (!image::LibraryFailure().empty())
    problems.push_back(dir.string() +
                       ": the pictures cannot be checked: " + image::LibraryFailure());
  return problems;
}

}  // namespace ui
