// The end of a game session: the session's own objects torn down and every process-wide object
// put back to how a new process has it, in one written order (SessionReset.cpp), so that the
// next session in the same process runs exactly like the first. GameSession's destructor calls
// it; many seeded players run one session after another this way. Main thread only.
#pragma once

#include <memory>

#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "ui/Display.h"

// What a session owns; ResetProcessState empties it.
struct SessionObjects {
  std::unique_ptr<engine::Loop> loop;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<ui::Display> display;
  std::unique_ptr<engine::Scene> scene;
};

// Quits and destroys the scene (the root behaviour saves), then resets every process-wide object
// in the order written in SessionReset.cpp. Safe to call again: a second call finds nothing left.
void ResetProcessState(SessionObjects& session);
