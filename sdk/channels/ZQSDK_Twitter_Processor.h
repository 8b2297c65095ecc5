#pragma once
// The SDK's channel to Twitter: starts the Twitter kit from the configuration's consumer key and
// secret, runs a Twitter login and turns its session into the credential that the account
// component posts, and hands the kit the URLs that are Twitter's.
//
// Contract:
// - twitterInitStatus is clear at launch and set by the first start that finds both
//   "twitter_app_id" and "twitter_app_secret"; never cleared.
// - Failure codes: 2000001 the kit's login failed (its error's text); 2000002 the Twitter app is
//   not installed ("设备未安装twitter应用"); 2000003 a start without both keys
//   ("未配置twitter应用信息（后台应用编号、秘钥）"); 2000004 a login before the start
//   ("SDK未初始化").
// - The credential is the single-line JSON text of {"auth_token", "token_secret", "user_id"}.
// - Starts and refusals answer during the call, the kit's login later on the main thread.
// - processOpenURL() hands the kit only URLs whose text begins with "twitter" (case-sensitive).
// Thread-safety: the flag is atomic; the operations belong to the main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Value.h"

class ZQSDK_Twitter_Processor {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorLogin = 2000001;
  static constexpr int64_t kErrorNoApp = 2000002;
  static constexpr int64_t kErrorNotConfigured = 2000003;
  static constexpr int64_t kErrorNotStarted = 2000004;

  ZQSDK_Twitter_Processor() = delete;

  static void initTwitterSDK(const SucBlock& sucBlock, const FailBlock& failBlock);
  // sucBlock gets the credential's JSON text.
  static void getTwitterUserInfo(const SucBlock& sucBlock, const FailBlock& failBlock);
  // The system can open "twitterauth://".
  static bool isInstallTwitter();
  static void processOpenURL(const platform::Url& url, const platform::Dictionary& options);

  static bool twitterInitStatus();
  // Clears the started flag, as in a fresh process.
  static void resetForTesting();
};
