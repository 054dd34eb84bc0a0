// Scene templates and the registry of behaviour types they name (see ObjectTemplate.h).
#include "engine/ObjectTemplate.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/RegularFile.h"

namespace engine {
namespace {
// Turns a JSON file into a template once, then stamps out scene objects from it. Factories must be
// registered before a file naming them is loaded, since FromFile checks names against the same
// registry that Instantiate later calls. The map is built on first use, so registering during
// static initialisation works in whatever order.
std::map<std::string, BehaviourFactory>& Registry() {
  static std::map<std::string, BehaviourFactory> registry;
  return registry;
}
}  // namespace

// A second registration under a name replaces the factory, also for templates already loaded,
// because they hold names only.
void RegisterBehaviourType(const std::string& name, BehaviourFactory factory) {
  Registry()[name] = std::move(factory);
}

bool BehaviourTypeKnown(const std::string& name) {
  return Registry().count(name) != 0;
}

SceneObject& ObjectTemplate::Instantiate() const {
  SceneObject& object = Scene::Current().CreateObject(name_);
  if (keep_) object.KeepAcrossSceneLoads();
  // at() throws for an unregistered name; FromFile has ruled that out, and a template constructed
  // directly must keep to it.
  for (const std::string& type : behaviours_) Registry().at(type)(object);
  return object;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromFile(const std::filesystem::path& file,
                                                         std::string& error) {
  FileRead read = ReadRegularFile(file);
  if (!read.error.empty()) {
    error = read.error;
    return nullptr;
  }
  // With exceptions off, a syntax error gives a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return nullptr;
  }
  auto name = doc.find("name");
  if (name == doc.end() || !name->is_string()) {
    error = file.string() + ": \"name\" must be a text";
    return nullptr;
  }
  std::vector<std::string> behaviours;
  // A missing list means no behaviours; a repeated name is kept and runs its factory twice.
  if (auto list = doc.find("behaviours"); list != doc.end()) {
    if (!list->is_array()) {
      error = file.string() + ": \"behaviours\" must be a list of type names";
      return nullptr;
    }
    for (const auto& entry : *list) {
      // is_string() goes first because get() throws on, say, a number.
      if (!entry.is_string() || !BehaviourTypeKnown(entry.get<std::string>())) {
        error = file.string() + ": unknown behaviour type " + entry.dump();
        return nullptr;
      }
      behaviours.push_back(entry.get<std::string>());
    }
  }
  bool keep = false;
  if (auto k = doc.find("keep"); k != doc.end()) {
    if (!k->is_boolean()) {
      error = file.string() + ": \"keep\" must be true or false";
      return nullptr;
    }
    keep = k->get<bool>();
  }
  return std::make_shared<ObjectTemplate>(name->get<std::string>(), std::move(behaviours), keep);
}

void ObjectTemplate::RegisterWith(Resources& resources) {
  resources.RegisterLoader<ObjectTemplate>({".object"}, &ObjectTemplate::FromFile);
}

}  // namespace engine
