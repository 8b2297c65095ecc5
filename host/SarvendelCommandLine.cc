/*
 * Turns the arguments into a SarvendelCommandLine in one pass from left to right, stopping at the
 * first error or help request. Only after the pass is a missing device folder filled in from the
 * home folder. gameScriptProblem() is a separate check that parse() does not make, so a caller
 * wanting it has to ask for it.
 */
#include "host/SarvendelCommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Starts from a fresh object, so values parsed before the error do not reach the caller.
SarvendelCommandLine failure(std::string error) {
  SarvendelCommandLine line;
  line.outcome = SarvendelCommandLine::Outcome::kError;
  line.error = std::move(error);
  return line;
}

}  // namespace

// The first decisive argument wins: "--help --bogus" gives help, "--bogus --help" gives an error.
// A repeated option keeps its last value.
SarvendelCommandLine SarvendelCommandLine::parse(int argc, const char* const* argv,
                                                 const std::optional<std::string>& home) {
  SarvendelCommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      line.outcome = Outcome::kHelp;
      return line;
    }
    std::string* target = option == "--device"        ? &line.device
                          : option == "--game-script" ? &line.gameScript
                          : option == "--transcript"  ? &line.transcript
                                                      : nullptr;
    if (target == nullptr) return failure("unknown option " + std::string(option));
    // An option in place of the value means the value was left out.
    if (i + 1 >= argc || std::string_view(argv[i + 1]).empty() || std::string_view(argv[i + 1]).starts_with("--")) {
      return failure("option " + std::string(option) + " needs a value");
    }
    *target = argv[++i];
  }
  // Empty can only mean the option was not given, because an empty value is refused above.
  if (line.device.empty()) {
    if (!home || home->empty()) return failure("HOME is not set: give the device folder with --device DIR");
    line.device = *home + "/.sarvendel/device";
  }
  return line;
}

std::string SarvendelCommandLine::gameScriptProblem(const std::string& path) {
  // Cleared so that a zero afterwards means no call gave a reason; the message then falls back to
  // EIO.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "r");
  // A folder opens but gives a read error.
  const bool readable = file != nullptr && (std::fgetc(file) != EOF || !std::ferror(file));
  // Saved before fclose(), which may overwrite errno. An empty file counts as readable: fgetc()
  // gives EOF there without setting the error flag.
  const int error = errno;
  if (file != nullptr) std::fclose(file);
  if (readable) return "";
  return "cannot read the game script " + path + ": " + std::strerror(error != 0 ? error : EIO);
}

std::string SarvendelCommandLine::usage() {
  return "usage: Sarvendel [--device DIR] [--game-script FILE] [--transcript FILE]\n"
         "  --device DIR        the simulated device folder (default: $HOME/.sarvendel/device),\n"
         "                      created with the default settings when new\n"
         "  --game-script FILE  the game script the Unity runtime plays (default: standard input)\n"
         "  --transcript FILE   write every message the game receives and every at-once answer,\n"
         "                      one line each\n"
         "  --help              this text\n";
}
