// Audio nodes and the watch behaviour that tells them their object is gone (see AudioNode.h).
#include "Mgr/AudioNode.h"

namespace Mgr {

// Rides on the node's object; forgets the object the moment it is destroyed.
class AudioNodeWatch final : public engine::Behaviour {
 public:
  explicit AudioNodeWatch(std::shared_ptr<AudioNode::State> state) : state_(std::move(state)) {}
  void OnDestroyed() override { state_->object = nullptr; }
  const std::shared_ptr<AudioNode::State>& NodeState() const { return state_; }

 private:
  std::shared_ptr<AudioNode::State> state_;
};

AudioNode AudioNode::Create(std::string name, const AudioNode& parent) {
  engine::SceneObject& object = engine::Scene::Current().CreateObject(name);
  object.KeepAcrossSceneLoads();
  AudioNode node = Of(object);
  node.SetParent(parent);
  return node;
}

AudioNode AudioNode::Of(engine::SceneObject& object) {
  if (auto* watch = object.GetBehaviour<AudioNodeWatch>()) return AudioNode(watch->NodeState());
  auto state = std::make_shared<State>();
  state->object = &object;
  state->name = object.Name();
  object.AddBehaviour<AudioNodeWatch>(state);
  return AudioNode(std::move(state));
}

AudioNode AudioNode::Parent() const {
  return state_ ? AudioNode(state_->parent.lock()) : AudioNode();
}

void AudioNode::SetParent(const AudioNode& parent) {
  if (state_) state_->parent = parent.state_;
}

void AudioNode::Destroy() {
  if (!Alive()) return;
  if (engine::Scene* scene = engine::Scene::CurrentOrNull()) scene->Destroy(*state_->object);
}

}  // namespace Mgr
