// Starting an effect through the audio manager with a full pool: 66 idle effect channels, the
// effect's clip already loaded. Each iteration plays the effect and stops it again, so the pool
// stays at 66 and every play walks the reuse rule. Headless output, shipped assets and tables.
#include <benchmark/benchmark.h>

#include "GameSession.h"
#include "Mgr/AudioMgr.h"
#include "audio/headless/HeadlessOutput.h"

namespace {

constexpr int kStep = 4;        // the token's step: a short effect
constexpr int kCoinArrive = 7;  // another short effect
constexpr int kFullPool = Mgr::AudioMgr::kEAXMaxPoolCount;

struct AudioWorld {
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  GameSession session{SessionOptions{
      .virtualStep = engine::VirtualStep::Frames, .output = output, .withGame = false}};
  engine::Loop& loop = session.Loop();
  Mgr::AudioMgr* mgr = nullptr;

  AudioWorld() {
    output->SetRecording(false);
    mgr = &session.Scene().CreateObject("AudioMgr").AddBehaviour<Mgr::AudioMgr>();
    for (int i = 0; i < kFullPool; ++i) mgr->PlayerEAXAudio(i % 2 ? kStep : kCoinArrive, true);
    loop.Advance(2);  // every sound has ended: 66 idle channels
  }
};

// The same effect again: the newest idle channel already holds its clip.
void BM_PlayerEAXAudio_SameClip_66Channels(benchmark::State& state) {
  AudioWorld world;
  for (auto _ : state) {
    auto h = world.mgr->PlayerEAXAudio(kStep, true);
    benchmark::DoNotOptimize(h.get());
    world.mgr->DoAudioState(h, Mgr::AudioState::Stop);
  }
  if (world.mgr->Pool(Mgr::GroupID::EAX)->Pool().size() != kFullPool)
    state.SkipWithError("the pool grew: a play did not reuse a channel");
}
BENCHMARK(BM_PlayerEAXAudio_SameClip_66Channels);

// Two effects in turn: from 66 channels on any idle channel is taken, so each play swaps the
// channel's clip (release, then the clip again from the resource cache).
void BM_PlayerEAXAudio_SwapClip_66Channels(benchmark::State& state) {
  AudioWorld world;
  int i = 0;
  for (auto _ : state) {
    auto h = world.mgr->PlayerEAXAudio(++i % 2 ? kStep : kCoinArrive, true);
    benchmark::DoNotOptimize(h.get());
    world.mgr->DoAudioState(h, Mgr::AudioState::Stop);
  }
  if (world.mgr->Pool(Mgr::GroupID::EAX)->Pool().size() != kFullPool)
    state.SkipWithError("the pool grew: a play did not reuse a channel");
}
BENCHMARK(BM_PlayerEAXAudio_SwapClip_66Channels);

}  // namespace
