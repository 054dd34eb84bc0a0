// The list of registered subcommands (see Commands.h).
#include "Commands.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// A static inside the function is built on first use, so registrations from other files work
// whatever order their static objects are initialised in.
std::vector<std::pair<int, CommandSetup>>& Registered() {
  static std::vector<std::pair<int, CommandSetup>> list;
  return list;
}
}  // namespace

CommandRegistration::CommandRegistration(int order, CommandSetup setup) {
  Registered().emplace_back(order, setup);
}

void AddRegisteredCommands(CLI::App& app, CommandContext& context) {
  auto list = Registered();
  // Sorts a copy; commands of equal order keep their registration order.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, setup] : list) setup(app, context);
}
