// One run of the game: the loop, the resource root, the scene with the root behaviour, and the
// shutdown sequence at the end. `rollgame play` and the whole-game tests drive it the same way.
//
//   GameSession session(options);       // loop, resources, scene; nothing started yet
//   session.Start();                    // first frame: the root behaviour's start-up
//   session.RunFor(seconds);            // virtual clock: jumps; window: real time
//   session.Shutdown();                 // application quit, root behaviour destroyed: saves
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

class GameEntry;

struct SessionOptions {
  bool headless = true;
  std::filesystem::path assets;  // empty: the built-in resource root
};

class GameSession {
 public:
  explicit GameSession(const SessionOptions& options);
  ~GameSession();

  // Runs the first frame, in which the root behaviour starts the game. Throws what start-up threw.
  void Start();
  // Headless: advances the virtual clock by so many seconds. With a window: runs frames until
  // that much real time passed or the window closed (seconds < 0: until the window closes).
  void RunFor(double seconds);
  // The application quits: every behaviour is told, then destroyed (the root behaviour saves).
  void Shutdown();

  engine::Loop& Loop() { return *loop_; }
  engine::Scene& Scene() { return *scene_; }
  GameEntry* Entry() const { return entry_; }

 private:
  std::unique_ptr<engine::Loop> loop_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::Scene> scene_;
  GameEntry* entry_ = nullptr;
  bool shutDown_ = false;
};
