// Base of the managers that are behaviours on a scene object (the audio manager). Instance()
// finds a live behaviour of the type in the scene or makes a scene object named after the class
// carrying a new one, kept across scene loads; once the application began to quit it yields null.
//
// Creation step (OnCreated): a second behaviour of the type destroys its own object; the first
// becomes the instance and runs Init(). Destruction step: the instance is forgotten unless the
// application is quitting. A subclass may replace either step. The instance and the quitting flag
// are the session's: they live in a SingletonMonoSlot<T>, a member of the session's game context
// (GameContext.h), which must outlive the scene; without one, Instance() aborts with a message.
// Main thread only; the lock only guards against a second creation while the first is under way.
#pragma once

#include <mutex>

#include "engine/Scene.h"
#include "engine/SessionPart.h"
#include "engine/TypeName.h"

// One session's instance of T and its quitting flag.
template <class T>
class SingletonMonoSlot : public engine::SessionPart<SingletonMonoSlot<T>> {
 public:
  T* instance = nullptr;
  bool quitting = false;
};

template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  static T* Instance() {
    SingletonMonoSlot<T>& slot = Slot();
    if (slot.quitting) return nullptr;
    if (slot.instance) return slot.instance;
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (!slot.instance) {
      engine::Scene& scene = engine::Scene::Current();
      slot.instance = scene.FindBehaviour<T>();
      if (!slot.instance) {
        engine::SceneObject& object = scene.CreateObject(engine::ShortTypeName<T>());
        T& made = object.template AddBehaviour<T>();
        slot.instance = &made;
        object.KeepAcrossSceneLoads();
      }
    }
    return slot.instance;
  }
  static bool IsQuitting() { return Slot().quitting; }

  virtual void Init() {}

 protected:
  void OnCreated() override { Awake(); }
  void OnDestroyed() override { OnDestroyStep(); }
  void OnApplicationQuit() override { Slot().quitting = true; }

  // The creation step; subclasses that replace it keep what they need of it.
  virtual void Awake() {
    SingletonMonoSlot<T>& slot = Slot();
    if (slot.instance && slot.instance != this) {
      engine::Scene::Current().Destroy(Object());
      return;
    }
    slot.instance = dynamic_cast<T*>(this);
    Init();
  }
  virtual void OnDestroyStep() {
    SingletonMonoSlot<T>& slot = Slot();
    if (!slot.quitting && slot.instance == this) slot.instance = nullptr;
  }

  static SingletonMonoSlot<T>& Slot() { return SingletonMonoSlot<T>::Current(); }

  // Recursive: making the instance runs its creation step, which may ask for Instance() again.
  static inline std::recursive_mutex Lock;
};
