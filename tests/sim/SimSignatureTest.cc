// The simulator checks every request's signature as the SDK computes it.

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "sdk/net/RequestSignature.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;

constexpr const char* kHeartbeat = "/api/common/heartbeat";

platform::Value postRaw(const PublisherSim& sim, const std::string& path, const std::string& body) {
  auto result = sim.client().Post(path, body, "application/x-www-form-urlencoded");
  return result ? platform::json::parse(result->body) : platform::Value();
}

TEST(SimSignatureTest, SignedRequestIsAnswered) {
  PublisherSim sim;
  const platform::Value answer = sim.post(kHeartbeat, {});
  EXPECT_EQ(codeOf(answer), 200);
  EXPECT_TRUE(answer["result"].isDictionary());
}

TEST(SimSignatureTest, BadlySignedRequestsAreRefused) {
  PublisherSim sim;
  const Dictionary good = sim.signedParams({{"imei", "device-1"}});
  const auto changed = [&](const char* key, platform::Value value) {
    Dictionary copy = good;
    copy.set(key, std::move(value));
    return copy;
  };
  Dictionary unsignedParams = good;
  unsignedParams.erase("sign");
  Dictionary withoutAppId = good;
  withoutAppId.erase("app_id");
  const struct {
    const char* name;
    Dictionary params;
  } cases[] = {
      {"no sign", unsignedParams},
      {"empty sign", changed("sign", "")},
      {"wrong sign", changed("sign", std::string(32, '0'))},
      {"value changed after signing", changed("imei", "device-2")},
      {"parameter added after signing", changed("extra", "1")},
      {"no app_id", withoutAppId},
      {"other app_id", changed("app_id", PublisherSim::kToolAppId)},
      {"signed with the tools credentials", sim.signedToolParams({{"imei", "device-1"}})},
  };
  for (const auto& c : cases) {
    const platform::Value answer =
        postRaw(sim, "/api/user/account/guestLogin", PublisherSim::formEncode(c.params));
    EXPECT_EQ(codeOf(answer), 401) << c.name;
    EXPECT_FALSE(answer["msg"].textOr("").empty()) << c.name;
    EXPECT_TRUE(answer["result"].isAbsent()) << c.name;
  }
  EXPECT_EQ(codeOf(postRaw(sim, "/api/user/account/guestLogin", PublisherSim::formEncode(good))),
            200);
}

TEST(SimSignatureTest, RefusedRequestChangesNothing) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  Dictionary order = sim.signedParams(simtest::purchaseOrder(session));
  order.set("sign", std::string(32, 'f'));
  EXPECT_EQ(codeOf(postRaw(sim, "/api/recharge/create", PublisherSim::formEncode(order))), 401);
  Dictionary report = sim.signedParams({{"step", "10002"}});
  report.set("step", "10003");
  EXPECT_EQ(
      codeOf(postRaw(sim, "/api/game_trace/sdk_step_report", PublisherSim::formEncode(report))),
      401);
  EXPECT_TRUE(sim.orders().empty());
  EXPECT_TRUE(sim.traces().empty());
}

TEST(SimSignatureTest, AddressLookupTakesTheToolsCredentialsOnly) {
  PublisherSim sim;
  EXPECT_EQ(codeOf(sim.getTool("/api/Ip", {})), 200);
  auto result = sim.client().Get("/api/Ip?" + PublisherSim::formEncode(sim.signedParams({})));
  ASSERT_TRUE(result);
  EXPECT_EQ(codeOf(platform::json::parse(result->body)), 401);
}

// Nested values travel in the bracket form; the signature covers them as the sender had them:
// an array as its JSON text, a dictionary not at all.
TEST(SimSignatureTest, NestedValuesAreSignedAsTheSenderHadThem) {
  PublisherSim sim;
  Dictionary params{{"app_id", PublisherSim::kAppId},
                    {"tags", platform::Array{platform::Value("a/b"), platform::Value("c")}},
                    {"extra", Dictionary{{"k", "v"}}}};
  const std::string sign =
      RequestSignature::compute(params, PublisherSim::kAppSecret, PublisherSim::kSignPrefix);
  const std::string body = "app_id=" + std::string(PublisherSim::kAppId) +
                           "&tags%5B%5D=a%2Fb&tags%5B%5D=c&extra%5Bk%5D=v&sign=" + sign;
  EXPECT_EQ(codeOf(postRaw(sim, kHeartbeat, body)), 200);
}

}  // namespace
