// HTTP GET on libcurl's multi interface, advanced once per frame (see WebRequest.h). libcurl is
// loaded by name at the first request, not linked: it brings some twenty-five libraries of its
// own (TLS, Kerberos, LDAP, SSH) that a game which never downloads a picture would load at every
// start. The table is loaded once per process and never unloaded.
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/RuntimeLibrary.h"

namespace engine {
namespace {

// The library's run-time name (Debian's libcurl4).
constexpr const char* kCurlLibrary = "libcurl.so.4";

struct Curl {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  bool ok = false;
};

// The functions, loaded and initialised at the first call; ok is false when the library (or its
// global set-up) is not to be had.
const Curl& Library() {
  static Curl curl;
  static std::once_flag once;
  std::call_once(once, [] {
    namespace lib = engine::RuntimeLibrary;
    std::string failure;
    void* library = lib::Open(kCurlLibrary, failure);
    lib::Bind(library, kCurlLibrary, "curl_global_init", curl.global_init, failure);
    lib::Bind(library, kCurlLibrary, "curl_easy_init", curl.easy_init, failure);
    lib::Bind(library, kCurlLibrary, "curl_easy_setopt", curl.easy_setopt, failure);
    lib::Bind(library, kCurlLibrary, "curl_easy_getinfo", curl.easy_getinfo, failure);
    lib::Bind(library, kCurlLibrary, "curl_easy_strerror", curl.easy_strerror, failure);
    lib::Bind(library, kCurlLibrary, "curl_easy_cleanup", curl.easy_cleanup, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_init", curl.multi_init, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_add_handle", curl.multi_add_handle, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_remove_handle", curl.multi_remove_handle, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_perform", curl.multi_perform, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_info_read", curl.multi_info_read, failure);
    lib::Bind(library, kCurlLibrary, "curl_multi_cleanup", curl.multi_cleanup, failure);
    curl.ok = failure.empty() && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return curl;
}

struct Transfer {
  std::vector<unsigned char> body;
  bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > WebRequest::kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { Library().easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { Library().multi_cleanup(m); }
};

// Removes the easy handle from the multi handle however the task ends (cancellation included).
struct Attachment {
  CURLM* multi;
  CURL* easy;
  ~Attachment() { Library().multi_remove_handle(multi, easy); }
};

}  // namespace

Task<WebResponse> WebRequest::Get(std::string url) {
  WebResponse response;
  const Curl& curl = Library();
  if (!curl.ok) {
    response.error = std::string("the HTTP client could not start (") + kCurlLibrary + ")";
    co_return response;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl.easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl.multi_init());
  if (!easy || !multi) {
    response.error = "the HTTP client could not make a request";
    co_return response;
  }
  Transfer transfer;
  char errorText[CURL_ERROR_SIZE] = {0};
  curl.easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl.easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy.get(), CURLOPT_MAXREDIRS, 5L);
  curl.easy_setopt(easy.get(), CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl.easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect);
  curl.easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, errorText);
  if (curl.multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
    response.error = "the HTTP client could not start the request";
    co_return response;
  }
  Attachment attached{multi.get(), easy.get()};

  int running = 1;
  while (running) {
    if (curl.multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running) co_await NextFrame{};
  }
  int left = 0;
  CURLcode result = CURLE_FAILED_INIT;
  while (CURLMsg* msg = curl.multi_info_read(multi.get(), &left))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;

  curl.easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
  if (transfer.tooLarge) {
    response.error = "the response is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl.easy_strerror(result);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.ok = true;
    response.body = std::move(transfer.body);
  }
  co_return response;
}

}  // namespace engine
