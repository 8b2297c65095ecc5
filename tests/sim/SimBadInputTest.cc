// Whatever a client sends, the simulator answers with a clear error and keeps serving.

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "sdk/net/RequestSignature.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::codeOf;

constexpr const char* kHeartbeat = "/api/common/heartbeat";
constexpr const char* kForm = "application/x-www-form-urlencoded";

TEST(SimBadInputTest, MalformedRequestsGetAnErrorAnswer) {
  PublisherSim sim;
  // The cases start from a properly signed body, so what is wrong is the piece added to it. For
  // example, "&x=%4" ends in the middle of an escape, and "&x=1&x=2" names one parameter twice.
  const std::string signedBody = PublisherSim::formEncode(sim.signedParams({}));
  const struct {
    const char* name;
    std::string path;
    std::string body;
    std::string contentType;
    int64_t code;
  } cases[] = {
      {"bad percent-encoding", kHeartbeat, signedBody + "&x=%zz", kForm, 400},
      {"truncated percent-encoding", kHeartbeat, signedBody + "&x=%4", kForm, 400},
      {"parameter without a name", kHeartbeat, signedBody + "&=1", kForm, 400},
      {"duplicate parameter", kHeartbeat, signedBody + "&x=1&x=2", kForm, 400},
      {"not UTF-8", kHeartbeat, signedBody + "&x=%C3%28", kForm, 400},
      {"unclosed bracket", kHeartbeat, signedBody + "&x%5Ba=1", kForm, 400},
      {"text and nested under one name", kHeartbeat, signedBody + "&x=1&x%5Bk%5D=2", kForm, 400},
      {"JSON body", kHeartbeat, R"({"app_id":"20001"})", "application/json", 400},
      {"unknown path", "/api/no/such/path", signedBody, kForm, 404},
  };
  for (const auto& c : cases) {
    // Posted through the raw client, because these bodies have to arrive exactly as written.
    auto result = sim.client().Post(c.path, c.body, c.contentType.c_str());
    // The result must exist before its body is read; this also catches a simulator that drops the
    // connection instead of answering.
    ASSERT_TRUE(result) << c.name;
    const platform::Value answer = platform::json::parse(result->body);
    EXPECT_EQ(codeOf(answer), c.code) << c.name;
    EXPECT_FALSE(answer["msg"].textOr("").empty()) << c.name;
  }
  // The same simulator must still serve a good request after all the bad ones.
  EXPECT_EQ(codeOf(sim.post(kHeartbeat, {})), 200);
}

TEST(SimBadInputTest, NonNumericTimestampIsRefused) {
  PublisherSim sim;
  platform::Dictionary params{{"app_id", PublisherSim::kAppId}, {"timestamp", "noon"}};
  // The signature is computed over the bad timestamp and so matches it. That leaves the timestamp
  // as the reason for the refusal.
  params.set("sign", RequestSignature::compute(params, PublisherSim::kAppSecret,
                                               PublisherSim::kSignPrefix));
  auto result = sim.client().Post(kHeartbeat, PublisherSim::formEncode(params), kForm);
  ASSERT_TRUE(result);
  EXPECT_EQ(codeOf(platform::json::parse(result->body)), 400);
}

TEST(SimBadInputTest, BodyAboveOneMebibyteIsRefused) {
  PublisherSim sim;
  // "x=" and 1,048,576 letters make 1,048,578 bytes, two above the bound. The later body has two
  // letters fewer and is exactly 1,048,576 bytes long.
  const std::string huge = "x=" + std::string(1024 * 1024, 'a');
  auto result = sim.client().Post(kHeartbeat, huge, kForm);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  EXPECT_EQ(codeOf(platform::json::parse(result->body)), 413);

  // At the bound, the body is read (and refused only for its missing signature).
  const std::string atBound = "x=" + std::string(1024 * 1024 - 2, 'a');
  auto read = sim.client().Post(kHeartbeat, atBound, kForm);
  ASSERT_TRUE(read);
  // 401 instead of 413 shows that the body passed the size check and got as far as the signature
  // check.
  EXPECT_EQ(codeOf(platform::json::parse(read->body)), 401);
  EXPECT_EQ(codeOf(sim.post(kHeartbeat, {})), 200);
}

TEST(SimBadInputTest, LargeSignedBodyIsServed) {
  PublisherSim sim;
  // 204,800 bytes, well under the one mebibyte bound. The recorded length is compared below to
  // show that nothing was cut off.
  const std::string stepInfo(200 * 1024, 's');
  EXPECT_EQ(codeOf(sim.post("/api/game_trace/step_report", {{"step_info", stepInfo}})), 200);
  const platform::Array reports = sim.traces();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["params"]["step_info"].textOr("").size(), stepInfo.size());
}

TEST(SimBadInputTest, ProgramRefusesAnIncompleteConfiguration) {
  // The constructor itself throws, so no simulator is left running. An empty sign prefix is
  // refused, and so is a product list given as text.
  EXPECT_THROW(PublisherSim({.extraConfig = {{"sign_prefix", ""}}}), std::runtime_error);
  EXPECT_THROW(PublisherSim({.extraConfig = {{"sim_products", "not a list"}}}), std::runtime_error);
}

}  // namespace
