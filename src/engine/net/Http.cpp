/*
 * Runs each HTTP request on its own thread with a blocking libcurl transfer. Send fills a shared
 * State and hands it to the Registry, whose worker calls Perform; the curl callbacks there collect
 * headers and body and stop the transfer on abort or excess size. Perform then settles the result,
 * and Run posts the completion to the main thread. The handle, the worker and the posted task
 * share ownership of the State, so dropping the handle does not cancel the request. The response
 * must not be read until delivered is set.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <list>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

struct HttpHandle::State {
  HttpRequest request;
  Http::Completion onComplete;
  // Polled by the curl callbacks, so a transfer stops at its next callback rather than at once.
  std::atomic<bool> abort{false};
  // Set on the main thread; until then HttpHandle::response hides the response the worker may be
  // writing.
  std::atomic<bool> delivered{false};
  // Set once the worker has finished writing the response, which is before delivery.
  std::atomic<bool> workerDone{false};
  std::atomic<uint64_t> received{0};
  // Stays -1 until libcurl reports a positive length.
  std::atomic<int64_t> expected{-1};
  HttpResponse response;  // written by the worker, read after delivery
};

namespace {

// The size check comes first because this form of std::equal reads b for as many characters as a
// has.
bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Strips both ends, so " 42\r\n" becomes "42"; text of blanks alone becomes empty. The lambda
// takes unsigned char because isspace is undefined for negative values.
std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Per-transfer data for the callbacks, living on Perform's stack. The flags record why a callback
// stopped the transfer, which curl's own code does not tell.
struct Transfer {
  HttpHandle::State* state;
  FILE* file = nullptr;
  bool tooLarge = false;
  bool fileError = false;
};

// Returning fewer than n bytes makes libcurl end the transfer. The limit is checked before
// storing: with maxBytes 100 and 90 received, a chunk of 20 is refused whole and the count stays
// 90, while a chunk of 10 is accepted.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  auto& st = *t->state;
  if (st.abort.load()) return 0;
  uint64_t total = st.received.load() + n;
  if (total > st.request.maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->fileError = true;
      return 0;
    }
  } else {
    st.response.body.append(data, n);
  }
  st.received.store(total);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  auto& headers = t->state->response.headers;
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();  // a new answer (after a redirect or a 100 Continue)
    return n;
  }
  auto colon = line.find(':');
  // Splits at the first colon only, so a URL in a Location value stays whole. The blank line that
  // ends the headers has no colon and is skipped; repeated names stay separate entries.
  if (colon != std::string::npos) headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return n;
}

// A nonzero return aborts the transfer. libcurl also calls this while no data moves, so an abort
// takes effect on a stalled connection, and an announced length over the limit stops the transfer
// early.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  auto& st = *t->state;
  if (st.abort.load()) return 1;
  if (dlTotal > 0) {
    st.expected.store(dlTotal);
    if (static_cast<uint64_t>(dlTotal) > st.request.maxBytes) {
      t->tooLarge = true;
      return 1;
    }
  }
  return 0;
}

// Staying in the target's folder lets the later rename work within one file system. The random
// part keeps two downloads to one target apart: for "a.zip" and the value 255 the name is
// ".a.zip.part-00000000000000ff".
std::string TempPathFor(const std::filesystem::path& target) {
  static std::mutex m;
  static std::mt19937_64 rng{std::random_device{}()};
  uint64_t r;
  {
    // Workers share the generator, which is not thread-safe by itself.
    std::lock_guard lock(m);
    r = rng();
  }
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".part-%016llx", static_cast<unsigned long long>(r));
  return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

void Perform(HttpHandle::State& st) {
  HttpResponse& res = st.response;
  const HttpRequest& req = st.request;
  Transfer t{&st};

  std::string tempPath;
  // A HEAD answer has no body, so it opens no file even when a path is given.
  if (!req.downloadPath.empty() && req.method != HttpMethod::Head) {
    std::filesystem::path target(req.downloadPath);
    tempPath = TempPathFor(target);
    t.file = std::fopen(tempPath.c_str(), "wb");
    if (!t.file) {
      res.result = HttpResult::FileError;
      res.error = "cannot write " + tempPath;
      return;
    }
  }

  CURL* c = curl_easy_init();
  if (!c) {
    if (t.file) std::fclose(t.file), std::remove(tempPath.c_str());
    res.result = HttpResult::ConnectionError;
    res.error = "curl_easy_init failed";
    return;
  }
  // Must outlive the transfer. It starts empty so that a first character shows libcurl wrote a
  // message.
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  // curl_slist_append copies the text, so the temporary string may go; the list itself must live
  // until the transfer ends.
  for (auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
  if (!req.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + req.contentType).c_str());

  curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
  // Keeps libcurl from using signals for timeouts, which does not work with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Web URLs only, for the first request and every redirect: no local files
  // or other schemes through a URL that came from outside.
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  // Before 7.85.0 (0x075500, where 0x55 is 85) the schemes are given as a bit mask, passed as
  // long.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  // A sixth redirect fails the transfer, which ends below as ConnectionError.
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // Seconds become whole milliseconds, 2.5 giving 2500. Zero or less leaves the option unset, so
  // no overall limit applies.
  if (req.timeoutSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000));
  if (req.connectTimeoutSeconds > 0)
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.connectTimeoutSeconds * 1000));
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  switch (req.method) {
    case HttpMethod::Get: break;
    case HttpMethod::Head: curl_easy_setopt(c, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Post:
      curl_easy_setopt(c, CURLOPT_POST, 1L);
      // libcurl keeps this pointer without copying, so the body must stay unchanged until the
      // transfer ends. The explicit size lets it contain zero bytes.
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, req.body.data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
      break;
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Progress calls are off by default; without this OnProgress would not run.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  // Blocks until the transfer ends and runs the callbacks on this same thread, so Transfer needs
  // no lock.
  CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t announced = -1;
  curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  res.status = status;
  res.contentLength = announced;
  res.bytes = st.received.load();
  std::string curlText = errbuf[0] ? errbuf : curl_easy_strerror(code);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);

  // Our own reasons are tested before curl's code, because a stop from a callback shows up there
  // only as a general write or callback error. An abort set after the last byte but before this
  // test still counts as Aborted.
  if (st.abort.load()) {
    res.result = HttpResult::Aborted;
    res.error = "aborted";
  } else if (t.tooLarge) {
    res.result = HttpResult::TooLarge;
    res.error = "answer larger than " + std::to_string(req.maxBytes) + " bytes";
  } else if (t.fileError) {
    res.result = HttpResult::FileError;
    res.error = "cannot write " + tempPath;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    res.result = HttpResult::Timeout;
    res.error = curlText;
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    res.result = HttpResult::ConnectionError;
    res.error = "refused: only http and https URLs are fetched (" + curlText + ")";
  } else if (code == CURLE_PARTIAL_FILE) {
    res.result = HttpResult::Truncated;
    res.error = curlText;
  } else if (code != CURLE_OK) {
    res.result = HttpResult::ConnectionError;
    res.error = curlText;
  } else if (status < 200 || status >= 300) {
    // The transfer itself worked, so without a download file the server's error page is still in
    // body.
    res.result = HttpResult::HttpError;
    res.error = "HTTP " + std::to_string(status);
  } else if (req.method != HttpMethod::Head && announced >= 0 && static_cast<uint64_t>(announced) != res.bytes) {
    // Compares the counts even when curl reports no error: 900 bytes received of 1000 announced is
    // Truncated.
    res.result = HttpResult::Truncated;
    res.error = "received " + std::to_string(res.bytes) + " of " + std::to_string(announced) + " bytes";
  } else {
    res.result = HttpResult::Success;
  }

  if (t.file) {
    bool ok = res.ok();
    // Data must reach the disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (ok && (std::fflush(t.file) != 0 || ::fsync(fileno(t.file)) != 0)) ok = false;
    if (std::fclose(t.file) != 0) ok = false;
    std::error_code ec;
    // Replaces an existing target in one step, so readers see the old file or the new one.
    if (ok) std::filesystem::rename(tempPath, req.downloadPath, ec);
    if (ok && !ec) {
      res.filePath = req.downloadPath;
    } else {
      std::filesystem::remove(tempPath, ec);
      // Only a transfer that had succeeded becomes FileError here; an earlier failure keeps its
      // own result and message.
      if (res.ok()) {
        res.result = HttpResult::FileError;
        res.error = "cannot move the download to " + req.downloadPath;
      }
    }
  }
}

// Owns the worker threads and curl's global setup. The destructor joins the workers before the
// global cleanup, since a running transfer still needs libcurl.
class Registry {
 public:
  Registry() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~Registry() {
    AbortAllAndWait();
    curl_global_cleanup();
  }

  // Joins finished workers first, so ended threads do not pile up. The thread's lambda holds its
  // own reference to the State.
  HttpHandle Start(std::shared_ptr<HttpHandle::State> s) {
    std::lock_guard lock(m_Mutex);
    Reap();
    m_Workers.push_back({std::thread([s] { Run(s); }), s});
    return HttpHandle(s);
  }

  size_t Active() {
    std::lock_guard lock(m_Mutex);
    size_t n = 0;
    // Finished workers stay in the list until the next Start or AbortAllAndWait, so the flags are
    // counted, not the list size.
    for (auto& w : m_Workers) n += w.state->workerDone.load() ? 0 : 1;
    return n;
  }

  // Takes the list out under the lock but joins outside it, so Start and Active are not blocked
  // meanwhile. All abort flags are set before the first join, letting the transfers wind down
  // together. Completions are still posted to the main thread and may run after this returns.
  void AbortAllAndWait() {
    std::list<Worker> all;
    {
      std::lock_guard lock(m_Mutex);
      all.swap(m_Workers);
    }
    for (auto& w : all) w.state->abort.store(true);
    for (auto& w : all)
      if (w.thread.joinable()) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<HttpHandle::State> state;
  };

  static void Run(std::shared_ptr<HttpHandle::State> s) {
    // An exception leaving a thread would end the process, so it becomes a failed response that is
    // still delivered.
    try {
      Perform(*s);
    } catch (const std::exception& e) {
      s->response.result = HttpResult::ConnectionError;
      s->response.error = e.what();
    }
    if (!s->response.ok())
      Debug::LogWarning("HTTP " + s->request.url + " failed: " + ToString(s->response.result) + " (" +
                        s->response.error + ")");
    s->workerDone.store(true);
    MainThread::Post([s] {
      // Set before the callback, which can therefore read the response through its handle.
      s->delivered.store(true);
      // Moved out so that a callback holding its own handle does not keep the State alive in a
      // cycle.
      auto cb = std::move(s->onComplete);
      if (cb) cb(s->response);
    });
  }

  // Call with m_Mutex held. Only workers marked done are joined, so it does not wait for a running
  // transfer.
  void Reap() {
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
      if (it->state->workerDone.load()) {
        it->thread.join();
        it = m_Workers.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex m_Mutex;
  std::list<Worker> m_Workers;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

const char* ToString(HttpResult r) {
  switch (r) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::HttpError: return "HttpError";
    case HttpResult::Timeout: return "Timeout";
    case HttpResult::Truncated: return "Truncated";
    case HttpResult::TooLarge: return "TooLarge";
    case HttpResult::Aborted: return "Aborted";
    case HttpResult::FileError: return "FileError";
  }
  return "?";
}

std::string HttpResponse::Header(const std::string& name) const {
  for (auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

// An empty handle is not waiting, so a routine that awaits one goes on at once.
bool HttpHandle::keepWaiting() const { return m_State && !m_State->delivered.load(); }

void HttpHandle::Abort() const {
  if (m_State) m_State->abort.store(true);
}

uint64_t HttpHandle::downloadedBytes() const { return m_State ? m_State->received.load() : 0; }

// 512 of 2048 bytes gives 0.25, capped at 1. After delivery it is 1 even when the request failed.
float HttpHandle::downloadProgress() const {
  if (!m_State) return 0;
  if (m_State->delivered.load()) return 1;
  int64_t expected = m_State->expected.load();
  if (expected <= 0) return 0;
  return std::min(1.0f, static_cast<float>(static_cast<double>(m_State->received.load()) / expected));
}

// Before delivery, or for an empty handle, this gives a shared InProgress response. Otherwise the
// reference points into the State, so keep a handle while using it.
const HttpResponse& HttpHandle::response() const {
  static const HttpResponse none;
  return m_State && m_State->delivered.load() ? m_State->response : none;
}

HttpHandle Http::Send(HttpRequest request, Completion onComplete) {
  auto s = std::make_shared<HttpHandle::State>();
  s->request = std::move(request);
  s->onComplete = std::move(onComplete);
  return TheRegistry().Start(std::move(s));
}

HttpHandle Http::Get(const std::string& url, Completion onComplete) {
  HttpRequest r;
  r.url = url;
  return Send(std::move(r), std::move(onComplete));
}

HttpHandle Http::Head(const std::string& url, Completion onComplete) {
  HttpRequest r;
  r.method = HttpMethod::Head;
  r.url = url;
  return Send(std::move(r), std::move(onComplete));
}

HttpHandle Http::Post(const std::string& url, std::string body, std::string contentType, Completion onComplete) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return Send(std::move(r), std::move(onComplete));
}

HttpHandle Http::Download(const std::string& url, const std::string& path, Completion onComplete) {
  HttpRequest r;
  r.url = url;
  // A non-empty path is what makes Perform write to a file; an empty one keeps the body in memory.
  r.downloadPath = path;
  return Send(std::move(r), std::move(onComplete));
}

size_t Http::active() { return TheRegistry().Active(); }
void Http::AbortAllAndWait() { TheRegistry().AbortAllAndWait(); }

// Works byte by byte, so UTF-8 "é" (C3 A9) becomes "%C3%A9" and a space "%20", not "+". The
// unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
std::string Http::QueryEscape(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
