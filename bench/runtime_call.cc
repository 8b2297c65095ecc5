// A call by name through platform::Runtime (class and selector looked up, operation run) to an
// operation that does nothing: the cost the bridge adds to every game call.
// Last line: microseconds per call.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Runtime.h"

namespace {

using platform::Runtime;
using platform::Value;

void registerTarget() {
  Runtime& runtime = Runtime::shared();
  runtime.registerClass("BenchAdapter");
  runtime.addClassOperation("BenchAdapter", "f_nothing:", [](const Value&) { return Value(); });
  // Neighbours, so the lookups run in a registry of a realistic size.
  for (int i = 0; i < 60; ++i) {
    const std::string name = "BenchClass" + std::to_string(i);
    runtime.registerClass(name);
    runtime.addClassOperation("BenchAdapter", "f_op" + std::to_string(i) + ":",
                              [](const Value&) { return Value(); });
  }
}

void BM_RuntimeCallByName(benchmark::State& state) {
  const Runtime& runtime = Runtime::shared();
  const Value params;
  for (auto _ : state) {
    benchmark::DoNotOptimize(runtime.call("BenchAdapter", "f_nothing:", params));
  }
}
BENCHMARK(BM_RuntimeCallByName)->Unit(benchmark::kNanosecond);

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) nanoseconds_ = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double nanoseconds() const { return nanoseconds_; }

 private:
  double nanoseconds_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerTarget();
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.nanoseconds() <= 0) {
    std::printf("runtime call by name: unavailable (the benchmark did not run)\n");
    return 1;
  }
  std::printf("runtime call by name: %.3f us per call (target <= 1 us)\n",
              reporter.nanoseconds() / 1000);
  return 0;
}
