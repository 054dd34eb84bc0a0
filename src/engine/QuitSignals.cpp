// Quit signals marked for the main loop (see QuitSignals.h). The handler does nothing but store
// to a sig_atomic_t, which is all a handler may safely do.
#include "engine/QuitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace engine::QuitSignals {
namespace {
volatile sig_atomic_t g_received = 0;

void Mark(int) {
  g_received = 1;
}
}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = &Mark;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool Received() {
  return g_received != 0;
}

}  // namespace engine::QuitSignals
