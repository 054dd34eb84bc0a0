// One run of the game (see GameSession.h).
#include "GameSession.h"

#include <stdexcept>

#include "GameEntry.h"
#include "HotFix/UI/PopupEscape.h"
#include "Mgr/AudioMgr.h"
#include "ShowAdsDesktop.h"
#include "TovaskAdMgr.h"
#include "audio/Clip.h"
#include "audio/OneShot.h"
#include "audio/Output.h"
#include "ui/Root.h"

GameSession::GameSession(const SessionOptions& options)
    : loop_(std::make_unique<engine::Loop>(options.headless ? engine::ClockMode::Virtual
                                                            : engine::ClockMode::Wall)),
      resources_(std::make_unique<engine::Resources>(
          options.assets.empty() ? engine::Resources::DefaultRoot() : options.assets)),
      mute_(options.mute) {
  engine::Resources::SetCurrent(resources_.get());
  audio::RegisterClipLoader(*resources_);
  ui::DisplayOptions display = options.display;
  display.headless = options.headless;
  std::string error;
  display_ = ui::Display::Open(display, error);
  if (!display_) throw std::runtime_error(error);
  display_->SetKeyHandler([](const std::string& key) {
    if (key == "M")
      if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->ToggleMute();
    if (key == "Escape") HotFix::UI::CloseTopPopup();
  });
  display_->SetMinimisedHandler([](bool minimised) {
    if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->OnMinimised(minimised);
  });
  // The scene: the root behaviour and the ad bridge, each on its own object. The ad service on
  // the desktop is the stand-in, so it is registered before anything makes a bridge object.
  ShowAdsDesktop::Register();
  scene_ = std::make_unique<engine::Scene>();
  entry_ = &scene_->CreateObject("GameEntry").AddBehaviour<GameEntry>();
  scene_->CreateObject(TovaskAdMgr::kObjectName).AddBehaviour<TovaskAdMgr>();
}

GameSession::~GameSession() {
  Shutdown();
  scene_.reset();
  ShowAdsDesktop::Unregister();
  // Close the sound device before the window, and let a next session choose its own output.
  audio::StopOneShots();
  audio::Output::Use(nullptr);
  display_.reset();
  engine::Resources::SetCurrent(nullptr);
  resources_.reset();
  loop_.reset();
}

void GameSession::Start() {
  loop_->Step();
  if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->LoadMuteSetting(mute_);
}

bool GameSession::SaveScreenshot(const std::string& path, std::string& error) {
  return display_->SaveScreenshot(path, error);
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
