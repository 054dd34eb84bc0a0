// The phone-object bridge (see PhoneBridge.h).
#include "engine/PhoneBridge.h"

#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {
std::map<std::string, PhoneBridge::Factory>& Registry() {
  // Built at the first call, so a registration made while other static objects are still being set
  // up finds a ready map.
  static std::map<std::string, PhoneBridge::Factory> registry;
  return registry;
}
}  // namespace

void PhoneObject::Call(const std::string& method, const std::vector<std::string>& arguments) {
  calls_.push_back({method, arguments});
}

namespace PhoneBridge {

void RegisterClass(const std::string& className, Factory factory) {
  // Registering a name again replaces its factory; objects already made are unaffected.
  Registry()[className] = std::move(factory);
}

void UnregisterClass(const std::string& className) {
  Registry().erase(className);
}

std::unique_ptr<PhoneObject> Create(const std::string& className) {
  // A registered factory's result is returned as it is, even when null; the recording object is
  // only for names without a factory.
  if (auto it = Registry().find(className); it != Registry().end()) return it->second(className);
  return std::make_unique<PhoneObject>(className);
}

bool SendMessage(const std::string& objectName, const std::string& method,
                 const std::string& argument) {
  Scene* scene = Scene::CurrentOrNull();
  SceneObject* object = scene ? scene->FindObject(objectName) : nullptr;
  if (!object) {
    Log::Warning("phone call " + method + " for missing object " + objectName);
    return false;
  }
  // Goes by index and reads the size again each pass, so a handler that changes the list leaves no
  // stale iterator here.
  for (std::size_t i = 0; i < object->Behaviours().size(); ++i)
    object->Behaviours()[i]->OnMessage(method, argument);
  return true;
}

}  // namespace PhoneBridge
}  // namespace engine
