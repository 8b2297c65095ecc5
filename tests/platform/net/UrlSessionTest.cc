/*
 * Drives UrlSession tasks against a local server and checks what their completions receive.
 * Completions run on the session's own queue, so Completions gathers them under a lock and the
 * test thread blocks until the first one arrives. A Gate lets the server hold back an answer while
 * the test moves the manual clock to a time-out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/UrlSession.h"
#include "platform/task/MainLoop.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualClockTest.h"

namespace platform {
namespace {

constexpr auto kWait = std::chrono::seconds(5);  // real time, a bound only

// What one completion received. An answer fills data and response, while a failure fills only
// error.
struct TaskOutcome {
  std::optional<Data> data;
  std::optional<HttpResponse> response;
  std::optional<HttpFailure> error;
  std::thread::id thread;
};

// Collects the completions of tasks, which arrive on the session's queue.
class Completions {
 public:
  // The returned closure keeps a pointer to this object, which must therefore outlive the tasks
  // using it.
  UrlSessionDataTask::Completion completion() {
    return [this](const std::optional<Data>& data, const std::optional<HttpResponse>& response,
                  const std::optional<HttpFailure>& error) {
      std::lock_guard lock(mutex_);
      outcomes_.push_back({data, response, error, std::this_thread::get_id()});
      arrived_.notify_all();
    };
  }
  // The first outcome, once it has come.
  TaskOutcome first() {
    std::unique_lock lock(mutex_);
    // The predicate also covers an outcome that came before the wait began. If none comes in time,
    // the expectation fails and an empty outcome is returned, so the test does not hang.
    EXPECT_TRUE(arrived_.wait_for(lock, kWait, [this] { return !outcomes_.empty(); }));
    return outcomes_.empty() ? TaskOutcome{} : outcomes_.front();
  }
  size_t count() {
    std::lock_guard lock(mutex_);
    return outcomes_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<TaskOutcome> outcomes_;
};

// Holds the server's answer until released (or a real-time bound passes).
class Gate {
 public:
  // Frees a handler still waiting even when a test ends early.
  ~Gate() { release(); }
  void wait() {
    std::unique_lock lock(mutex_);
    open_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool released_ = false;
};

// Relies on sync() returning only after the block has run; otherwise id would be read too soon.
std::thread::id threadOf(SerialQueue& queue) {
  std::thread::id id;
  queue.sync([&] { id = std::this_thread::get_id(); });
  return id;
}

class UrlSessionTest : public ManualClockTest {
 protected:
  // Before the server stops, so that a held answer does not hold the stop.
  ~UrlSessionTest() override { gate_.release(); }

  // Made before the server's thread starts, which then sees it whole.
  Gate gate_;
  std::mutex seenMutex_;
  std::string seenAuthorization_;  // guarded by seenMutex_, like seenAccept_
  std::string seenAccept_;
  std::atomic<bool> slowArrived_{false};
  // Declared last, so it is destroyed first, while the gate, mutex and strings that its handlers
  // use still exist.
  LocalHttpServer server_{[this](httplib::Server& s) {
    s.Get("/profile", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seenMutex_);
      seenAuthorization_ = req.get_header_value("Authorization");
      seenAccept_ = req.get_header_value("Accept");
      res.status = 201;
      res.set_content("{\"data\":1}", "application/json; charset=utf-8");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Set before the wait, so the test can tell that the request is truly in flight.
      slowArrived_ = true;
      gate_.wait();
      res.set_content("late", "text/plain");
    });
  }};
};

// Follows one request both ways: the header fields reach the server, and the answer returns on the
// queue's thread, not on the test's.
TEST_F(UrlSessionTest, SendsTheHeaderFieldsAndAnswersOnTheSessionQueue) {
  UrlSession session;
  UrlRequest request(Url{server_.url("/profile")});
  request.setValue("text/plain", "accept");
  request.setValue("application/json", "Accept");  // replaces, whatever the case
  request.setValue("Bearer abc", "Authorization");
  Completions completions;

  std::shared_ptr<UrlSessionDataTask> task = session.dataTask(request, completions.completion());
  task->resume();
  task->resume();  // a second resume sends nothing more
  const TaskOutcome outcome = completions.first();

  EXPECT_FALSE(outcome.error.has_value());
  ASSERT_TRUE(outcome.response.has_value());
  EXPECT_EQ(outcome.response->statusCode, 201);
  EXPECT_EQ(outcome.response->mimeType, "application/json");
  EXPECT_EQ(outcome.data, (Data{'{', '"', 'd', 'a', 't', 'a', '"', ':', '1', '}'}));
  {
    // The handler wrote these on a server thread under the same mutex.
    std::lock_guard lock(seenMutex_);
    EXPECT_EQ(seenAccept_, "application/json");
    EXPECT_EQ(seenAuthorization_, "Bearer abc");
  }
  EXPECT_EQ(outcome.thread, threadOf(session.delegateQueue()));
  EXPECT_NE(outcome.thread, std::this_thread::get_id());
  EXPECT_EQ(server_.requests().size(), 1u);
}

// A 404 is no error at this level, unlike in HttpClient. Its empty body arrives as present but
// empty data, not as a missing value.
TEST_F(UrlSessionTest, AnErrorStatusIsAnAnswerWithItsBody) {
  UrlSession session;
  Completions completions;
  session.dataTask(UrlRequest(Url{server_.url("/missing")}), completions.completion())->resume();
  const TaskOutcome outcome = completions.first();

  EXPECT_FALSE(outcome.error.has_value());
  ASSERT_TRUE(outcome.response.has_value());
  EXPECT_EQ(outcome.response->statusCode, 404);
  EXPECT_EQ(outcome.data, Data{});
}

// With no answer, both data and response stay unset. Neither the ftp address nor the bare path can
// be sent, so both give the bad URL error.
TEST_F(UrlSessionTest, NoAnswerGivesAFailureOfTheUrlDomain) {
  const struct {
    const char* name;
    std::string url;
    long code;
    const char* description;
  } cases[] = {
      {"refused", LocalHttpServer::refusingUrl("/x"), kUrlErrorCannotConnectToHost,
       "Could not connect to the server."},
      {"not http", "ftp://127.0.0.1/x", kUrlErrorBadUrl, "unsupported URL"},
      {"relative", "/api/x", kUrlErrorBadUrl, "unsupported URL"},
  };
  UrlSession session;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Completions completions;
    // The task handle is dropped right after resume(), and the completion must come all the same.
    session.dataTask(UrlRequest(Url{c.url}), completions.completion())->resume();
    const TaskOutcome outcome = completions.first();
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->domain, kUrlErrorDomain);
    EXPECT_EQ(outcome.error->code, c.code);
    EXPECT_EQ(outcome.error->localizedDescription(), c.description);
    EXPECT_FALSE(outcome.response.has_value());
    EXPECT_FALSE(outcome.data.has_value());
  }
}

// With limits of 15 and 20 the request must end at 15. Time is the manual clock's, so the test
// does not really wait that long.
TEST_F(UrlSessionTest, TimesOutAfterTheShorterTimeOutOnTheClock) {
  UrlSessionConfiguration configuration = UrlSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = 15;
  configuration.timeoutIntervalForResource = 20;
  UrlSession session(configuration);
  Completions completions;
  session.dataTask(UrlRequest(Url{server_.url("/slow")}), completions.completion())->resume();
  // The clock may move only once the server holds the request.
  ASSERT_TRUE(MainLoop::main().runUntil([&] { return slowArrived_.load(); }, 5));

  clock_.advance(14.9);
  // At 14.9 nothing may have arrived; the next 0.1 reaches the limit.
  EXPECT_EQ(completions.count(), 0u);
  clock_.advance(0.1);
  const TaskOutcome outcome = completions.first();

  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code, kUrlErrorTimedOut);
  EXPECT_EQ(outcome.error->localizedDescription(), "The request timed out.");
  EXPECT_FALSE(outcome.response.has_value());
}

}  // namespace
}  // namespace platform
