// The UI layer's share of a session's state: the loaded packages, the addresses already reported
// missing, the UI root and the running tweens. A session makes one Context at its start, and
// Root::Instance(), the Tween functions, Packages and the image loader reach the current one;
// destroying it is the UI's reset, in the reverse order of the members below:
//
//   tweens            every running tween killed, no completion called; the loop's hooks removed
//   root              its children taken off, then the root itself
//   missingPictures   the addresses the image loader reported once
//   picturesByUrl     the pictures found by address
//   packages          every loaded package forgotten
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/SessionPart.h"
#include "ui/Renderer.h"

namespace ui {

class Root;
class TweenManager;
struct PackageData;

class Context : public engine::SessionPart<Context> {
 public:
  Context();
  ~Context();

  Root& UiRoot() { return *root; }

  std::map<std::string, std::shared_ptr<const PackageData>> packages;
  // Addresses differ in their ends ("ui://Common/icon_dice", "ui://Common/icon_coin"): their
  // length and last sixteen bytes tell apart every picture address of the shipped packages, for
  // a few instructions where hashing every byte takes dozens (an address is looked up at almost
  // every step of the token).
  struct UrlHash {
    std::size_t operator()(const std::string& url) const;
  };
  // The pictures found at ui:// addresses since the last package was added (a board's cells and
  // token change pictures at every step).
  // Null: the address names no picture.
  std::unordered_map<std::string, std::shared_ptr<const Picture>, UrlHash> picturesByUrl;
  std::set<std::string> missingPictures;
  std::shared_ptr<Root> root;
  std::unique_ptr<TweenManager> tweens;
};

}  // namespace ui
