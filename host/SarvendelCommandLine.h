#pragma once
// The app's command line:
//   Sarvendel [--device DIR] [--game-script FILE] [--transcript FILE]
// --game-script and --transcript are the runtime's (it reads them from the arguments the loader
// hands it); --device is the host's.
// Thread-safety: plain data and stateless functions.

#include <optional>
#include <string>

struct SarvendelCommandLine {
  enum class Outcome { kRun, kHelp, kError };

  Outcome outcome = Outcome::kRun;
  std::string error;       // kError: what is wrong, for the person
  std::string device;      // the simulated device folder
  std::string gameScript;  // "" : standard input
  std::string transcript;  // "" : none

  // `home` is $HOME (nullopt when unset): the default device is <home>/.sarvendel/device.
  static SarvendelCommandLine parse(int argc, const char* const* argv, const std::optional<std::string>& home);
  static std::string usage();
  // "" when the game script at `path` can be read; otherwise what is wrong, for the person
  // ("cannot read the game script FILE: No such file or directory"). The app checks before the
  // SDK starts, so that a mistyped path leaves the device untouched.
  static std::string gameScriptProblem(const std::string& path);
};
