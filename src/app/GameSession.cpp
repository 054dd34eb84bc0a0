// One run of the game (see GameSession.h).
#include "GameSession.h"

#include "GameEntry.h"

GameSession::GameSession(const SessionOptions& options)
    : loop_(std::make_unique<engine::Loop>(options.headless ? engine::ClockMode::Virtual
                                                            : engine::ClockMode::Wall)),
      resources_(std::make_unique<engine::Resources>(
          options.assets.empty() ? engine::Resources::DefaultRoot() : options.assets)),
      scene_(std::make_unique<engine::Scene>()) {
  engine::Resources::SetCurrent(resources_.get());
  entry_ = &scene_->CreateObject("GameEntry").AddBehaviour<GameEntry>();
}

GameSession::~GameSession() {
  Shutdown();
  scene_.reset();
  engine::Resources::SetCurrent(nullptr);
  resources_.reset();
  loop_.reset();
}

void GameSession::Start() {
  loop_->Step();
}

void GameSession::RunFor(double seconds) {
  if (loop_->Mode() == engine::ClockMode::Virtual) {
    if (seconds > 0) loop_->Advance(seconds);
    return;
  }
  engine::Loop::TimerId quit = 0;
  if (seconds >= 0)
    quit = loop_->AddTimer(engine::TimeKind::Real, seconds, [this] { loop_->RequestQuit(); });
  loop_->RunUntilQuit();
  loop_->CancelTimer(quit);
}

void GameSession::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->Quit();
}
