// The text of one game message, written by the project's pretty writer against
// nlohmann::ordered_json::dump(2) of the same data, in the same run. Both sides do the whole job:
// the payload's "result" dictionary to pretty text without line feeds, the six-member message
// around it, and the message to pretty text without line feeds.
// Last line: the ratio of the two times (ours/nlohmann).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/codec/Json.h"

namespace {

using platform::Dictionary;
using platform::Value;

std::string withoutLineFeeds(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

const Value& resultValue() {
  static const Value result(Dictionary{
      {"uid", Value("1008611")},
      {"token", Value("3f9a1c0b7e2d4a65b8c1d0e9f7a6b5c4")},
      {"username", Value("player_001")},
      {"nickname", Value("玩家一号")},
      {"avatar", Value("https://cdn.example.com/avatars/1008611.png")},
      {"login_type", Value(3)},
      {"is_new", Value(true)},
      {"bind_count", Value(2)},
      {"expires_at", Value(1735689600)},
      {"message", Value("login \"ok\"")},
  });
  return result;
}

const nlohmann::ordered_json& resultJson() {
  static const nlohmann::ordered_json result = [] {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["uid"] = "1008611";
    json["token"] = "3f9a1c0b7e2d4a65b8c1d0e9f7a6b5c4";
    json["username"] = "player_001";
    json["nickname"] = "玩家一号";
    json["avatar"] = "https://cdn.example.com/avatars/1008611.png";
    json["login_type"] = 3;
    json["is_new"] = true;
    json["bind_count"] = 2;
    json["expires_at"] = 1735689600;
    json["message"] = "login \"ok\"";
    return json;
  }();
  return result;
}

std::string ourMessage() {
  std::string result = withoutLineFeeds(*platform::json::writePretty(resultValue()));
  Dictionary message;
  message.set("type", Value(1000));
  message.set("subType", Value(0));
  message.set("success", Value(true));
  message.set("result", Value(std::move(result)));
  message.set("service_code", Value(0));
  message.set("service_msg", Value("success"));
  return withoutLineFeeds(*platform::json::writePretty(Value(std::move(message))));
}

std::string nlohmannMessage() {
  nlohmann::ordered_json message = nlohmann::ordered_json::object();
  message["type"] = 1000;
  message["subType"] = 0;
  message["success"] = true;
  message["result"] = withoutLineFeeds(resultJson().dump(2));
  message["service_code"] = 0;
  message["service_msg"] = "success";
  return withoutLineFeeds(message.dump(2));
}

void BM_GameMessageOurs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ourMessage());
}
BENCHMARK(BM_GameMessageOurs);

void BM_GameMessageNlohmann(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmannMessage());
}
BENCHMARK(BM_GameMessageNlohmann);

// Keeps each benchmark's time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Without colour, so that the closing line is plain text.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double ours = reporter.time("BM_GameMessageOurs");
  const double theirs = reporter.time("BM_GameMessageNlohmann");
  if (ours <= 0 || theirs <= 0) {
    std::printf("game message JSON ratio (ours/nlohmann): unavailable (both benchmarks must run)\n");
    return 1;
  }
  std::printf("game message JSON ratio (ours/nlohmann): %.2f (target <= 1.0)\n", ours / theirs);
  return 0;
}
