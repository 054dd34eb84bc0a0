// SDL2_mixer voices, channel growth and pitch by resampled copies (see SdlOutput.h).
#include "audio/sdl/SdlOutput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "audio/Clip.h"
#include "audio/Resample.h"
#include "audio/sdl/MixerLibrary.h"
#include "audio/sdl/StderrCapture.h"
#include "engine/Loop.h"
#include "engine/RegularFile.h"

namespace audio {
namespace {
// Plays each voice on the mixer channel of the same number. Play stores the settings and samples
// in the voice and leaves the rest to Start, which halts the channel, picks the chunk for the
// pitch and starts it; a pitch change while sounding goes through Start again from the current
// place. The mixer tells whether a voice sounds, the loop's clock where it is. The function table
// mix is shared by the whole file and set while opening, so an output must have been opened before
// chunks are made.
constexpr int kBytesPerFrame = SdlOutput::kChannels * 2;
constexpr int kMixBufferFrames = 1024;
constexpr float kMixMaxVolume = MIX_MAX_VOLUME;
// Pitches closer than this share one resampled copy.
constexpr double kPitchKeyScale = 1000.0;

// The mixer's functions; set by the first successful Open, before any chunk exists.
const MixerLibrary* mix = nullptr;

// Rounds to thousandths: 1.0004 gives 1000, the key of pitch 1, while 1.0006 gives 1001.
int PitchKey(float pitch) {
  return static_cast<int>(std::lround(pitch * kPitchKeyScale));
}
}  // namespace

struct SdlOutput::Samples final : SampleData {
  struct Pitched {
    std::vector<std::int16_t> frames;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* base = nullptr;
  std::map<int, Pitched> pitched;

