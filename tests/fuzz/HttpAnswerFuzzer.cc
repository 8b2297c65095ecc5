// The HTTP client's answer handling as the SDK sees it: a real server on 127.0.0.1 answers each
// request with the status, content type and body the input gives, and both of the SDK's request
// kinds (the signed POST and the tools GET) must complete once, on the main thread, with the
// (code, ok, response) their contract gives for that answer.

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/task/MainLoop.h"
#include "sdk/net/RequestData.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using platform::Value;

struct Answer {
  int status = 200;
  std::optional<std::string> contentType;
  std::string body;
};

// Serves the current answer to every request, from its own thread, for the process.
class AnswerServer {
 public:
  AnswerServer() {
    auto serve = [this](const httplib::Request&, httplib::Response& response) {
      const Answer answer = current();
      response.status = answer.status;
      // A body after these would be read as the start of the next answer on the connection.
      if (answer.status != 204 && answer.status != 304) response.body = answer.body;
      if (answer.contentType) response.set_header("Content-Type", *answer.contentType);
    };
    // Headers and body leave at once, not held back for the client's acknowledgement.
    server_.set_tcp_nodelay(true);
    server_.Get("/answer", serve);
    server_.Post("/answer", serve);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/answer"; }

  void set(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  Answer current() {
    std::lock_guard lock(mutex_);
    return answer_;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  Answer answer_;  // guarded by mutex_
};

AnswerServer* server = nullptr;

constexpr int kStatuses[] = {200, 201, 204, 299, 300, 302, 304, 400, 401,
                             403, 404, 429, 500, 502, 503, 599, 600, 999};
const char* const kContentTypes[] = {
    "application/json",
    "text/html",
    "text/json",
    "text/javascript",
    "application/x-javascript",
    "application/json; charset=utf-8",
    "APPLICATION/JSON",
    " text/html ; q=1",
    "text/plain",
    "application/jsonx",
    "",
    ";",
    "application/xml",
};

Answer answerOf(fuzz::FuzzInput& in) {
  Answer answer;
  // No informational statuses: an HTTP client waits on for the final answer after one.
  answer.status =
      in.flag() ? kStatuses[in.below(std::size(kStatuses))] : 200 + static_cast<int>(in.below(800));
  switch (in.below(4)) {
    case 0: break;
    case 1: {
      // Printable only: a header value cannot hold a line break.
      std::string type = in.bytes(40);
      for (char& c : type) c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5f);
      answer.contentType = type;
      break;
    }
    default: answer.contentType = kContentTypes[in.below(std::size(kContentTypes))];
  }
  answer.body = in.rest();
  return answer;
}

std::string mimeTypeOf(const std::optional<std::string>& contentType) {
  if (!contentType) return "";
  std::string type = contentType->substr(0, contentType->find(';'));
  const size_t first = type.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  type = type.substr(first, type.find_last_not_of(" \t") - first + 1);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type;
}

int32_t codeOf(const Value& answer) {
  return static_cast<int32_t>(std::clamp<int64_t>(answer["code"].integerValue(),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

struct Outcome {
  int calls = 0;
  bool onMainThread = true;
  int32_t code = 0;
  bool ok = false;
  Value response;
};

RequestData::Completion recorder(Outcome& outcome) {
  return [&outcome](int32_t code, bool ok, const Value& response) {
    ++outcome.calls;
    outcome.onMainThread = outcome.onMainThread && platform::MainLoop::main().isMainThread();
    outcome.code = code;
    outcome.ok = ok;
    outcome.response = response;
  };
}

std::string describe(const Answer& answer) {
  return "status " + std::to_string(answer.status) + ", type " + answer.contentType.value_or("(none)") +
         ", body of " + std::to_string(answer.body.size()) + " bytes";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  server = new AnswerServer();  // lives for the process
  fuzz::openFuzzDevice(fuzz::fuzzConfiguration("http://127.0.0.1:1"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  Answer answer = answerOf(in);
  // These statuses carry no body.
  if (answer.status == 204 || answer.status == 304) answer.body.clear();
  server->set(answer);

  Outcome post;
  Outcome get;
  {
    const platform::ScopedSystemLogCapture quiet;
    RequestData::postURL(server->url(), platform::Dictionary{{"role", "r-1"}}, recorder(post));
    RequestData::tool_getURL(server->url(), platform::Dictionary{{"q", "1"}}, recorder(get));
    platform::MainLoop::main().runUntil([&] { return post.calls > 0 && get.calls > 0; }, 30);
    platform::MainLoop::main().runUntilIdle();
  }
  const std::string what = describe(answer);
  fuzz::require(post.calls == 1 && get.calls == 1, "a request did not complete exactly once",
                [&] { return what; });
  fuzz::require(post.onMainThread && get.onMainThread, "a completion ran off the main thread",
                [&] { return what; });

  const std::string mime = mimeTypeOf(answer.contentType);
  const bool typeAccepted = (mime.empty() && answer.body.empty()) || mime == "application/json" ||
                            mime == "text/html" || mime == "text/json" || mime == "text/javascript" ||
                            mime == "application/x-javascript";
  const bool statusOk = answer.status >= 200 && answer.status <= 299;
  const bool blank = answer.body.empty() || answer.body == " ";
  // The client takes only an object or an array at the top level as an answer.
  const Value json = blank ? Value() : platform::json::parse(answer.body);
  const Value parsed = json.dictionary() != nullptr || json.array() != nullptr ? json : Value();

  // The signed POST.
  if (typeAccepted && statusOk && !blank && !parsed.isAbsent()) {
    const int32_t code = codeOf(parsed);
    fuzz::require(post.code == code && post.ok == (code == 200) && post.response == parsed,
                  "POST: a JSON answer not passed on as it came", [&] { return what; });
  } else {
    const char* msg = typeAccepted && statusOk && blank ? "服务端异常" : "网络异常";
    fuzz::require(post.code == -1 && !post.ok &&
                      post.response == Value(platform::Dictionary{{"code", "-1"}, {"msg", msg}}),
                  std::string("POST: a failed answer not reported as ") + msg,
                  [&] { return what + " / " + post.response.describe(); });
  }

  // The tools GET.
  if (typeAccepted && statusOk && !blank && !parsed.isAbsent()) {
    const int32_t code = codeOf(parsed);
    fuzz::require(get.code == code && get.ok == (code == 200) && get.response == parsed,
                  "GET: a JSON answer not passed on as it came", [&] { return what; });
  } else {
    // The HTTP status, except for a good answer whose body is not JSON, which keeps no answer.
    const int32_t code = typeAccepted && statusOk && !blank ? 0 : answer.status;
    fuzz::require(!get.ok && get.code == code && get.response.isDictionary() && codeOf(get.response) == code,
                  "GET: a failed answer without its status",
                  [&] { return what + " / " + get.response.describe(); });
  }
  return 0;
}
