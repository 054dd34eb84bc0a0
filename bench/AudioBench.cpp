// Starting an effect through the audio manager with a full pool (66 idle effect channels) or with
// a pool as the game leaves it, the effect's clip already loaded. Each iteration plays the effect
// and stops it again, so the pool keeps its size and every play goes through the reuse rule.
// Headless output, shipped assets and tables.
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

  // With `channels` effects of two kinds played and ended.
  explicit AudioWorld(int channels = kFullPool) {
    output->SetRecording(false);
    mgr = &session.Scene().CreateObject("AudioMgr").AddBehaviour<Mgr::AudioMgr>();
    for (int i = 0; i < channels; ++i) mgr->PlayerEAXAudio(i % 2 ? kStep : kCoinArrive, true);
    loop.Advance(2);  // every sound has ended: idle channels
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

// A pool as a game session leaves it: 24 idle channels over five clips, the step's oldest, so a
// walk over every channel passes the others first.
void BM_PlayerEAXAudio_GameMix_24Channels(benchmark::State& state) {
  static constexpr int kGoAhead = 1, kCellBuild = 8, kRandomReward = 10;
  AudioWorld world(0);
  const struct {
    int id;
    int channels;
  } mix[] = {{kStep, 6}, {kCellBuild, 5}, {kGoAhead, 2}, {kRandomReward, 1}, {kCoinArrive, 10}};
  for (const auto& m : mix)
    for (int i = 0; i < m.channels; ++i) world.mgr->PlayerEAXAudio(m.id, true);
  world.loop.Advance(2);
  const std::size_t channels = world.mgr->Pool(Mgr::GroupID::EAX)->Pool().size();
  for (auto _ : state) {
    auto h = world.mgr->PlayerEAXAudio(kStep, true);
    benchmark::DoNotOptimize(h.get());
    world.mgr->DoAudioState(h, Mgr::AudioState::Stop);
  }
  if (world.mgr->Pool(Mgr::GroupID::EAX)->Pool().size() != channels)
    state.SkipWithError("the pool grew: a play did not reuse a channel");
}
BENCHMARK(BM_PlayerEAXAudio_GameMix_24Channels);

}  // namespace