  // The pitched chunks only point at their frames, so they are freed here, before the map and its
  // vectors go.
  ~Samples() override {
    for (auto& [key, p] : pitched) mix->FreeChunk(p.chunk);
    mix->FreeChunk(base);
  }
  // The chunk to play at pitch (the decoded one at pitch 1).
  Mix_Chunk* ChunkFor(float pitch) {
    int key = PitchKey(pitch);
    if (key == PitchKey(1.0f)) return base;
    auto it = pitched.find(key);
    if (it != pitched.end()) return it->second.chunk;
    std::span<const std::int16_t> in(reinterpret_cast<const std::int16_t*>(base->abuf),
                                     base->alen / sizeof(std::int16_t));
    Pitched p;
    // Resampled at the key's pitch, not the exact one, so the copy is the same whichever pitch
    // with that key came first.
    p.frames = ResamplePitch(in, kChannels, key / kPitchKeyScale);
    // The chunk points into p.frames without copying. Moving p into the map keeps the vector's
    // buffer, so the pointer stays good.
    p.chunk = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(p.frames.data()),
                                 static_cast<Uint32>(p.frames.size() * sizeof(std::int16_t)));
    // Falls back to the unpitched chunk and stores nothing, so the next start at this pitch tries
    // again.
    if (!p.chunk) return base;
    return pitched.emplace(key, std::move(p)).first->second.chunk;
  }
};

std::shared_ptr<SdlOutput> SdlOutput::Open(const char* driver, std::string& error) {
  StderrCapture chatter;
  std::shared_ptr<SdlOutput> output = OpenDevice(driver, error);
  chatter.TakeAndLog("sound library");
  return output;
}

std::shared_ptr<SdlOutput> SdlOutput::OpenDevice(const char* driver, std::string& error) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  int failed = SDL_InitSubSystem(SDL_INIT_AUDIO);
  // The hint is needed only during the init above; left set, it would force the driver on later
  // ones.
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (failed != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const char* chosen = SDL_GetCurrentAudioDriver();
  // These drivers are refused only when SDL chose them; a caller that names "dummy" gets it.
  if (!driver && chosen &&
      (std::strcmp(chosen, "dummy") == 0 || std::strcmp(chosen, "disk") == 0)) {
    error = std::string("SDL offers only its \"") + chosen + "\" audio driver";
    // Each failure from here on undoes the steps that had succeeded, in reverse order.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix = MixerLibrary::Get(error);
  if (mix == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->Init(MIX_INIT_OGG);
  // The final 0 allows no change of format, so chunks are 16-bit stereo at kRate, which the byte
  // counts and the resampling rely on.
  if (mix->OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kMixBufferFrames, nullptr, 0) != 0) {
    error = SDL_GetError();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<SdlOutput> output(new SdlOutput());
  // -1 asks for the channel count without changing it.
  output->allocated_ = mix->AllocateChannels(-1);
  return output;
}

SdlOutput::~SdlOutput() {
  for (VoiceId i = 0; i < voices_.size(); ++i)
    if (voices_[i].open) Halt(i, voices_[i]);
  // Drops the voices' hold on their samples while the mixer is still open.
  voices_.clear();
  mix->CloseAudio();
  mix->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SampleData> SdlOutput::Decode(const Clip& clip, std::string& error) {
  // Read here, not by the mixer, which would wait for ever on a FIFO in a sound's place; the
  // mixer decodes the whole clip before it returns, so the bytes need not outlive the call.
  engine::FileRead read = engine::ReadRegularFile(clip.File());
  if (!read.error.empty()) {
    error = read.error;
    return nullptr;
  }
  // The final 1 makes the mixer free the SDL_RWops, also when decoding fails.
  Mix_Chunk* chunk = mix->LoadWAV_RW(
      SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
  if (!chunk) {
    error = SDL_GetError();
    return nullptr;
  }
  auto samples = std::make_shared<Samples>();
  samples->base = chunk;
  return samples;
}

double SdlOutput::Now() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop ? loop->RealTime() : 0.0;
}

VoiceId SdlOutput::OpenVoice() {
  VoiceId id = 0;
  while (id < voices_.size() && voices_[id].open) ++id;
  if (id == voices_.size()) voices_.emplace_back();
  voices_[id] = Voice{};
  voices_[id].open = true;
  ++open_;
  // Voice ids are channel numbers, so id 8 needs nine channels. The count is not lowered when
  // voices close.
  if (static_cast<int>(id) >= allocated_)
    allocated_ = mix->AllocateChannels(static_cast<int>(id) + 1);
  return id;
}

void SdlOutput::CloseVoice(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  // Must come before the reset, which forgets offsetView and lets go of the samples the channel
  // may be playing.
  Halt(voice, *v);
  *v = Voice{};
  --open_;
}

int SdlOutput::MixerChannels() const {
  return mix->AllocateChannels(-1);
}

SdlOutput::Voice* SdlOutput::Find(VoiceId voice) {
  return voice < voices_.size() && voices_[voice].open ? &voices_[voice] : nullptr;
}
const SdlOutput::Voice* SdlOutput::Find(VoiceId voice) const {
  return voice < voices_.size() && voices_[voice].open ? &voices_[voice] : nullptr;
}

void SdlOutput::Halt(VoiceId voice, Voice& v) {
  // The channel lets go of the chunk before the view is freed.
  mix->HaltChannel(static_cast<int>(voice));
  if (v.offsetView) mix->FreeChunk(v.offsetView);
  v.offsetView = nullptr;
  v.playing = nullptr;
  v.pausedAt = -1;
}

void SdlOutput::Start(VoiceId voice, Voice& v, double fromSeconds) {
  Halt(voice, v);
  if (!v.samples) return;
  Mix_Chunk* chunk = v.samples->ChunkFor(v.pitch);
  Mix_Chunk* toPlay = chunk;
  // Clip seconds become bytes of the resampled copy: 1 s at pitch 2 is 0.5 s of it, 22050 frames,
  // 88200 bytes. Cutting to whole frames before multiplying keeps the left and right samples in
  // step.
  auto skip = static_cast<Uint32>(fromSeconds * kRate / v.pitch) * kBytesPerFrame;
  // A loop always gets the whole chunk, since a view would repeat only the tail.
  if (!v.loop && skip > 0) {
    // The place lies at or past the end, so the voice stays halted.
    if (skip >= chunk->alen) return;
    v.offsetView = mix->QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
    if (v.offsetView) toPlay = v.offsetView;
  }
  mix->Volume(static_cast<int>(voice), static_cast<int>(std::lround(v.volume * kMixMaxVolume)));
  // Loop count -1 repeats for ever and 0 plays once; the last -1 sets no time limit.
  if (mix->PlayChannelTimed(static_cast<int>(voice), toPlay, v.loop ? -1 : 0, -1) < 0) return;
  v.playing = toPlay;
  v.startPosition = v.loop ? 0 : fromSeconds;
  v.startTime = Now();
}

void SdlOutput::Play(VoiceId voice, const Clip&, const std::shared_ptr<SampleData>& samples,
                     float volume, float pitch, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  // The cast is unchecked: samples must come from this class's Decode. With null, Start halts the
  // voice and leaves it silent.
  v->samples = std::static_pointer_cast<Samples>(samples);
  v->volume = volume;
  v->pitch = pitch;
  v->loop = loop;
  Start(voice, *v, 0);
}

double SdlOutput::PositionSeconds(const Voice& v) const {
  double until = v.pausedAt >= 0 ? v.pausedAt : Now();
  return v.startPosition + (until - v.startTime) * v.pitch;
}

void SdlOutput::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !IsPlaying(voice)) return;
  mix->Pause(static_cast<int>(voice));
  v->pausedAt = Now();
}

void SdlOutput::Resume(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || v->pausedAt < 0) return;
  // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 15, it
  // counts from 13 and is still 2 s in at pitch 1.
  v->startTime += Now() - v->pausedAt;
  v->pausedAt = -1;
  mix->Resume(static_cast<int>(voice));
}

void SdlOutput::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    Halt(voice, *v);
    v->samples.reset();
  }
}

bool SdlOutput::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !v->playing) return false;
  int ch = static_cast<int>(voice);
  // The mixer counts a paused channel as playing, hence the second test.
  return mix->Playing(ch) != 0 && mix->Paused(ch) == 0;
}

bool SdlOutput::IsPaused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing && v->pausedAt >= 0;
}

void SdlOutput::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->volume = volume;
  mix->Volume(static_cast<int>(voice), static_cast<int>(std::lround(volume * kMixMaxVolume)));
}

void SdlOutput::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  if (!v || PitchKey(pitch) == PitchKey(v->pitch)) {
    // The same copy serves both pitches, so the sound goes on without a restart.
    if (v) v->pitch = pitch;
    return;
  }
  bool sounding = IsPlaying(voice);
  // Read before the pitch changes, because the position is the time passed times the old pitch.
  double at = sounding ? PositionSeconds(*v) : 0;
  v->pitch = pitch;
  if (sounding) Start(voice, *v, at);
}

void SdlOutput::SetLoop(VoiceId voice, bool loop) {
  // Takes effect at the next start: the mixer fixes the loop count when a chunk starts.
  if (Voice* v = Find(voice)) v->loop = loop;
}

std::size_t SdlOutput::PlayingFrames(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing ? v->playing->alen / kBytesPerFrame : 0;
}

}  // namespace audio
