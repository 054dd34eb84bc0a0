// The players of a run shared out over worker processes: J processes forked from this one, each
// taking the next task of the run (a player of a configuration) from a counter they share as soon
// as it has sent the result of its last one, so that a worker slowed by the machine, or given
// long players, holds up no other and all J end together. Each worker's results stream back
// through a pipe; here they are put back in the tasks' order, so what the caller sees, player by
// player, is the same for any J. A worker holds one player's game at a time, the caller only
// what it keeps of the results and those that came before the ones still being played. POSIX
// only (fork, pipes, poll, shared memory); call it with no other thread running.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simulate/PlayerRun.h"
#include "simulate/TableEdits.h"

namespace sim {

struct Task {
  std::int32_t config = 0;
  std::uint64_t index = 0;
};

struct WorkPlan {
  std::filesystem::path assets;
  std::vector<Configuration> configs;
  int rolls = 1;
  std::uint64_t seed = 0;
  std::vector<Task> tasks;  // in the order the results are wanted
  int jobs = 1;
};

// Called for each task's result in the tasks' order; `message` says why a Stuck run stopped.
using OnResult = std::function<void(const PlayerResult& result, const std::string& message)>;

// Plays every task. False with `error` when a worker could not be made, died, or a game could
// not start (the message names the player, its seed and its configuration); the other workers
// are stopped then.
bool RunWorkers(const WorkPlan& plan, const OnResult& onResult, std::string& error);

}  // namespace sim
