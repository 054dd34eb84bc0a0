// HTTP GET on libcurl's multi interface, advanced once per frame (see WebRequest.h).
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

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
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Removes the easy handle from the multi handle however the task ends (cancellation included).
struct Attachment {
  CURLM* multi;
  CURL* easy;
  ~Attachment() { curl_multi_remove_handle(multi, easy); }
};

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

Task<WebResponse> WebRequest::Get(std::string url) {
  WebResponse response;
  if (!GlobalInit()) {
    response.error = "the HTTP client could not start";
    co_return response;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    response.error = "the HTTP client could not make a request";
    co_return response;
  }
  Transfer transfer;
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, errorText);
  if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
    response.error = "the HTTP client could not start the request";
    co_return response;
  }
  Attachment attached{multi.get(), easy.get()};

  int running = 1;
  while (running) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running) co_await NextFrame{};
  }
  int left = 0;
  CURLcode result = CURLE_FAILED_INIT;
  while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;

  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
  if (transfer.tooLarge) {
    response.error = "the response is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(result);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.ok = true;
    response.body = std::move(transfer.body);
  }
  co_return response;
}

}  // namespace engine
