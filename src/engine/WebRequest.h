// HTTP GET for the game's downloads, stepped by the main loop: the transfer advances a little in
// the routines phase of each frame, so nothing blocks and no thread is made.
//
//   engine::WebResponse r = co_await engine::WebRequest::Get(url);
//
// Only http and https addresses are accepted (a download address may come from outside, so it
// must not reach local files or other protocols); redirects are followed within those two. A body
// larger than kMaxBodyBytes and a transfer longer than kTimeoutSeconds fail. Failures come back as
// a response with ok == false and an error text; the task itself never throws except when it is
// cancelled. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Task.h"

namespace engine {

struct WebResponse {
  bool ok = false;
  long status = 0;
  std::string error;
  std::vector<unsigned char> body;
};

namespace WebRequest {
inline constexpr long kTimeoutSeconds = 30;
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

Task<WebResponse> Get(std::string url);
}  // namespace WebRequest

}  // namespace engine
