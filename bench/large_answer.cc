// An answer of 100,000 keys on its way to the game: parsed, masked for the request log and
// stripped of credentials, as the HTTP client and the account flow do with every answer.
// Last line: the best of five runs, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/account/ZQCredentialFilter.h"
#include "sdk/net/RequestLogMask.h"

int main() {
  constexpr int kKeys = 100000;
  std::string text = "{\"code\":200,\"result\":{";
  for (int i = 0; i < kKeys; ++i) {
    if (i > 0) text += ',';
    text += "\"key" + std::to_string(i) + "\":\"value" + std::to_string(i) + "\"";
  }
  text += ",\"token\":\"t\"}}";

  double best = 1e300;
  size_t kept = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const platform::Value answer = platform::json::parse(text);
    const platform::Value masked = RequestLogMask::masked(answer);
    const platform::Value filtered = ZQCredentialFilter::withoutCredentials(answer["result"]);
    kept = filtered.dictionary() != nullptr ? filtered.dictionary()->size() : 0;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    if (masked["result"]["token"].textOr() != RequestLogMask::kMask) return 1;
  }
  if (kept != static_cast<size_t>(kKeys)) return 1;
  std::printf("answer of 100000 keys parsed, masked and filtered: %.1f ms (target < 1000)\n", best);
  return 0;
}
