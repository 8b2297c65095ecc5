// The simulator takes requests signed as worked out outside the project (Python's hashlib, with
// the simulator's test credentials) and refuses them once a value changes.

#include <string>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;

TEST(SimKnownSignaturesTest, KnownSignaturesAreTakenAndAChangedValueIsRefused) {
  PublisherSim sim;
  const struct {
    Dictionary params;
    const char* sign;
  } cases[] = {
      {{{"app_id", "20001"}, {"imei", "device-1"}, {"timestamp", "1700000000"}}, "c97044396179a672f1c1f4f9764ee249"},
      {{{"app_id", "20001"}, {"role_name", "玩家 1"}, {"timestamp", "1700000000"}}, "f5c28737b465941d00617f96ecc6a4e7"},
  };
  for (const auto& c : cases) {
    Dictionary request = c.params;
    request.set("sign", c.sign);
    auto answer = sim.client().Post("/api/common/heartbeat", PublisherSim::formEncode(request),
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(codeOf(platform::json::parse(answer->body)), 200) << c.sign;

    request.set("timestamp", "1700000001");
    answer = sim.client().Post("/api/common/heartbeat", PublisherSim::formEncode(request),
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(codeOf(platform::json::parse(answer->body)), 401) << c.sign;
  }
}

}  // namespace
