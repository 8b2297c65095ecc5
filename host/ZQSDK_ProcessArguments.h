#pragma once
// The process arguments as the program entry received them, kept in this process so that the
// loader can tell its own argument vector from an address that the user defaults kept from an
// earlier run (the defaults persist; a stale address must never be followed).
// Thread-safety: set once by the entry before the application starts; read on the main thread.

#include <string>

class ZQSDK_ProcessArguments {
 public:
  ZQSDK_ProcessArguments() = delete;

  static void set(int argc, char** argv);
  static int argc();
  static char** argv();
  // The vector whose address `text` holds as "%p" text, when it is this run's own; else nullptr.
  static char** vectorFromText(const std::string& text);
};
