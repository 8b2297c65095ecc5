// Launch of the app to the answer of its game script's first at-once call, against the Unity
// runtime stand-in started alone by a minimal loader (this program run again with
// --minimal-loader), in one run. Both are fresh processes timed from spawn to the first
// transcript line; the app runs on one warm device (its first launch is left out).
// Last line: the ratio of the medians, app / minimal loader.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AppLaunch.h"
#include "bench/MinimalLoader.h"

namespace {

constexpr int kRuns = 15;
constexpr char kScript[] = "{\"callAtOnce\": \"f_getCurrentLanguage\", \"params\": {}}\n";
constexpr char kAnswer[] = "at-once f_getCurrentLanguage ";

}  // namespace

int main(int argc, char** argv) {
  // --minimal-loader FRAMEWORK --game-script FILE --transcript FILE
  if (argc >= 3 && std::string(argv[1]) == "--minimal-loader") return bench::MinimalLoader::run(argc, argv);

  namespace fs = std::filesystem;
  const std::string folder = bench::makeBenchFolder();
  const std::string script = folder + "/script.jsonl";
  std::FILE* file = std::fopen(script.c_str(), "w");
  std::fputs(kScript, file);
  std::fclose(file);
  const std::string fifo = folder + "/transcript";
  const std::string app = SARVENDEL_APP_DIR "/Sarvendel";
  const std::string framework = SARVENDEL_APP_DIR "/Frameworks/UnityFramework.framework/UnityFramework";

  std::vector<double> appTimes, loaderTimes;
  bool ok = true;
  for (int run = 0; run <= kRuns && ok; ++run) {
    bench::Launch full =
        bench::launchToLine({app, "--device", folder + "/device", "--game-script", script}, fifo, kAnswer);
    ok = bench::finish(full) == 0 && !full.line.empty();
    bench::Launch alone =
        bench::launchToLine({argv[0], "--minimal-loader", framework, "--game-script", script}, fifo, kAnswer);
    ok = ok && bench::finish(alone) == 0 && !alone.line.empty();
    if (run == 0) continue;  // the device's first launch sets it up
    appTimes.push_back(full.secondsToLine);
    loaderTimes.push_back(alone.secondsToLine);
  }
  fs::remove_all(folder);
  if (!ok) {
    std::printf("launch to first at-once answer: unavailable (a launch failed)\n");
    return 1;
  }
  const double appMs = bench::median(appTimes) * 1000, loaderMs = bench::median(loaderTimes) * 1000;
  std::printf("app: %.2f ms, minimal loader: %.2f ms (medians of %d launches)\n", appMs, loaderMs, kRuns);
  std::printf("launch to first at-once answer: ratio %.2f (target <= 3)\n", appMs / loaderMs);
  return 0;
}
