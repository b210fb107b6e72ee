#pragma once
// Asynchronous HTTP client on libcurl. Each request runs on a worker thread;
// its completion is delivered on the main thread (through MainThread), and
// the request handle is awaitable by routines (keepWaiting() is true until
// the completion has been delivered).
//
// Success means: the transfer finished, the status is 2xx, the body is whole
// (as long as its Content-Length says) and within the size limit. Anything
// else is an error result. A download to a file is written to a temporary
// file in the target's folder and renamed over the target only on success.
// Only http and https URLs are fetched, redirects included; any other scheme
// is refused as a ConnectionError.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head, Post };

enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,  // refused, unresolvable host, reset connection
  HttpError,        // the server answered with a status outside 2xx
  Timeout,
  Truncated,        // fewer bytes than the Content-Length announced
  TooLarge,         // the answer exceeded maxBytes
  Aborted,
  FileError,        // the target file could not be written
};

// The result's name ("Success", "Timeout", ...).
const char* ToString(HttpResult r);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;                  // POST body
  std::string contentType;           // POST content type; empty: none set
  double timeoutSeconds = 30;        // whole transfer
  double connectTimeoutSeconds = 10;
  uint64_t maxBytes = 64ull << 20;   // largest accepted body
  std::string downloadPath;          // empty: body kept in memory
};

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  long status = 0;              // HTTP status, 0 when none was received
  std::string error;            // what went wrong, empty on success
  std::string body;             // in-memory downloads only
  HttpHeaders headers;          // response headers of the final answer, in order
  std::string filePath;         // file downloads: the target, set on success
  uint64_t bytes = 0;           // body bytes received
  int64_t contentLength = -1;   // announced length, -1 when not announced

  // The request succeeded (result Success).
  bool ok() const { return result == HttpResult::Success; }
  // First header of that name (case-insensitive), empty when absent.
  std::string Header(const std::string& name) const;
};

// A request in flight. Copies share the request; all methods may be called
// from the main thread; progress and Abort from any thread.
class HttpHandle {
 public:
  HttpHandle() = default;

  // Made by Http (a default handle is empty).
  bool valid() const { return m_State != nullptr; }
  // True until the completion has been delivered on the main thread.
  bool keepWaiting() const;
  // Valid and its completion has been delivered.
  bool isDone() const { return valid() && !keepWaiting(); }
  // Asks the transfer to stop; the completion then reports Aborted (unless
  // it had already finished).
  void Abort() const;
  // Body bytes received so far (any thread).
  uint64_t downloadedBytes() const;
  // 0..1 when the length is known, otherwise 0 until done, then 1.
  float downloadProgress() const;
  // The response; meaningful once isDone().
  const HttpResponse& response() const;

  struct State;
  explicit HttpHandle(std::shared_ptr<State> s) : m_State(std::move(s)) {}

 private:
  std::shared_ptr<State> m_State;
};

class Http {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  // Starts a request on a worker thread; `onComplete` runs on the main thread once it ends.
  static HttpHandle Send(HttpRequest request, Completion onComplete = {});
  // Starts a GET of `url`.
  static HttpHandle Get(const std::string& url, Completion onComplete = {});
  // Starts a HEAD of `url`.
  static HttpHandle Head(const std::string& url, Completion onComplete = {});
  // Starts a POST of `body` with `contentType` (empty: none) to `url`.
  static HttpHandle Post(const std::string& url, std::string body, std::string contentType,
                         Completion onComplete = {});
  // Starts a GET of `url` into the file `path`, replaced only on success.
  static HttpHandle Download(const std::string& url, const std::string& path, Completion onComplete = {});

  // Requests whose worker has not finished yet.
  static size_t active();
  // Aborts every request and waits for the workers (shutdown and tests).
  static void AbortAllAndWait();
  // A URL query value with everything but the unreserved characters
  // (letters, digits, "-._~") percent-encoded.
  static std::string QueryEscape(const std::string& value);
};

}  // namespace engine
