// The behaviour that hosts the frame-stepped routines which must outlive the view that started
// them (reward flights, the confirm page's countdown, picture downloads). The root behaviour,
// GameEntry, is the one host; it sits at the top of the game because it starts everything else,
// so the code below it asks for the host here instead of naming it.
//
// Current() finds the host in the current scene: null with no scene, before the host began
// hosting (GameEntry does at the start of its start-up) and once its object is destroyed, so a
// routine is never handed to a host that is gone. Main thread only.
#pragma once

#include "engine/Scene.h"

class RoutineHost : public engine::Behaviour {
 public:
  static RoutineHost* Current() {
    engine::Scene* scene = engine::Scene::CurrentOrNull();
    RoutineHost* host = scene ? scene->FindBehaviour<RoutineHost>() : nullptr;
    return host && host->hosting_ ? host : nullptr;
  }

 protected:
  void BeginHosting() { hosting_ = true; }

 private:
  bool hosting_ = false;
};
