// The loopback HTTP server of the download tests (see LoopbackHttpServer.h).
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// Answers HTTP requests on the loopback interface from a table of canned replies. The constructor
// binds, reads back the port and starts the thread of the accept loop; Set fills the table from
// the test's thread and the loop reads it under the same mutex. Connections are served one at a
// time, with one reply each. The destructor joins the thread before it closes the listening
// socket, so the loop never polls a closed descriptor.
LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below for Url.
  addr.sin_port = 0;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 8) != 0)
    throw std::runtime_error("loopback server: cannot listen");
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

void LoopbackHttpServer::Set(const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> guard(mutex_);
  replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms timeout makes an idle loop look at stop_ again, so the destructor's join can
    // return.
    if (poll(&p, 1, 20) <= 0) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, std::size_t(n));
    }
    ++requests_;
    std::string path = "/";
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so substr(4, 2) gives "/a".
    if (auto sp = request.find(' '); sp != std::string::npos)
      path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    Reply reply{404, "not found", "text/plain"};
    {
      // The reply is copied under the lock, so a slow send below does not hold up Set.
      std::lock_guard<std::mutex> guard(mutex_);
      if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                      " X\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
      // MSG_NOSIGNAL turns a client that hung up into an error here instead of a SIGPIPE that
      // would end the tests.
      ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += std::size_t(n);
    }
    close(fd);
  }
}
