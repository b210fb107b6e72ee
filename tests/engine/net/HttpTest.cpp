// The HTTP client against a loopback server: results, main-thread delivery,
// abort, and downloads that land whole or not at all.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/FileIO.h"
#include "engine/core/MainThread.h"
#include "engine/net/Http.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::Http;
using engine::HttpHandle;
using engine::HttpRequest;
using engine::HttpResult;

namespace {

class LoopbackServer {
 public:
  LoopbackServer() {
    m_Server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Test", "yes");
      res.set_content("hello world", "text/plain");
    });
    m_Server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("nope", "text/plain");
    });
    m_Server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Waits up to 200 x 10 ms = 2 s, far beyond the 0.3 s limit of the timeout case, but leaves
      // early when the server is stopping.
      for (int i = 0; i < 200 && !m_Stopping; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    m_Server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10000, 'x'), "application/octet-stream");
    });
    // Announces 1000 bytes, sends 400, then drops the connection.
    m_Server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        // The provider is called again with the offset already sent: the first call writes 400
        // bytes, the second sees offset 400 and returns false, which makes httplib close the
        // connection 600 bytes short.
        if (offset > 0) return false;
        std::string part(400, 'y');
        sink.write(part.data(), part.size());
        return true;
      });
    });
    // 1 MB in 1 KB pieces, 5 ms apart: long enough to be aborted midway.
    m_Server.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      // 1 << 20 bytes in pieces of 1024 is 1024 pieces; at 5 ms each the whole transfer takes more
      // than 5 s.
      res.set_content_provider(1 << 20, "application/octet-stream",
                               [this](size_t, size_t, httplib::DataSink& sink) {
                                 if (m_Stopping) return false;
                                 std::this_thread::sleep_for(5ms);
                                 std::string piece(1024, 'z');
                                 return sink.write(piece.data(), piece.size());
                               });
    });
    m_Server.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to"));
    });
    m_Server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Echo-Type", req.get_header_value("Content-Type"));
      res.set_header("X-Echo-Custom", req.get_header_value("X-Custom"));
      res.set_content(req.body, "text/plain");
    });
    // Binding happens before the thread starts, so m_Port is set before any Url is built and does
    // not change afterwards.
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    while (!m_Server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackServer() {
    // The flag must be set before the server is stopped and joined: the handlers of /slow and
    // /stream poll it, and the join would otherwise wait for them to run their course.
    m_Stopping = true;
    m_Server.stop();
    m_Thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

 private:
  httplib::Server m_Server;
  std::atomic<bool> m_Stopping{false};
  int m_Port = 0;
  std::thread m_Thread;
};

// A port on which nothing listens.
int ClosedPort() {
  // Binding with port 0 (the zeroed address) lets the system pick a free port, getsockname reads
  // which one, and closing the socket leaves it without a listener, so a connection to it is
  // refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Reads in binary so bytes compare exactly; a file that cannot be opened gives an empty string,
// not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Shares one server among the tests of a suite and gives each test an empty folder of its own.
// Requests finish on worker threads, but their completions run only when a test pumps the
// main-thread queue, so tests call Pump before reading a response.
class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_Server = new LoopbackServer(); }
  static void TearDownTestSuite() {
    // Transfers still running use the server, so they are ended before it is deleted.
    Http::AbortAllAndWait();
    delete s_Server;
    s_Server = nullptr;
  }
  void SetUp() override {
    // Callbacks in these tests capture locals by reference; a completion left queued by an earlier
    // test must not run in this one.
    engine::MainThread::Clear();
    // The process id keeps parallel runs apart. A parameterized test's name contains a slash, as
    // in LeavesNoFileBehind/aborted, so the path can gain a level and needs create_directories.
    m_Dir = fs::temp_directory_path() / ("http_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  // Runs main-thread work until the request's completion has been delivered.
  static bool Pump(const HttpHandle& h, std::chrono::milliseconds limit = 5000ms) {
    // The deadline turns a completion that does not come into a false result instead of a hang;
    // callers wrap this in ASSERT_TRUE.
    auto end = std::chrono::steady_clock::now() + limit;
    while (h.keepWaiting() && std::chrono::steady_clock::now() < end) {
      engine::MainThread::RunDue();
      std::this_thread::sleep_for(1ms);
    }
    return !h.keepWaiting();
  }

  // Directory order is unspecified, so compare the result directly only when at most one entry is
  // expected.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(m_Dir)) names.push_back(e.path().filename().string());
    return names;
  }

  static inline LoopbackServer* s_Server = nullptr;
  fs::path m_Dir;
};

struct ResultCase {
  const char* name;
  std::string path;       // on the loopback server; empty: a closed port
  double timeoutSeconds;
  uint64_t maxBytes;
  HttpResult expected;
  // Stays 0 when no response line arrived (timeout, refused); a truncated or oversized body still
  // has its 200.
  long status;
};

// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class HttpResultTest : public HttpTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(HttpResultTest, ReportsTheOutcome) {
  const auto& c = GetParam();
  HttpRequest r;
  r.url = c.path.empty() ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x" : s_Server->Url(c.path);
  r.timeoutSeconds = c.timeoutSeconds;
  r.maxBytes = c.maxBytes;
  engine::HttpResponse seen;
  int calls = 0;
  auto h = Http::Send(r, [&](const engine::HttpResponse& res) {
    seen = res;
    ++calls;
  });
  ASSERT_TRUE(Pump(h));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.result, c.expected) << engine::ToString(seen.result) << " " << seen.error;
  EXPECT_EQ(seen.status, c.status);
  EXPECT_EQ(seen.ok(), c.expected == HttpResult::Success);
  if (!seen.ok()) {
    EXPECT_FALSE(seen.error.empty());
  }
  EXPECT_EQ(h.response().result, c.expected);
}

