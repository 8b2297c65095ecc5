// Resident memory of the app once started: launched on a warm device with a game script whose
// first step is an at-once call, measured (VmRSS) when its answer reaches the transcript, while
// the script still holds the app running.
// Last line: the resident size in MB.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AppLaunch.h"

namespace {

constexpr char kScript[] =
    "{\"callAtOnce\": \"f_getCurrentLanguage\", \"params\": {}}\n"
    "{\"wait\": 0.5}\n";

// VmRSS of `pid` in kB; -1 when it cannot be read.
long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string folder = (fs::temp_directory_path() / ("sarvendel-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(folder);
  const std::string script = folder + "/script.jsonl";
  std::ofstream(script) << kScript;
  const std::string fifo = folder + "/transcript";
  const std::vector<std::string> arguments{SARVENDEL_APP_DIR "/Sarvendel", "--device", folder + "/device",
                                           "--game-script", script};

  long kilobytes = -1;
  bool ok = true;
  for (int run = 0; run < 2 && ok; ++run) {  // the first launch sets the device up
    bench::Launch launch = bench::launchToLine(arguments, fifo, "at-once f_getCurrentLanguage ");
    kilobytes = launch.line.empty() ? -1 : residentKilobytes(launch.child);
    ok = bench::finish(launch) == 0 && kilobytes > 0;
  }
  fs::remove_all(folder);
  if (!ok) {
    std::printf("resident memory after start-up: unavailable (a launch failed)\n");
    return 1;
  }
  std::printf("resident memory after start-up: %.1f MB (target <= 30 MB)\n", kilobytes / 1024.0);
  return 0;
}
