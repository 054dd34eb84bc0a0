// The save store's costs against the same files written the same durable way with bare system
// calls (temporary file, fdatasync, rename, fsync of the folder; goal: at most 1.2 times the bare
// cost): a changed record (the data file; its marker is unchanged and left alone) and a name saved
// for the first time (both files, in both folders). Then an unchanged record (read and compared,
// no write at all), and one exchange code enciphered (goal: under 20 us).
//
// The store and the baseline run interleaved, round after round (store/1, bare/1, store/2, ...),
// so that a disk that slows down or speeds up during the run weighs on both alike; compare the
// rounds pair by pair.
//
// A landing's save round: the saves that one frame of a landing makes (the player's record twice,
// the items once), written together at the frame's commit, against the same saves made one by
// one between frames (three files and three folder flushes).
//
// The game's own case: the data folder locked as `rollgame play` locks it, where a record written
// again refills and exchanges its spare file instead of making a new one (BM_SaveRecordLocked,
// against BM_SaveRecord in the same rounds). And a simulated player's save, kept in memory
// (encoding and comparing only).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"

namespace {
namespace fs = std::filesystem;

// A data folder on the same disk as the build, so that fsync does real work, with a session of
// its own (the store belongs to one) and nothing on its scene.
class BenchDir {
 public:
  BenchDir() {
    fs::create_directories(path_ + "/Extensions");
    fs::create_directories(path_ + "/DataType");
  }
  ~BenchDir() {
    session_.reset();
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  engine::Loop& Loop() { return session_->Loop(); }

 private:
  static std::string MakeFolder() {
    std::string pattern = (fs::current_path() / "save-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
  }
  static std::unique_ptr<GameSession> MakeSession(const std::string& dir) {
    SessionOptions options;
    options.dataDir = dir;
    options.withGame = false;
    return std::make_unique<GameSession>(options);
  }
  std::string path_ = MakeFolder();
  std::unique_ptr<GameSession> session_ = MakeSession(path_);
};

HotFix::Enum::PlayerData Sample() {
  return {true, 2350, 3, 41, 3, 1, 12, 1, false};
}

void SaveRecordThroughTheStore(benchmark::State& state) {
  BenchDir dir;
  HotFix::Enum::PlayerData p = Sample();
  for (auto _ : state) {
    ++p.Turns;
    if (!DataSaveMgr::Instance().Save("PlayerData", p)) state.SkipWithError("save failed");
  }
}

// The same under the data folder locked, as the game runs.
void SaveRecordLocked(benchmark::State& state) {
  BenchDir dir;
  if (!engine::PersistentData::LockDataFolder(dir.Path()).empty()) {
    state.SkipWithError("cannot lock the folder");
    return;
  }
  HotFix::Enum::PlayerData p = Sample();
  for (auto _ : state) {
    ++p.Turns;
    if (!DataSaveMgr::Instance().Save("PlayerData", p)) state.SkipWithError("save failed");
  }
  engine::PersistentData::UnlockDataFolder();
}

void WriteReplace(const std::string& folder, const std::string& file,
                  const std::vector<std::uint8_t>& bytes, benchmark::State& state) {
  const std::string path = folder + "/" + file, temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
    state.SkipWithError("write failed");
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(dfd);
  ::close(dfd);
}

// What the store writes for a changed record, with nothing but the system calls: the data file
// (its marker already holds the same bytes, so the store leaves it).
void SaveSameBytesWithSystemCalls(benchmark::State& state) {
  BenchDir dir;
  const std::string data = dir.Path() + "/DataType";
  HotFix::Enum::PlayerData p = Sample();
  for (auto _ : state) {
    ++p.Turns;
    WriteReplace(data, "PlayerData.dat", Save::EncodeRecord(p), state);
  }
}

// A name saved for the first time: both files, in both folders.
void SaveNewNameThroughTheStore(benchmark::State& state) {
  BenchDir dir;
  const HotFix::Enum::PlayerData p = Sample();
  int n = 0;
  for (auto _ : state)
    if (!DataSaveMgr::Instance().Save("PlayerData" + std::to_string(++n), p))
      state.SkipWithError("save failed");
}

void SaveNewNameWithSystemCalls(benchmark::State& state) {
  BenchDir dir;
  const std::vector<std::uint8_t> marker = Save::Nrbf::WriteStringStream("dat");
  const std::string data = dir.Path() + "/DataType", ext = dir.Path() + "/Extensions";
  const HotFix::Enum::PlayerData p = Sample();
  int n = 0;
  for (auto _ : state) {
    const std::string file = "PlayerData" + std::to_string(++n) + ".dat";
    WriteReplace(data, file, Save::EncodeRecord(p), state);
    WriteReplace(ext, file, marker, state);
  }
}

// The saves of a landing's frame: the player's record at the landing and again with the coins,
// and the items.
void SaveLanding(HotFix::Enum::PlayerData& p, HotFix::Enum::PlayerItemData& items) {
  DataSaveMgr& store = DataSaveMgr::Instance();
  ++p.CurStandCellIndex;
  store.Save("PlayerData", p);
  p.Coins += 5;
  store.Save("PlayerData", p);
  --items.ShaiziCount;
  store.Save("PlayerItemData", items);
}

void SaveRoundInOneFrame(benchmark::State& state) {
  BenchDir dir;
  HotFix::Enum::PlayerData p = Sample();
  HotFix::Enum::PlayerItemData items{1'000'000, 0, 1, 0, 2, 0};
  engine::Loop& loop = dir.Loop();
  for (auto _ : state) {
    loop.Post([&] { SaveLanding(p, items); });
    loop.Step();
  }
  if (DataSaveMgr::Instance().FailedSaves() != 0) state.SkipWithError("a save failed");
}

void SaveRoundBetweenFrames(benchmark::State& state) {
  BenchDir dir;
  HotFix::Enum::PlayerData p = Sample();
  HotFix::Enum::PlayerItemData items{1'000'000, 0, 1, 0, 2, 0};
  engine::Loop& loop = dir.Loop();
  for (auto _ : state) {
    SaveLanding(p, items);
    loop.Step();
  }
  if (DataSaveMgr::Instance().FailedSaves() != 0) state.SkipWithError("a save failed");
}

constexpr int kRounds = 5;
const bool kRegistered = [] {
  for (int round = 1; round <= kRounds; ++round) {
    benchmark::RegisterBenchmark(("BM_SaveRecord/round" + std::to_string(round)).c_str(),
                                 SaveRecordThroughTheStore)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SaveRecordLocked/round" + std::to_string(round)).c_str(),
                                 SaveRecordLocked)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_SaveSameBytesWithSystemCalls/round" + std::to_string(round)).c_str(),
        SaveSameBytesWithSystemCalls)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SaveNewName/round" + std::to_string(round)).c_str(),
                                 SaveNewNameThroughTheStore)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_SaveNewNameWithSystemCalls/round" + std::to_string(round)).c_str(),
        SaveNewNameWithSystemCalls)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SaveRoundInOneFrame/round" + std::to_string(round)).c_str(),
                                 SaveRoundInOneFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_SaveRoundBetweenFrames/round" + std::to_string(round)).c_str(), SaveRoundBetweenFrames)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// A record equal to what is stored: read and compared, nothing written or flushed.
void BM_SaveUnchangedRecord(benchmark::State& state) {
  BenchDir dir;
  const HotFix::Enum::PlayerData p = Sample();
  DataSaveMgr::Instance().Save("PlayerData", p);
  for (auto _ : state)
    if (!DataSaveMgr::Instance().Save("PlayerData", p)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveUnchangedRecord)->Unit(benchmark::kMicrosecond);

// A simulated player's save: the store kept in memory, the record changed at each save.
void BM_SaveRecordInMemory(benchmark::State& state) {
  BenchDir dir;
  DataSaveMgr& store = DataSaveMgr::Instance();
  store.KeepInMemory(true);
  HotFix::Enum::PlayerData p = Sample();
  for (auto _ : state) {
    ++p.Turns;
    if (!store.Save("PlayerData", p)) state.SkipWithError("save failed");
  }
  store.KeepInMemory(false);
}
BENCHMARK(BM_SaveRecordInMemory)->Unit(benchmark::kMicrosecond);

void BM_EncodeExchangeCode(benchmark::State& state) {
  const std::string text = "RollGame_0f8fad5b-d9cb-469f-a165-70867728950e_2350_1766457600";
  for (auto _ : state)
    benchmark::DoNotOptimize(DataSaveMgr::EncryptString(text, DataSaveMgr::ExchangeKey()));
}
BENCHMARK(BM_EncodeExchangeCode)->Unit(benchmark::kMicrosecond);

}  // namespace
