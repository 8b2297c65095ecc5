// The configuration as an integrator meets it: the shipped template names every key the SDK
// reads, and a service left off for want of its keys says so once.

#include <string>

#include <gtest/gtest.h>

#include "platform/codec/PropertyList.h"
#include "tests/host/SarvendelAppRun.h"

namespace {

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SarvendelConfigurationTest, TheTemplateListsEveryKeyWithAPlaceholder) {
  const platform::Value config =
      platform::plist::readFile(SARVENDEL_SOURCE_DIR "/resources/config/ZQPublicSDKConfig.plist");
  ASSERT_TRUE(config.isDictionary());
  for (const char* key :
       {"app_id", "app_secret", "ip_app_id", "ip_secret", "sign_prefix", "game_id", "platform_id", "adfrom",
        "adfrom2", "twitter_app_id", "twitter_app_secret", "vkAppId", "aihelp_apiKey", "aihelp_domain",
        "aihelp_appid", "AppsFlyerDevKey", "AppsFlyerAppID", "jgpush_app_token", "thinkingdata_app_id",
        "thinkingdata_server_url", "zq_channel_name", "ip_echo_url", "tavrin_access_token", "tavrin_web_origin"}) {
    EXPECT_FALSE(config[key].textOr().empty()) << key;
  }
  for (const char* table : {"HttpUrl", "HttpUrl_OutsideTest", "HttpUrl_CompanyTest"}) {
    const platform::Dictionary* sets = config[table].dictionary();
    ASSERT_NE(sets, nullptr) << table;
    for (const auto& [name, set] : *sets) {
      for (const char* url : {"loginUrl", "payUrl", "toolUrl", "traceUrl"}) {
        EXPECT_TRUE(set[url].textOr().starts_with("https://")) << table << " " << name << " " << url;
      }
    }
  }
}

TEST(SarvendelConfigurationTest, AServiceLeftOffForWantOfItsKeysSaysSoOnce) {
  SarvendelAppRun app(nullptr);  // its configuration has neither tracker's keys
  const AppRunResult result = app.play(app.writeScript(
      "activations.jsonl",
      "{\"event\": \"resignActive\"}\n{\"event\": \"becomeActive\"}\n"
      "{\"event\": \"resignActive\"}\n{\"event\": \"becomeActive\"}\n"
      "{\"call\": \"f_eventReport\", \"params\": {\"channel\": 7, \"eventKey\": \"level_up\"}}\n"
      "{\"wait\": 0.5}\n"));
  ASSERT_EQ(result.status, 0) << result.err << app.sdkLog();
  const std::string log = result.err + app.sdkLog();
  EXPECT_EQ(occurrences(log, "The analytics tracker stays off: the configuration has no \"thinkingdata_app_id\", "
                             "\"thinkingdata_server_url\""),
            1u)
      << log;
  EXPECT_EQ(occurrences(log, "The attribution tracker stays off: the configuration has no \"AppsFlyerDevKey\", "
                             "\"AppsFlyerAppID\""),
            1u)
      << log;
}

}  // namespace
