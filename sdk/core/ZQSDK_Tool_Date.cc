/*
 * Reads the device clock anew on every call and gives it as a number or digits.
 */
#include "sdk/core/ZQSDK_Tool_Date.h"

#include <cstdio>

#include "platform/task/Clock.h"

namespace {

// Rounds where the integer form truncates: 1700000000.6 gives "1700000001".
std::string wholeNumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

int64_t ZQSDK_Tool_Date::qp_getCurrentTimeToMilliSecond() {
  return static_cast<int64_t>(platform::Clock::current().now() * 1000);
}

std::string ZQSDK_Tool_Date::qp_getCurrentTimeBySecond() {
  return wholeNumberText(platform::Clock::current().now());
}

std::string ZQSDK_Tool_Date::qp_getCurrentTimeStringToMilliSecond() {
  return wholeNumberText(platform::Clock::current().now() * 1000);
}
