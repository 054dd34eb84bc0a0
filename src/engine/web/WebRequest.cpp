// HTTP GET through the browser's fetch (emscripten's fetch layer), polled once per frame like the
// desktop's libcurl transfer (see engine/WebRequest.h): the browser does the transfer on its own,
// the task looks each frame whether it ended. The rules are the desktop's: http and https only
// (the browser follows redirects itself), a body over kMaxBodyBytes and a transfer over
// kTimeoutSeconds fail. Cross-origin addresses need the server's permission (CORS); a refusal
// comes back as a failed response like any network error.
#include "engine/WebRequest.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

struct Transfer {
  bool done = false;
  bool tooLarge = false;
  unsigned short status = 0;
  std::string statusText;
  std::vector<unsigned char> body;
};

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
  return url.size() > scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

void Ended(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  t->done = true;
  t->status = fetch->status;
  t->statusText = fetch->statusText;
  if (fetch->data && fetch->numBytes > 0 && !t->tooLarge) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(fetch->data);
    t->body.assign(bytes, bytes + fetch->numBytes);
  }
}

void Progress(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (fetch->totalBytes > WebRequest::kMaxBodyBytes ||
      fetch->dataOffset + fetch->numBytes > WebRequest::kMaxBodyBytes)
    t->tooLarge = true;
}

// Closes the fetch however the task ends; closing one still under way aborts it, and the browser
// layer then reports the abort to Ended at once, while the transfer is still alive.
struct Closer {
  emscripten_fetch_t* fetch;
  ~Closer() {
    if (fetch) emscripten_fetch_close(fetch);
  }
};

}  // namespace

Task<WebResponse> WebRequest::Get(std::string url) {
  WebResponse response;
  if (!StartsWithScheme(url, "http://") && !StartsWithScheme(url, "https://")) {
    response.error = "only http and https addresses are fetched: " + url;
    co_return response;
  }
  Transfer transfer;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = kTimeoutSeconds * 1000;
  attr.userData = &transfer;
  attr.onsuccess = &Ended;
  attr.onerror = &Ended;
  attr.onprogress = &Progress;
  Closer closer{emscripten_fetch(&attr, url.c_str())};
  if (!closer.fetch) {
    response.error = "the browser could not start the request";
    co_return response;
  }
  while (!transfer.done && !transfer.tooLarge) co_await NextFrame{};

  response.status = transfer.status;
  if (transfer.tooLarge) {
    response.error = "the response is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  } else if (transfer.status == 0) {
    response.error =
        transfer.statusText.empty() ? "the request failed (network or CORS)" : transfer.statusText;
  } else if (transfer.status < 200 || transfer.status >= 300) {
    response.error = "HTTP status " + std::to_string(transfer.status);
  } else {
    response.ok = true;
    response.body = std::move(transfer.body);
  }
  co_return response;
}

}  // namespace engine
