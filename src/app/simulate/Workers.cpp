// The worker processes of a simulation (see Workers.h).
//
// The workers share one page: the number of the next task nobody has taken, and for each worker
// the task it took last. A result travels as one record: a fixed header (the task's number,
// config, end, index, seed, the measures, the length of the message) and then the message's
// bytes. A worker whose game cannot start sends end = kFailed with the reason and stops; one that
// dies sends nothing more, and the reader finds its pipe closed before the result of the task it
// took last. Either way the results of the tasks before that one are still handed on, in order,
// and the run stops with the failure where the reader reaches it, as if the tasks had been
// played one after another.
#include "simulate/Workers.h"

#include <fmt/core.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>
#include <thread>

namespace sim {
namespace {

constexpr std::int32_t kFailed = -1;
constexpr std::uint64_t kNoTask = std::numeric_limits<std::uint64_t>::max();
// How long the results gather in the workers' pipes between two looks (well below the progress
// bar's redraw, far too short for a worker to fill its pipe: a result is some 200 bytes).
constexpr auto kGather = std::chrono::milliseconds(20);

static_assert(std::atomic<std::uint64_t>::is_always_lock_free,
              "the workers share counters across processes");

// The page the workers share: next, then one slot per worker.
class SharedCounters {
 public:
  explicit SharedCounters(int jobs) : size_((static_cast<std::size_t>(jobs) + 1) * kSlot) {
    void* page = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    slots_ = static_cast<std::atomic<std::uint64_t>*>(page);
    new (&slots_[0]) std::atomic<std::uint64_t>(0);
    for (int k = 1; k <= jobs; ++k) new (&slots_[k]) std::atomic<std::uint64_t>(kNoTask);
  }
  ~SharedCounters() {
    if (slots_) ::munmap(slots_, size_);
  }
  SharedCounters(const SharedCounters&) = delete;
  SharedCounters& operator=(const SharedCounters&) = delete;

  bool Made() const { return slots_ != nullptr; }
  std::atomic<std::uint64_t>& Next() { return slots_[0]; }
  std::atomic<std::uint64_t>& Taken(int worker) { return slots_[worker + 1]; }

 private:
  static constexpr std::size_t kSlot = sizeof(std::atomic<std::uint64_t>);
  std::size_t size_;
  std::atomic<std::uint64_t>* slots_ = nullptr;
};

struct RecordHeader {
  std::uint64_t task;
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

bool Send(int fd, std::uint64_t task, const PlayerResult& r, std::int32_t end,
          const std::string& message) {
  RecordHeader h{};
  h.task = task;
  h.config = r.config;
  h.end = end;
  h.index = r.index;
  h.seed = r.seed;
  std::memcpy(h.values, r.values.data(), sizeof h.values);
  h.messageLength = static_cast<std::uint32_t>(message.size());
  return WriteAll(fd, &h, sizeof h) && WriteAll(fd, message.data(), message.size());
}

[[noreturn]] void Work(const WorkPlan& plan, SharedCounters& counters, int worker, int fd) {
  // The worker's players parse the design data once between them.
  auto shared = std::make_shared<engine::SharedAssets>();
  for (;;) {
    const std::uint64_t t = counters.Next().fetch_add(1);
    if (t >= plan.tasks.size()) break;
    counters.Taken(worker).store(t);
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
    if (!Send(fd, t, result, end, message) || end == kFailed) ::_exit(end == kFailed ? 1 : 2);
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

// A result that came before the results of the tasks ahead of it.
struct Arrived {
  RecordHeader header;
  std::string message;
};

// Reads one record from a worker's pipe; false when the pipe ends first.
bool ReadRecord(int fd, Arrived& out) {
  if (!ReadAll(fd, &out.header, sizeof out.header)) return false;
  out.message.resize(out.header.messageLength);
  return ReadAll(fd, out.message.data(), out.message.size());
}

}  // namespace

bool RunWorkers(const WorkPlan& plan, const OnResult& onResult, std::string& error) {
  if (plan.jobs < 1) throw std::logic_error("RunWorkers: jobs must be at least 1");
  SharedCounters counters(plan.jobs);
  if (!counters.Made()) {
    error = fmt::format("cannot share the players out over the workers: {}", std::strerror(errno));
    return false;
  }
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
      Work(plan, counters, k, fds[1]);
    }
    ::close(fds[1]);
    workers.push_back({pid, fds[0]});
  }
  auto playerOf = [&](std::uint64_t t) {
    const Task& task = plan.tasks[t];
    return fmt::format("player {} (seed {}) of configuration {}", task.index,
                       PlayerSeed(plan.seed, task.index), task.config + 1);
  };
  auto fail = [&](std::string message) {
    error = std::move(message);
    StopAll(workers, true);
    return false;
  };
  const std::uint64_t total = plan.tasks.size();
  std::map<std::uint64_t, Arrived> ahead;
  std::uint64_t next = 0;        // the task whose result is handed on next
  std::uint64_t died = kNoTask;  // the first task whose worker died playing it
  std::vector<pollfd> watched;
  int wait = -1;  // poll's timeout: -1 until a result comes, then 0 until none is left
  while (next < total) {
    for (auto it = ahead.find(next); it != ahead.end(); it = ahead.find(next)) {
      const RecordHeader& h = it->second.header;
      if (h.end == kFailed)
        return fail(fmt::format("{} could not play: {}", playerOf(next), it->second.message));
      PlayerResult r;
      r.config = h.config;
      r.index = h.index;
      r.seed = h.seed;
      r.end = static_cast<RunEnd>(h.end);
      std::memcpy(r.values.data(), h.values, sizeof h.values);
      onResult(r, it->second.message);
      ahead.erase(it);
      ++next;
    }
    if (next >= total) break;
    if (next >= died) return fail(fmt::format("a worker died while playing {}", playerOf(died)));
    watched.clear();
    for (const Worker& w : workers)
      if (w.fd >= 0) watched.push_back({w.fd, POLLIN, 0});
    if (watched.empty()) return fail(fmt::format("a worker died while playing {}", playerOf(next)));
    const int ready = ::poll(watched.data(), watched.size(), wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return fail(fmt::format("cannot wait for the workers: {}", std::strerror(errno)));
    }
    if (ready == 0) {
      // Every result so far is in: let the next ones gather in the pipes before looking again.
      // With every core playing, each wake-up of this process takes a core from a worker;
      // woken once per result, it would take one a few hundred times a second.
      std::this_thread::sleep_for(kGather);
      wait = -1;
      continue;
    }
    wait = 0;
    for (const pollfd& p : watched) {
      if (p.revents == 0) continue;
      const std::size_t k =
          static_cast<std::size_t>(std::find_if(workers.begin(), workers.end(),
                                                [&](const Worker& w) { return w.fd == p.fd; }) -
                                   workers.begin());
      Arrived record;
      if (ReadRecord(p.fd, record) && record.header.task < total) {
        // A failure ends the run where the reader reaches it: nobody need take more tasks.
        if (record.header.end == kFailed) counters.Next().store(total);
        ahead.emplace(record.header.task, std::move(record));
        continue;
      }
      ::close(workers[k].fd);
      workers[k].fd = -1;
      const std::uint64_t taken = counters.Taken(static_cast<int>(k)).load();
      if (taken != kNoTask && taken >= next && !ahead.count(taken)) {
        counters.Next().store(total);
        died = std::min(died, taken);
      }
    }
  }
  StopAll(workers, false);
  return true;
}

}  // namespace sim
