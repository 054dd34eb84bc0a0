// Scene templates: a resource that describes a scene object (its name and the behaviours it
// carries, by registered type name) and makes fresh copies of it in the current scene.
//
// A template file is JSON with the extension ".object":
//   { "name": "Dice", "behaviours": ["DiceSpin"], "keep": false }
// Behaviour types register a factory under their name (RegisterBehaviourType). Loading checks
// every named type; an unknown one makes the load fail with a reason naming it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Scene.h"

namespace engine {

using BehaviourFactory = std::function<void(SceneObject&)>;
void RegisterBehaviourType(const std::string& name, BehaviourFactory factory);
bool BehaviourTypeKnown(const std::string& name);

class ObjectTemplate {
 public:
  ObjectTemplate(std::string name, std::vector<std::string> behaviours, bool keep)
      : name_(std::move(name)), behaviours_(std::move(behaviours)), keep_(keep) {}
  const std::string& Name() const { return name_; }
  const std::vector<std::string>& BehaviourNames() const { return behaviours_; }
  // A new object in the current scene, carrying a new behaviour of each type in order.
  SceneObject& Instantiate() const;

  // Parses a template file; null with a reason on failure.
  static std::shared_ptr<ObjectTemplate> FromFile(const std::filesystem::path& file,
                                                  std::string& error);
  // Lets `resources` load templates by path (the ".object" files).
  static void RegisterWith(Resources& resources);

 private:
  std::string name_;
  std::vector<std::string> behaviours_;
  bool keep_;
};

}  // namespace engine
