// At-once calls from the game through the whole app (runtime, host table, bridge, adapter, user
// defaults), against the Unity runtime stand-in started alone by a minimal loader (this program
// run again with --minimal-loader) on the same script of many at-once calls, in one run.
// Last line: the ratio of the medians of the time per call, app / minimal loader.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AtOnceCalls.h"
#include "bench/MinimalLoader.h"

namespace {

constexpr int kCalls = 20000;
constexpr int kRuns = 9;

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--minimal-loader") return bench::MinimalLoader::run(argc, argv);

  namespace fs = std::filesystem;
  const std::string folder = bench::makeBenchFolder();
  const std::string script = folder + "/script.jsonl", fifo = folder + "/transcript";
  bench::writeAtOnceScript(script, kCalls);
  const std::string app = SARVENDEL_APP_DIR "/Sarvendel";
  const std::string framework = SARVENDEL_APP_DIR "/Frameworks/UnityFramework.framework/UnityFramework";

  std::vector<double> appTimes, loaderTimes;
  bool ok = true;
  for (int run = 0; run < kRuns && ok; ++run) {
    const double full =
        bench::secondsPerAtOnceCall({app, "--device", folder + "/device", "--game-script", script}, fifo, kCalls);
    const double alone =
        bench::secondsPerAtOnceCall({argv[0], "--minimal-loader", framework, "--game-script", script}, fifo, kCalls);
    ok = full > 0 && alone > 0;
    appTimes.push_back(full);
    loaderTimes.push_back(alone);
  }
  fs::remove_all(folder);
  if (!ok) {
    std::printf("at-once calls through the app: unavailable (a run failed)\n");
    return 1;
  }
  const double appUs = bench::median(appTimes) * 1e6, loaderUs = bench::median(loaderTimes) * 1e6;
  std::printf("app: %.2f us per call, minimal loader: %.2f us per call (medians of %d runs of %d calls)\n", appUs,
              loaderUs, kRuns, kCalls);
  std::printf("at-once calls through the app: ratio %.2f (target <= 3)\n", appUs / loaderUs);
  return 0;
}