// The limits pick the outcome in two cases: tooLarge fetches 10000 bytes with room for 1000, and
// timeout gives 0.3 s to a route that takes 2 s. The others get 5 s and 1 MB, which their small
// answers stay under.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpResultTest,
    ::testing::Values(ResultCase{"ok", "/hello", 5, 1 << 20, HttpResult::Success, 200},
                      ResultCase{"notFound", "/status/404", 5, 1 << 20, HttpResult::HttpError, 404},
                      ResultCase{"serverError", "/status/500", 5, 1 << 20, HttpResult::HttpError, 500},
                      ResultCase{"timeout", "/slow", 0.3, 1 << 20, HttpResult::Timeout, 0},
                      ResultCase{"truncated", "/truncated", 5, 1 << 20, HttpResult::Truncated, 200},
                      ResultCase{"tooLarge", "/big", 5, 1000, HttpResult::TooLarge, 200},
                      ResultCase{"refused", "", 5, 1 << 20, HttpResult::ConnectionError, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, GetDeliversBodyAndHeadersOnTheMainThreadOnly) {
  std::thread::id calledOn;
  std::string body, header;
  auto h = Http::Get(s_Server->Url("/hello"), [&](const engine::HttpResponse& res) {
    calledOn = std::this_thread::get_id();
    body = res.body;
    // The server sent X-Test; asking in lower case shows that header names are matched without
    // regard to case.
    header = res.Header("x-test");
  });
  // The worker finishing is not enough: the completion waits for the main thread.
  auto end = std::chrono::steady_clock::now() + 5s;
  while (Http::active() > 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  // No RunDue call has happened yet, so the finished request still counts as waiting and its
  // callback has not filled body.
  EXPECT_TRUE(h.keepWaiting());
  EXPECT_TRUE(body.empty());
  ASSERT_TRUE(Pump(h));
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(body, "hello world");
  EXPECT_EQ(header, "yes");
  EXPECT_FLOAT_EQ(h.downloadProgress(), 1.0f);
}

TEST_F(HttpTest, PostSendsBodyContentTypeAndHeaders) {
  HttpRequest r;
  r.method = engine::HttpMethod::Post;
  r.url = s_Server->Url("/echo");
  r.body = R"({"a":1})";
  r.contentType = "application/json";
  r.headers = {{"X-Custom", "42"}};
  auto h = Http::Send(r);
  ASSERT_TRUE(Pump(h));
  const auto& res = h.response();
  ASSERT_TRUE(res.ok()) << res.error;
  EXPECT_EQ(res.body, r.body);
  EXPECT_EQ(res.Header("X-Echo-Type"), "application/json");
  EXPECT_EQ(res.Header("X-Echo-Custom"), "42");
}

TEST_F(HttpTest, HeadReportsLengthWithoutBody) {
  auto h = Http::Head(s_Server->Url("/big"));
  ASSERT_TRUE(Pump(h));
  const auto& res = h.response();
  ASSERT_TRUE(res.ok()) << res.error;
  // HEAD still carries the length GET would have: 10000 bytes announced, none sent.
  EXPECT_EQ(res.Header("Content-Length"), "10000");
  EXPECT_TRUE(res.body.empty());
}

TEST_F(HttpTest, AbortStopsARunningTransfer) {
  HttpResult result = HttpResult::InProgress;
  auto h = Http::Get(s_Server->Url("/stream"), [&](const engine::HttpResponse& res) { result = res.result; });
  auto end = std::chrono::steady_clock::now() + 5s;
  while (h.downloadedBytes() < 4096 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  // Guards the checks below: 4096 bytes is four pieces, about 0.4 % of the transfer, so progress
  // is above 0 and well below 0.5.
  ASSERT_GE(h.downloadedBytes(), 4096u);
  EXPECT_GT(h.downloadProgress(), 0.0f);
  EXPECT_LT(h.downloadProgress(), 0.5f);
  auto started = std::chrono::steady_clock::now();
  h.Abort();
  ASSERT_TRUE(Pump(h));
  // The full stream needs more than 5 s, so finishing within 1 s shows that the abort cut it
  // short.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_EQ(result, HttpResult::Aborted);
  EXPECT_LT(h.response().bytes, 1u << 20);
}

TEST_F(HttpTest, DownloadToFileLandsWhole) {
  auto target = m_Dir / "big.bin";
  auto h = Http::Download(s_Server->Url("/big"), target.string());
  ASSERT_TRUE(Pump(h));
  ASSERT_TRUE(h.response().ok()) << h.response().error;
  EXPECT_EQ(h.response().filePath, target.string());
  EXPECT_TRUE(h.response().body.empty());
  EXPECT_EQ(ReadFile(target), std::string(10000, 'x'));
  // The final name is the only entry, so no temporary file is left next to it.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"big.bin"});
}

// A failed download leaves nothing new behind and keeps an earlier file as it was.
struct FailedDownloadCase {
  const char* name;
  std::string path;
  bool abortMidway;
  HttpResult expected;
};

void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.name; }

class HttpFailedDownloadTest : public HttpTest, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(HttpFailedDownloadTest, LeavesNoFileBehind) {
  const auto& c = GetParam();
  auto fresh = m_Dir / "fresh.bin";
  auto existing = m_Dir / "existing.bin";
  { std::ofstream(existing) << "old"; }
  // Both downloads run at the same time, one to a new name and one over an existing file, so each
  // outcome is checked for both.
  auto h1 = Http::Download(s_Server->Url(c.path), fresh.string());
  auto h2 = Http::Download(s_Server->Url(c.path), existing.string());
  if (c.abortMidway) {
    auto end = std::chrono::steady_clock::now() + 5s;
    while ((h1.downloadedBytes() < 4096 || h2.downloadedBytes() < 4096) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(1ms);
    ASSERT_GE(h1.downloadedBytes(), 4096u);
    h1.Abort();
    h2.Abort();
  }
  ASSERT_TRUE(Pump(h1));
  ASSERT_TRUE(Pump(h2));
  EXPECT_EQ(h1.response().result, c.expected);
  EXPECT_EQ(h2.response().result, c.expected);
  EXPECT_TRUE(h1.response().filePath.empty());
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(ReadFile(existing), "old");
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"existing.bin"});
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpFailedDownloadTest,
                         ::testing::Values(FailedDownloadCase{"truncated", "/truncated", false, HttpResult::Truncated},
                                           FailedDownloadCase{"aborted", "/stream", true, HttpResult::Aborted},
                                           FailedDownloadCase{"notFound", "/status/404", false,
                                                              HttpResult::HttpError}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only http and https are fetched: a local file is not read, directly or
// through a redirect, and the refusal is an error result.
TEST_F(HttpTest, OtherProtocolsAreRefused) {
  auto secret = m_Dir / "secret.txt";
  { std::ofstream(secret) << "local secret"; }
  std::string fileUrl = "file://" + secret.string();
  struct Case {
    const char* name;
    std::string url;
  };
  // The redirect target is percent-encoded so that its own punctuation survives as one query
  // value, which the route decodes and sends back as the new location.
  const Case cases[] = {
      {"a file URL", fileUrl},
      {"a redirect to a file URL", s_Server->Url("/redirect?to=" + httplib::detail::encode_query_param(fileUrl))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HttpResponse seen;
    auto h = Http::Get(c.url, [&](const engine::HttpResponse& res) { seen = res; });
    ASSERT_TRUE(Pump(h));
    EXPECT_EQ(seen.result, HttpResult::ConnectionError) << engine::ToString(seen.result);
    EXPECT_FALSE(seen.ok());
    EXPECT_NE(seen.error.find("http"), std::string::npos) << seen.error;
    EXPECT_EQ(seen.body.find("local secret"), std::string::npos);
    EXPECT_EQ(seen.bytes, 0u);
  }
  // The redirect route itself works for an allowed target.
  auto h = Http::Get(s_Server->Url("/redirect?to=" + httplib::detail::encode_query_param(s_Server->Url("/hello"))));
  ASSERT_TRUE(Pump(h));
  EXPECT_EQ(h.response().body, "hello world") << h.response().error;
}

TEST_F(HttpTest, DownloadIntoMissingFolderIsAFileError) {
  // Neither of the two folders exists below the test's own, so the file cannot be placed although
  // the server answers normally.
  auto h = Http::Download(s_Server->Url("/hello"), (m_Dir / "no" / "such" / "f.txt").string());
  ASSERT_TRUE(Pump(h));
  EXPECT_EQ(h.response().result, HttpResult::FileError);
}

}  // namespace
