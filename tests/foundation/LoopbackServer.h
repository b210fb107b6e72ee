#pragma once
// A loopback HTTP server for download tests: files by path (GET and HEAD),
// request counts per method and path, an optional delay per path, and a path
// that sends a little and then stalls until the server stops.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/Http.h"

class LoopbackServer {
 public:
  LoopbackServer() {
    m_Server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    m_Server.set_payload_max_length(1 << 20);
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    m_Stopping = true;
    m_Server.stop();
    m_Thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
  void Put(const std::string& path, std::string body, int delayMs = 0) {
    std::lock_guard lock(m_Mutex);
    m_Files[path] = File{std::move(body), delayMs};
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(m_Mutex);
    m_Files.erase(path);
  }
  // GET of `path` sends `sent` bytes of an announced `total`, then nothing.
  void Stall(const std::string& path, size_t sent, size_t total) {
    std::lock_guard lock(m_Mutex);
    m_Stalls[path] = {sent, total};
  }
  // Requests of `path` with `method` ("GET" or "HEAD") so far.
  int Count(const std::string& path, const std::string& method = "GET") const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Counts.find(method + " " + path);
    return it == m_Counts.end() ? 0 : it->second;
  }

 private:
  struct File {
    std::string body;
    int delayMs = 0;
  };
  void Answer(const httplib::Request& req, httplib::Response& res) {
    File file;
    std::pair<size_t, size_t> stall{0, 0};
    bool found = false, stalls = false;
    {
      std::lock_guard lock(m_Mutex);
      ++m_Counts[req.method + " " + req.path];
      if (auto it = m_Files.find(req.path); it != m_Files.end()) file = it->second, found = true;
      if (auto it = m_Stalls.find(req.path); it != m_Stalls.end()) stall = it->second, stalls = true;
    }
    if (stalls) {
      res.set_content_provider(stall.second, "application/octet-stream",
                               [this, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   std::string part(stall.first, 's');
                                   return sink.write(part.data(), part.size());
                                 }
                                 while (!m_Stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                 return false;
                               });
      return;
    }
    for (int waited = 0; waited < file.delayMs && !m_Stopping; waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!found) {
      res.status = 404;
      res.set_content("missing", "text/plain");
      return;
    }
    res.set_content(file.body, "application/octet-stream");
  }

  httplib::Server m_Server;
  std::thread m_Thread;
  int m_Port = 0;
  std::atomic<bool> m_Stopping{false};
  mutable std::mutex m_Mutex;
  std::map<std::string, File> m_Files;
  std::map<std::string, std::pair<size_t, size_t>> m_Stalls;
  std::map<std::string, int> m_Counts;
};

// Steps the world until `done` holds or about `seconds` of wall time passed
// (downloads finish on worker threads).
template <typename F>
bool StepUntil(engine::World& world, F&& done, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.Step(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
