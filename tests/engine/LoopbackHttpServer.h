// A tiny HTTP server on 127.0.0.1 for tests of downloads: it answers each request with the
// response set for the path, on a thread of its own, until destroyed.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  void Set(const std::string& path, Reply reply);
  std::string Url(const std::string& path) const;
  int Requests() const { return requests_; }

 private:
  void Serve();
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::thread thread_;
};
