// The pop-up fixture (see PopupGameFixture.h).
#include "Support/PopupGameFixture.h"

#include <fstream>

#include "Desktop/ShowAdsDesktop.h"
#include "GameEntry.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "TovaskAdMgr.h"
#include "audio/Clip.h"
#include "audio/OneShot.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"
#include "ui/List.h"
#include "ui/Root.h"

// Member initialisers have already started the session when this body runs, so the trace file
// begins after the start-up. The body then finds the ad bridge on the scene and steps one frame
// before the case begins.
PopupGameFixture::PopupGameFixture() {
  tracePath_ = (dir_.Path() / "trace.jsonl").string();
  std::string error;
  if (!engine::trace::Open(tracePath_, error)) ADD_FAILURE() << error;
  ads_ = scene_->FindBehaviour<TovaskAdMgr>();
  loop_.Step();
}

PopupGameFixture::~PopupGameFixture() {
  // Shut down here, as the member's own destructor would run only after the trace is closed.
  session_.Shutdown();
  std::string error;
  engine::trace::Close(error);
}

int& PopupGameFixture::CountEvent(const std::string& name) {
  // Each count has its own allocation, so the returned reference and the listener's pointer stay
  // valid when the vector grows.
  counters_.push_back(std::make_unique<int>(0));
  int* counter = counters_.back().get();
  ui::Root::Instance().AddEventListener(name, counter, "count", [counter] { ++*counter; });
  return *counter;
}

std::vector<nlohmann::json> PopupGameFixture::TraceEvents(const std::string& ev) {
  std::string error;
  engine::trace::Close(error);
  std::vector<nlohmann::json> out;
  std::ifstream in(tracePath_);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    // A line without "ev" reads as an empty string and is skipped instead of throwing.
    if (j.value("ev", "") == ev) out.push_back(j);
  }
  return out;
}

std::vector<std::string> PopupGameFixture::Tips() const {
  std::vector<std::string> out;
  const auto* tips = Mgr::TipsMgr::Instance().TipsComp();
  if (!tips || !tips->m_tipsList) return out;
  for (const auto& item : tips->m_tipsList->Children()) {
    Mgr::CommonComp::UI_CcTips2 tip(item);
    if (tip.m_title) out.push_back(tip.m_title->Text());
  }
  return out;
}
