// Signing a request of ten parameters (key order, value texts, the double MD5 with prefix and
// secret) against one MD5 of the same concatenated bytes alone: what the signature adds to the
// digest it cannot avoid. Last line: the ratio of the two (target <= 3).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "sdk/net/RequestSignature.h"

namespace {

using platform::Dictionary;

constexpr char kSecret[] = "bench-app-secret";
constexpr char kPrefix[] = "sv";

// A login request as the SDK sends it: the caller's keys and the common parameters.
const Dictionary& tenParameters() {
  static const Dictionary params{
      {"account_token", "7f3c2a9e5b1d4c8f0a6e2b9d7c5a3f1e"},
      {"version", "1.20.0"},
      {"nation", "US"},
      {"afid", "1699999999123-4567890"},
      {"adfrom", "ios_global"},
      {"adid", "4A1B2C3D-5E6F-4789-9ABC-DEF012345678"},
      {"app_id", "20001"},
      {"ip", "203.0.113.7"},
      {"report_ip", "203.0.113.7"},
      {"timestamp", "1700000000"},
  };
  return params;
}

void BM_SignRequest(benchmark::State& state) {
  const Dictionary& params = tenParameters();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RequestSignature::compute(params, kSecret, kPrefix));
  }
}
BENCHMARK(BM_SignRequest)->Unit(benchmark::kNanosecond);

void BM_Md5OfTheSameBytes(benchmark::State& state) {
  const std::string bytes = RequestSignature::signedText(tenParameters()) + kSecret;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RequestSignature::md5Hex(bytes));
  }
}
BENCHMARK(BM_Md5OfTheSameBytes)->Unit(benchmark::kNanosecond);

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double nanoseconds(const std::string& name) const {
    auto it = nanoseconds_.find(name);
    return it == nanoseconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double sign = reporter.nanoseconds("BM_SignRequest");
  const double md5 = reporter.nanoseconds("BM_Md5OfTheSameBytes");
  if (sign <= 0 || md5 <= 0) {
    std::printf("request signing: unavailable (both benchmarks must run)\n");
    return 1;
  }
  std::printf("request signing / MD5 of the same bytes: %.2f (target <= 3)\n", sign / md5);
  return 0;
}
