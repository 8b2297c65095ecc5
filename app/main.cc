// Sarvendel: the host app on the simulated device. See SarvendelCommandLine.h for the options.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/SarvendelCommandLine.h"
#include "host/SarvendelConsole.h"
#include "host/ZQSDK_Entry.h"
#include "platform/device/Device.h"

int main(int argc, char** argv) {
  const char* home = std::getenv("HOME");
  // getenv returns null when HOME is unset, and building a std::string from null is undefined, so
  // that case is passed to the parser as nullopt.
  const SarvendelCommandLine line =
      SarvendelCommandLine::parse(argc, argv, home != nullptr ? std::optional<std::string>(home) : std::nullopt);
  switch (line.outcome) {
    case SarvendelCommandLine::Outcome::kHelp:
      std::fputs(SarvendelCommandLine::usage().c_str(), stdout);
      return 0;
    case SarvendelCommandLine::Outcome::kError:
      // Errors go to stderr with status 2, while requested help goes to stdout with status 0, so a
      // caller can tell them apart.
      std::fprintf(stderr, "Sarvendel: %s\n%s", line.error.c_str(), SarvendelCommandLine::usage().c_str());
      return 2;
    case SarvendelCommandLine::Outcome::kRun:
      break;
  }
  // Checked before the device is opened, so a script with a problem ends the run with status 2 and
  // no device opened.
  if (!line.gameScript.empty()) {
    const std::string problem = SarvendelCommandLine::gameScriptProblem(line.gameScript);
    if (!problem.empty()) {
      std::fprintf(stderr, "Sarvendel: %s\n", problem.c_str());
      return 2;
    }
  }
  SarvendelConsole::keepStandardError();
  platform::Device::open(line.device);
  return ZQSDK_Entry::main(argc, argv);
}
