#pragma once
// A loopback HTTP server for download tests: files by path, 404 for the rest,
// paths that announce more bytes than they send (truncated answers), and
// request counts per path. Also a zip builder and a step-until helper.
#include <httplib.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

class LoopbackHttp {
public:
  LoopbackHttp() {
    m_Server.Get(R"(/.*)",
                 [this](const httplib::Request &req, httplib::Response &res) {
                   Answer(req, res);
                 });
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    while (!m_Server.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackHttp() {
    m_Server.stop();
    m_Thread.join();
  }
  std::string Url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
  }
  void Put(const std::string &path, std::string body) {
    std::lock_guard lock(m_Mutex);
    m_Files[path] = {std::move(body), 0};
  }
  // GET of `path` announces `announced` bytes, sends `body` and closes.
  void Truncate(const std::string &path, std::string body, size_t announced) {
    std::lock_guard lock(m_Mutex);
    m_Files[path] = {std::move(body), announced};
  }
  int Count(const std::string &path) const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Counts.find(path);
    return it == m_Counts.end() ? 0 : it->second;
  }
  int Total() const {
    std::lock_guard lock(m_Mutex);
    int n = 0;
    for (auto &[p, c] : m_Counts)
      n += c;
    return n;
  }

private:
  struct File {
    std::string body;
    size_t announced = 0; // non-zero: a truncated answer
  };
  void Answer(const httplib::Request &req, httplib::Response &res) {
    File f;
    bool found = false;
    {
      std::lock_guard lock(m_Mutex);
      ++m_Counts[req.path];
      if (auto it = m_Files.find(req.path); it != m_Files.end())
        f = it->second, found = true;
    }
    if (!found) {
      res.status = 404;
      res.set_content("missing", "text/plain");
      return;
    }
    if (!f.announced) {
      res.set_content(f.body, "application/octet-stream");
      return;
    }
    std::string body = f.body;
    res.set_content_provider(
        f.announced, "application/octet-stream",
        [body](size_t offset, size_t, httplib::DataSink &sink) {
          if (offset < body.size())
            return sink.write(body.data() + offset, body.size() - offset);
          return false; // closes the connection short of the announced length
        });
  }
  httplib::Server m_Server;
  std::thread m_Thread;
  int m_Port = 0;
  mutable std::mutex m_Mutex;
  std::map<std::string, File> m_Files;
  std::map<std::string, int> m_Counts;
};

struct ZipEntry {
  std::string name;
  std::string data;
  bool link = false;
};

// A zip archive of the entries, as bytes (built in `scratch`).
inline std::string MakeZip(const std::vector<ZipEntry> &entries,
                           const std::filesystem::path &scratch) {
  int err = 0;
  zip_t *z = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z)
    return "";
  for (const auto &e : entries) {
    zip_source_t *src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t i =
        zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
    if (i >= 0 && e.link)
      zip_file_set_external_attributes(
          z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
          static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  zip_close(z);
  std::ifstream f(scratch, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Steps the world until `done` holds or about `seconds` of wall time passed.
template <typename F>
bool StepUntil(engine::World &world, F &&done, double seconds = 10) {
  auto end =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    world.Step(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
