// Scene objects and the behaviours they carry, the engine's unit of game code.
//
// Lifecycle of a behaviour, in order:
//   OnCreated         at once, inside AddBehaviour (before AddBehaviour returns)
//   OnStarted         in the start phase of the next frame, if the object still lives
//   OnApplicationQuit when the scene quits (Scene::Quit), before anything is destroyed
//   OnDestroyed       when its object is destroyed (Scene::Destroy, a scene load, or the scene's
//                     end); its routines are cancelled first
// Destroyed objects are swept from the scene at the start of the next frame, so destroying an
// object while the scene is being walked is safe. A behaviour waiting for OnStarted is frame work
// of the loop: the next frame comes one frame later, also on the event-jumping clock. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Loop.h"
#include "engine/Task.h"

namespace engine {

class SceneObject;
class Scene;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& Object() const { return *object_; }
  bool Alive() const;

  virtual void OnCreated() {}
  virtual void OnStarted() {}
  virtual void OnDestroyed() {}
  virtual void OnApplicationQuit() {}
  // A call by method name from the phone side (PhoneBridge::SendMessage).
  virtual void OnMessage(const std::string& method, const std::string& argument) {
    (void)method;
    (void)argument;
  }

  // Starts a frame-stepped routine hosted by this behaviour: it runs until it ends or until the
  // behaviour is destroyed, whoever started it. A failure is written to the error log.
  void StartRoutine(std::function<Task<void>()> routine);
  void StopAllRoutines();
  Loop::HostId Host() const { return host_; }

 private:
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  Loop::HostId host_ = Loop::kNoHost;
  bool started_ = false;
};

class SceneObject {
 public:
  explicit SceneObject(std::string name) : name_(std::move(name)) {}
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  bool Destroyed() const { return destroyed_; }
  bool KeepsAcrossSceneLoads() const { return keep_; }
  void KeepAcrossSceneLoads() { keep_ = true; }

  // Makes a behaviour of type T on this object; its OnCreated runs before this returns.
  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& b = *owned;
    Attach(std::move(owned));
    return b;
  }
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Behaviour> behaviour);
  void RunDestroy();
  void RunStart();

  std::string name_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool keep_ = false;
  bool destroyed_ = false;
};

class Scene {
 public:
  // Registers its start phase with the main loop; becomes the current scene until it goes (then
  // the scene that was current before is current again).
  Scene();
  // Destroys every object that is left.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene of the running game. Aborts with a message when there is none.
  static Scene& Current();
  static Scene* CurrentOrNull();

  SceneObject& CreateObject(std::string name);
  // Cancels the object's routines and runs OnDestroyed of its behaviours now; the object itself
  // goes at the start of the next frame.
  void Destroy(SceneObject& object);
  // The first behaviour of type T on a live object, or null.
  template <class T>
  T* FindBehaviour() const {
    for (const auto& o : objects_)
      if (!o->destroyed_)
        if (T* t = o->GetBehaviour<T>()) return t;
    return nullptr;
  }
  SceneObject* FindObject(std::string_view name) const;
  // Destroys every object not marked to survive scene loads.
  void LoadScene();
  // Tells every behaviour the application quits, then destroys every object.
  void Quit();
  bool Quitting() const { return quitting_; }
  std::size_t ObjectCount() const;

 private:
  friend class SceneObject;
  void StartPending();
  void Sweep();

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> toStart_;
  Loop::HookId startHook_ = 0, startActivity_ = 0;
  std::uint64_t sweptAt_ = ~std::uint64_t{0};  // the count of destroyed objects at the last Sweep
  bool quitting_ = false;
  Scene* previous_;  // current again when this one goes
};

}  // namespace engine
