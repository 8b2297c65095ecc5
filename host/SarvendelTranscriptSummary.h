#pragma once
// Turns the lines of a Sarvendel transcript into lines a person reads at a glance:
//   "1000 login                  ok    sub 0  code 200 \"登录成功\"  result {...}"
//   "at-once f_getDeviceIP       = \"127.0.0.1\""
// The message's "result" text is shown as the compact JSON it holds, shortened past 200
// characters. A line of no known kind is shown as it is.
// Thread-safety: stateless.

#include <cstdint>
#include <string>
#include <string_view>

class SarvendelTranscriptSummary {
 public:
  SarvendelTranscriptSummary() = delete;

  static std::string describeLine(std::string_view line);
  // What a message type means ("login", "purchase verified" ...); "type N" for an unknown one.
  static std::string typeName(int64_t type);
};
