// A scene object as the audio manager sees it: a node with a name and a parent. Our scene objects
// are flat, so the parent is a relation kept here (the "EAX" pool node's parent is the manager's
// own node). A node knows when its object has been destroyed, by anyone, and then reads as gone;
// it never touches a destroyed object. A default-made node is none. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/Scene.h"

namespace Mgr {

class AudioNode {
 public:
  AudioNode() = default;

  // A new scene object named name under parent (none for a root), kept across scene loads like
  // the manager that owns it.
  static AudioNode Create(std::string name, const AudioNode& parent);
  // The node of an existing object (the manager's own).
  static AudioNode Of(engine::SceneObject& object);

  bool IsNone() const { return !state_; }
  bool Alive() const { return state_ && state_->object; }
  // The object, or null once destroyed.
  engine::SceneObject* Object() const { return state_ ? state_->object : nullptr; }
  std::string Name() const { return state_ ? state_->name : std::string(); }
  AudioNode Parent() const;
  void SetParent(const AudioNode& parent);
  // Destroys the object now (nothing when it is gone already).
  void Destroy();

  friend bool operator==(const AudioNode& a, const AudioNode& b) { return a.state_ == b.state_; }

 private:
  friend class AudioNodeWatch;
  struct State {
    engine::SceneObject* object = nullptr;
    std::string name;
    std::weak_ptr<State> parent;
  };
  explicit AudioNode(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace Mgr
