// Downloads stepped by the main loop, against a loopback server.
#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackHttpServer.h"

using namespace engine;

namespace {
// Steps the wall-clock loop until the task is done (the server answers on its own thread).
WebResponse Fetch(Loop& loop, const std::string& url) {
  Task<WebResponse> task = WebRequest::Get(url);
  // The step limit turns a stuck transfer into a test failure instead of a hang: 20000 rounds of
  // at least 200 microseconds wait for 4 seconds or more.
  for (int i = 0; i < 20000 && !task.Done(); ++i) {
    loop.Step();
    usleep(200);
  }
  EXPECT_TRUE(task.Done()) << "download of " << url << " never ended";
  // A task that has not finished has no result to read, so the caller gets a default response.
  return task.Done() ? task.Result() : WebResponse{};
}
}  // namespace

TEST(WebRequest, DownloadsTheBodyAcrossFrames) {
  Loop loop(ClockMode::Wall);
  LoopbackHttpServer server;
  std::string png(70000, '\x42');
  server.Set("/pic.png", {200, png, "image/png"});
  WebResponse r = Fetch(loop, server.Url("/pic.png"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(std::string(r.body.begin(), r.body.end()), png);
  EXPECT_GT(loop.FrameCount(), 0u);
}

TEST(WebRequest, FailuresComeBackWithAReason) {
  Loop loop(ClockMode::Wall);
  LoopbackHttpServer server;
  // Each fragment drops its first letter where the case could vary: "rotocol" matches both
  // "Protocol" and "protocol".
  struct Case {
    std::string url, fragment;
  } cases[] = {
      {server.Url("/missing"), "404"},
      {"file:///etc/passwd", "rotocol"},
      {"http://127.0.0.1:1/nothing", "onnect"},
  };
  for (const Case& c : cases) {
    WebResponse r = Fetch(loop, c.url);
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.url << ": " << r.error;
    EXPECT_TRUE(r.body.empty());
  }
}

TEST(WebRequest, EndingTheLoopMidTransferCleansUp) {
  // A server that takes the connection and never answers keeps the transfer under way.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port stays 0 from the zeroed struct, so the kernel picks a free one, which getsockname
  // reads back below.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/never";
  bool cancelled = false;
  // The closure must outlive the coroutine, because the captured references live in the closure
  // and not in the coroutine's frame.
  auto download = [&]() -> Task<void> {
    try {
      co_await WebRequest::Get(url);
    } catch (const TaskCancelled&) {
      cancelled = true;
      throw;
    }
  };
  {
    // The inner scope destroys the task and then the loop, so the cancellation has to have reached
    // the coroutine by its closing brace.
    Loop loop(ClockMode::Wall);
    Task<void> t = download();
    for (int i = 0; i < 5; ++i) loop.Step();
    EXPECT_FALSE(t.Done());
  }
  EXPECT_TRUE(cancelled);
  close(silent);
}
