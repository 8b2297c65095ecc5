#pragma once
// Shared by the launch benchmarks: starts a program on a game script with its transcript going
// to a FIFO, so that the moment of the first transcript line is seen without polling.
// Not thread-safe; one launch at a time.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct Launch {
  pid_t child = -1;
  std::FILE* transcript = nullptr;
  double secondsToLine = 0;
  std::string line;  // empty when the transcript ended first
};

// Spawns `arguments` (arguments[0] the program) with "--transcript <fifo>" added, reads the
// transcript up to the first line starting with `prefix` (the messages the SDK sends by itself
// may come before it), and returns with the child still running; finish() ends the launch.
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A new folder of this process under the temporary folder; the caller removes it.
inline std::string makeBenchFolder() {
  namespace fs = std::filesystem;
  const std::string folder = (fs::temp_directory_path() / ("sarvendel-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(folder);
  return folder;
}

inline Launch launchToLine(std::vector<std::string> arguments, const std::string& fifo, const std::string& prefix) {
  ::unlink(fifo.c_str());
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + fifo);
  arguments.push_back("--transcript");
  arguments.push_back(fifo);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Launch launch;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&launch.child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::FILE* transcript = std::fopen(fifo.c_str(), "r");  // opens once the child opens it
  if (transcript == nullptr) throw std::runtime_error("cannot read " + fifo);
  std::string line;
  for (int c = std::fgetc(transcript); c != EOF; c = std::fgetc(transcript)) {
    if (c != '\n') {
      line += static_cast<char>(c);
    } else if (line.starts_with(prefix)) {
      launch.line = line;
      break;
    } else {
      line.clear();
    }
  }
  launch.secondsToLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  launch.transcript = transcript;
  return launch;
}

// Reads the rest of the transcript (the child must not write into a closed FIFO) and returns the
// child's exit status (128 + signal when a signal ended it).
inline int finish(Launch& launch) {
  while (std::fgetc(launch.transcript) != EOF) {
  }
  std::fclose(launch.transcript);
  int status = 0;
  ::waitpid(launch.child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace bench
