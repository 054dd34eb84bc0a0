// The worker processes of a simulation (see Workers.h).
//
// A result travels as one record: a fixed header (config, end, index, seed, the measures, the
// length of the message) and then the message's bytes. A worker whose game cannot start sends
// end = kFailed with the reason and stops; one that dies sends nothing more, and the reader
// finds the pipe closed where the next record should be.
#include "simulate/Workers.h"

#include <fmt/core.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace sim {
namespace {

constexpr std::int32_t kFailed = -1;

struct RecordHeader {
  std::int32_t config;
  std::int32_t end;
  std::uint64_t index;
  std::uint64_t seed;
  std::int64_t values[kMeasureCount];
  std::uint32_t messageLength;
};

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Send(int fd, const PlayerResult& r, std::int32_t end, const std::string& message) {
  RecordHeader h{};
  h.config = r.config;
  h.end = end;
  h.index = r.index;
  h.seed = r.seed;
  std::memcpy(h.values, r.values.data(), sizeof h.values);
  h.messageLength = static_cast<std::uint32_t>(message.size());
  return WriteAll(fd, &h, sizeof h) && WriteAll(fd, message.data(), message.size());
}

[[noreturn]] void Work(const WorkPlan& plan, int worker, int fd) {
  // The worker's players parse the design data once between them.
  auto shared = std::make_shared<engine::SharedAssets>();
  for (std::size_t t = static_cast<std::size_t>(worker); t < plan.tasks.size();
       t += static_cast<std::size_t>(plan.jobs)) {
    const Task& task = plan.tasks[t];
    PlayerSetup setup;
    setup.assets = plan.assets;
    setup.texts = plan.configs[static_cast<std::size_t>(task.config)].texts;
    setup.rolls = plan.rolls;
    setup.seed = PlayerSeed(plan.seed, task.index);
    setup.sharedAssets = shared;
    std::string message;
    PlayerResult result;
    std::int32_t end = 0;
    try {
      result = RunPlayer(setup, message);
      end = static_cast<std::int32_t>(result.end);
    } catch (const std::exception& e) {
      result.seed = setup.seed;
      end = kFailed;
      message = e.what();
    }
    result.config = task.config;
    result.index = task.index;
    if (!Send(fd, result, end, message) || end == kFailed) ::_exit(end == kFailed ? 1 : 2);
  }
  ::close(fd);
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
};

void StopAll(std::vector<Worker>& workers, bool kill) {
  for (Worker& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    if (w.pid > 0 && kill) ::kill(w.pid, SIGTERM);
  }
  for (Worker& w : workers)
    if (w.pid > 0) {
      int status = 0;
      while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  workers.clear();
}

}  // namespace

bool RunWorkers(const WorkPlan& plan, const OnResult& onResult, std::string& error) {
  if (plan.jobs < 1) throw std::logic_error("RunWorkers: jobs must be at least 1");
  std::fflush(nullptr);
  std::vector<Worker> workers;
  for (int k = 0; k < plan.jobs; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) {
      error = fmt::format("cannot make a pipe for worker {}: {}", k + 1, std::strerror(errno));
      StopAll(workers, true);
      return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
      error = fmt::format("cannot start worker {}: {}", k + 1, std::strerror(errno));
      ::close(fds[0]);
      ::close(fds[1]);
      StopAll(workers, true);
      return false;
    }
    if (pid == 0) {
      ::close(fds[0]);
      for (Worker& w : workers) ::close(w.fd);
      Work(plan, k, fds[1]);
    }
    ::close(fds[1]);
    workers.push_back({pid, fds[0]});
  }
  for (std::size_t t = 0; t < plan.tasks.size(); ++t) {
    const Task& task = plan.tasks[t];
    const Worker& w = workers[t % workers.size()];
    RecordHeader h{};
    std::string message;
    bool ok = ReadAll(w.fd, &h, sizeof h);
    if (ok) {
      message.resize(h.messageLength);
      ok = ReadAll(w.fd, message.data(), message.size());
    }
    const std::string player = fmt::format("player {} (seed {}) of configuration {}", task.index,
                                           PlayerSeed(plan.seed, task.index), task.config + 1);
    if (!ok) {
      error = fmt::format("a worker died while playing {}", player);
      StopAll(workers, true);
      return false;
    }
    if (h.end == kFailed) {
      error = fmt::format("{} could not play: {}", player, message);
      StopAll(workers, true);
      return false;
    }
    PlayerResult r;
    r.config = h.config;
    r.index = h.index;
    r.seed = h.seed;
    r.end = static_cast<RunEnd>(h.end);
    std::memcpy(r.values.data(), h.values, sizeof h.values);
    onResult(r, message);
  }
  StopAll(workers, false);
  return true;
}

}  // namespace sim
