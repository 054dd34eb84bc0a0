// Scene objects, behaviours and their lifecycle order (see Scene.h).
#include "engine/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
Scene* g_scene = nullptr;
// Objects of this process destroyed so far: while it stays the same, a scene has none to sweep.
std::uint64_t g_destroyedObjects = 0;

// Holds the routine's callable in this frame: a capturing lambda coroutine reads its captures
// through the closure, which must outlive every wait of the routine.
Task<void> RunRoutine(std::function<Task<void>()> routine) {
  co_await routine();
}
}  // namespace

bool Behaviour::Alive() const {
  return object_ && !object_->Destroyed();
}

void Behaviour::StartRoutine(std::function<Task<void>()> routine) {
  if (!Alive()) {
    Log::Warning("a routine was started on a destroyed behaviour and does not run");
    return;
  }
  Loop& loop = Loop::Main();
  if (host_ == Loop::kNoHost) host_ = loop.NewHost();
  // Moved into the routine's frame: a closure of a flight holds its strings and callbacks.
  loop.RunAsHost(host_, [&] { RunRoutine(std::move(routine)).Detach(); });
}

void Behaviour::StopAllRoutines() {
  if (host_ != Loop::kNoHost)
    if (Loop* loop = Loop::MainOrNull()) loop->CancelHost(host_);
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.object_ = this;
  behaviours_.push_back(std::move(behaviour));
  b.OnCreated();
  if (Scene* scene = Scene::CurrentOrNull(); scene && !destroyed_) scene->toStart_.push_back(this);
}

void SceneObject::RunStart() {
  // Index loop: OnStarted may add behaviours to this very object.
  for (std::size_t i = 0; i < behaviours_.size() && !destroyed_; ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.started_) continue;
    b.started_ = true;
    b.OnStarted();
  }
}

void SceneObject::RunDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ++g_destroyedObjects;
  for (auto& b : behaviours_) b->StopAllRoutines();
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->OnDestroyed();
}

Scene::Scene() : previous_(g_scene) {
  g_scene = this;
  if (Loop* loop = Loop::MainOrNull()) {
    // Runs every frame, and most frames have nothing for it to do.
    startHook_ = loop->AddHook(HookPhase::Start, [this] {
      if (sweptAt_ != g_destroyedObjects) Sweep();
      if (!toStart_.empty()) StartPending();
    });
    // Behaviours waiting for their start are told at the next frame, not at the next event.
    startActivity_ = loop->AddActivity([this] { return !toStart_.empty(); });
  }
}

Scene::~Scene() {
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->RunDestroy();
  objects_.clear();
  if (startHook_)
    if (Loop* loop = Loop::MainOrNull()) {
      loop->RemoveHook(startHook_);
      loop->RemoveHook(startActivity_);
    }
  if (g_scene == this) g_scene = previous_;
}

Scene& Scene::Current() {
  if (!g_scene) {
    std::fprintf(stderr, "engine: no scene exists (create an engine::Scene first)\n");
    std::abort();
  }
  return *g_scene;
}

Scene* Scene::CurrentOrNull() {
  return g_scene;
}

SceneObject& Scene::CreateObject(std::string name) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name)));
  return *objects_.back();
}

void Scene::Destroy(SceneObject& object) {
  object.RunDestroy();
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

void Scene::LoadScene() {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->keep_) objects_[i]->RunDestroy();
}

void Scene::Quit() {
  quitting_ = true;
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->destroyed_)
      for (std::size_t j = 0; j < objects_[i]->behaviours_.size(); ++j)
        objects_[i]->behaviours_[j]->OnApplicationQuit();
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->RunDestroy();
}

std::size_t Scene::ObjectCount() const {
  return std::count_if(objects_.begin(), objects_.end(),
                       [](const auto& o) { return !o->destroyed_; });
}

void Scene::StartPending() {
  std::vector<SceneObject*> batch;
  batch.swap(toStart_);
  // In creation order; an object that gained several behaviours is listed once per behaviour.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    SceneObject* o = batch[i];
    if (std::find(batch.begin(), batch.begin() + i, o) != batch.begin() + i) continue;
    if (std::any_of(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; }))
      o->RunStart();
  }
}

void Scene::Sweep() {
  sweptAt_ = g_destroyedObjects;
  std::erase_if(toStart_, [](SceneObject* o) { return o->destroyed_; });
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

}  // namespace engine
