#pragma once
// The current time as numbers and texts, from the device clock (platform::Clock::current()),
// not the SDK clock that follows the publisher's server.
// Thread-safety: stateless; callable from any thread.

#include <cstdint>
#include <string>

class ZQSDK_Tool_Date {
 public:
  ZQSDK_Tool_Date() = delete;

  // Unix time × 1000, truncated.
  static int64_t qp_getCurrentTimeToMilliSecond();
  // Unix seconds as "%.0f" text (to the nearest whole second).
  static std::string qp_getCurrentTimeBySecond();
  // Unix time × 1000 as "%.0f" text.
  static std::string qp_getCurrentTimeStringToMilliSecond();
};
