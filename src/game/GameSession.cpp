// One run of the game (see GameSession.h).
#include "GameSession.h"

#include <stdexcept>

#include "Desktop/PopupEscape.h"
#include "Desktop/ShowAdsDesktop.h"
#include "GameEntry.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/UIMgr.h"
#include "TovaskAdMgr.h"
#include "audio/Clip.h"
#include "audio/Output.h"
#include "engine/PersistentData.h"
#include "ui/Root.h"

GameSession::DataFolder::DataFolder(const std::string& dir) : set(!dir.empty()) {
  if (set) engine::PersistentData::SetOverride(dir);
}
GameSession::DataFolder::~DataFolder() {
  if (set) engine::PersistentData::ClearOverride();
}

GameSession::AdServiceRegistration::AdServiceRegistration() {
  ShowAdsDesktop::Register();
}
GameSession::AdServiceRegistration::~AdServiceRegistration() {
  ShowAdsDesktop::Unregister();
}

GameSession::GameSession(const SessionOptions& options)
    : dataFolder_(options.dataDir),
      sharedAssets_(options.sharedAssets),
      engine_(options.seed),
      resources_(options.assets.empty() ? engine::Resources::DefaultRoot() : options.assets),
      loop_(options.headless || options.virtualClock ? engine::ClockMode::Virtual
                                                     : engine::ClockMode::Wall,
            options.virtualStep),
      audio_(options.output),
      mute_(options.mute) {
  engine::Resources::SetCurrent(&resources_);
  resources_.ShareWith(sharedAssets_.get());
  audio::RegisterClipLoader(resources_);
  for (const auto& [path, text] : options.providedTexts) resources_.ProvideText(path, text);
  ui::DisplayOptions display = options.display;
  display.headless = options.headless;
  // The art the packaging installs as the game's icon.
  display.iconFile = (resources_.Root() / "Icon/rollgame.svg").string();
  std::string error;
  display_ = ui::Display::Open(display, error);
  if (!display_) throw std::runtime_error(error);
  display_->SetKeyHandler([](const std::string& key) {
    if (key == "M")
      if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->ToggleMute();
    if (key == "Escape") CloseTopPopup();
    // Space and Enter press the board's roll button, as a click on it would.
    if (key == "Space" || key == "Return" || key == "Keypad Enter")
      if (auto* board = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::HomePageView>())
        board->PressRollButton();
  });
  display_->SetMinimisedHandler([](bool minimised) {
    if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->OnMinimised(minimised);
  });
  // The scene: the root behaviour and the ad bridge, each on its own object. The ad service on
  // the desktop is the stand-in, registered (adService_) before anything makes a bridge object.
  if (!options.withGame) return;
  entry_ = &scene_.CreateObject("GameEntry").AddBehaviour<GameEntry>();
  scene_.CreateObject(TovaskAdMgr::kObjectName).AddBehaviour<TovaskAdMgr>();
}

GameSession::~GameSession() {
  Shutdown();
  entry_ = nullptr;
}

void GameSession::Start() {
  engine::Loop& loop = loop_;
  loop.Step();
  // In the window the sound device opens a moment after the first frame rather than at the
  // first sound: opening it (and loading the mixer) takes tens of milliseconds, a hundred where
  // SDL tries every audio driver in vain, and neither the first frame nor the board's opening
  // should wait for that.
  if (loop.Mode() == engine::ClockMode::Wall)
    loop.AddTimer(engine::TimeKind::Real, kOpenSoundAfterSeconds, [] { audio::Output::Current(); });
  if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->LoadMuteSetting(mute_);
}

HotFix::UI::HomePageView& GameSession::PressLogin() {
  auto* login = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::LoginPageView>();
  if (!login || !login->m_UiComp || !login->m_UiComp->m_loginBtn)
    throw std::runtime_error("the login page with its button is not open");
  ui::Root::Instance().Tap(*login->m_UiComp->m_loginBtn);
  auto* board = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::HomePageView>();
  if (!board) throw std::runtime_error("the login press opened no board");
  return *board;
}

bool GameSession::SaveScreenshot(const std::string& path, std::string& error) {
  return display_->SaveScreenshot(path, error);
}

void GameSession::RunFor(double seconds) {
  engine::Loop& loop = loop_;
  if (loop.Mode() == engine::ClockMode::Virtual) {
    if (seconds > 0) loop.Advance(seconds);
    return;
  }
  engine::Loop::TimerId quit = 0;
  if (seconds >= 0)
    quit = loop.AddTimer(engine::TimeKind::Real, seconds, [&loop] { loop.RequestQuit(); });
  loop.RunUntilQuit();
  loop.CancelTimer(quit);
}

void GameSession::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_.Quit();
}
