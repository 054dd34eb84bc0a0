// Base of the managers that are behaviours on a scene object (the audio manager). Instance()
// finds a live behaviour of the type in the scene or makes a scene object named after the class
// carrying a new one, kept across scene loads; once the application began to quit it yields null.
//
// Creation step (OnCreated): a second behaviour of the type destroys its own object; the first
// becomes the instance and runs Init(). Destruction step: the instance is forgotten unless the
// application is quitting. A subclass may replace either step. ResetInstance forgets the instance
// and clears the quitting flag, for a new session in the same process (app/SessionReset.h). Main
// thread only; the lock only guards against a second creation while the first is under way.
#pragma once

#include <mutex>

#include "engine/Scene.h"
#include "engine/TypeName.h"

template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  static T* Instance() {
    if (_isQuitting) return nullptr;
    if (_instance) return _instance;
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (!_instance) {
      engine::Scene& scene = engine::Scene::Current();
      _instance = scene.FindBehaviour<T>();
      if (!_instance) {
        engine::SceneObject& object = scene.CreateObject(engine::ShortTypeName<T>());
        T& made = object.template AddBehaviour<T>();
        _instance = &made;
        object.KeepAcrossSceneLoads();
      }
    }
    return _instance;
  }
  static bool IsQuitting() { return _isQuitting; }
  // Called once the scene that held the instance is gone.
  static void ResetInstance() {
    _instance = nullptr;
    _isQuitting = false;
  }

  virtual void Init() {}

 protected:
  void OnCreated() override { Awake(); }
  void OnDestroyed() override { OnDestroyStep(); }
  void OnApplicationQuit() override { _isQuitting = true; }

  // The creation step; subclasses that replace it keep what they need of it.
  virtual void Awake() {
    if (_instance && _instance != this) {
      engine::Scene::Current().Destroy(Object());
      return;
    }
    _instance = dynamic_cast<T*>(this);
    Init();
  }
  virtual void OnDestroyStep() {
    if (!_isQuitting && _instance == this) _instance = nullptr;
  }

  static inline bool _isQuitting = false;
  static inline T* _instance = nullptr;
  // Recursive: making the instance runs its creation step, which may ask for Instance() again.
  static inline std::recursive_mutex Lock;
};
