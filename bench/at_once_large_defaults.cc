// At-once calls through the app on a device whose user defaults hold a 4 MB at-once entry,
// against the same calls on a clean device, in one run.
// Last line: the ratio of the medians of the time per call, large entry / clean.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AtOnceCalls.h"
#include "platform/storage/UserDefaults.h"

namespace {

constexpr int kCalls = 5000;
constexpr int kRuns = 5;
constexpr size_t kEntryBytes = 4 << 20;
constexpr char kPreferences[] = "/Library/Preferences/com.sarvendel.game.plist";

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string folder = bench::makeBenchFolder();
  const std::string script = folder + "/script.jsonl", fifo = folder + "/transcript";
  bench::writeAtOnceScript(script, kCalls);
  const std::string app = SARVENDEL_APP_DIR "/Sarvendel";
  const std::string clean = folder + "/clean", large = folder + "/large";

  // Both devices set up by a first launch; then one gets the large entry.
  bool ok = bench::secondsPerAtOnceCall({app, "--device", clean, "--game-script", script}, fifo, kCalls) > 0 &&
            bench::secondsPerAtOnceCall({app, "--device", large, "--game-script", script}, fifo, kCalls) > 0;
  if (ok) {
    platform::UserDefaults defaults(large + kPreferences);
    defaults.set("f_largeAnswer", std::string(kEntryBytes, 'x'));
    ok = defaults.synchronize();
  }
  std::vector<double> cleanTimes, largeTimes;
  for (int run = 0; run < kRuns && ok; ++run) {
    const double onClean = bench::secondsPerAtOnceCall({app, "--device", clean, "--game-script", script}, fifo, kCalls);
    const double onLarge = bench::secondsPerAtOnceCall({app, "--device", large, "--game-script", script}, fifo, kCalls);
    ok = onClean > 0 && onLarge > 0;
    cleanTimes.push_back(onClean);
    largeTimes.push_back(onLarge);
  }
  fs::remove_all(folder);
  if (!ok) {
    std::printf("at-once calls with a 4 MB entry: unavailable (a run failed)\n");
    return 1;
  }
  const double cleanUs = bench::median(cleanTimes) * 1e6, largeUs = bench::median(largeTimes) * 1e6;
  std::printf("4 MB entry: %.2f us per call, clean device: %.2f us per call (medians of %d runs of %d calls)\n",
              largeUs, cleanUs, kRuns, kCalls);
  std::printf("at-once calls with a 4 MB entry: ratio %.2f (target <= 3)\n", largeUs / cleanUs);
  return 0;
}
