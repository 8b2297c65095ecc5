/*
 * Starts the Twitter kit from configured keys and runs logins through it, with one process-wide
 * flag as the gate between the two. A login needs an earlier successful initTwitterSDK(), then the
 * installed app; its outcome comes back through the kit's completion, which turns a session into
 * JSON text or an error into a failure code.
 */
#include "sdk/channels/ZQSDK_Twitter_Processor.h"

#include <atomic>
#include <optional>

#include "kits/TwitterKit.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

std::atomic<bool> g_twitterInitStatus{false};

// The configured text of `key`; "" when it is empty by ZQSDK_Tool::isEmpty.
std::string configured(const platform::Value& config, const char* key) {
  const platform::Value& value = config[key];
  if (ZQSDK_Tool::isEmpty(value)) return "";
  // A number in the configuration is accepted too: it becomes its printed text, so 123 is used as
  // "123".
  return value.isText() ? *value.text() : value.describe();
}

}  // namespace

void ZQSDK_Twitter_Processor::initTwitterSDK(const SucBlock& sucBlock,
                                             const FailBlock& failBlock) {
  // A repeated start counts as success and leaves the running kit alone, without reading the
  // configuration again.
  if (g_twitterInitStatus.load()) {
    if (sucBlock) sucBlock("已初始化");
    return;
  }
  const platform::Value config = ZQCache::getConfigInfo();
  const std::string consumerKey = configured(config, "twitter_app_id");
  const std::string consumerSecret = configured(config, "twitter_app_secret");
  if (consumerKey.empty() || consumerSecret.empty()) {
    if (failBlock) failBlock(kErrorNotConfigured, "未配置twitter应用信息（后台应用编号、秘钥）");
    return;
  }
  kits::TwitterKit::shared().start(consumerKey, consumerSecret);
  // Set after the kit's start has returned, so a true flag means the keys were already handed
  // over.
  g_twitterInitStatus.store(true);
  if (sucBlock) sucBlock("初始化成功");
}

void ZQSDK_Twitter_Processor::getTwitterUserInfo(const SucBlock& sucBlock,
                                                 const FailBlock& failBlock) {
  if (!g_twitterInitStatus.load()) {
    if (failBlock) failBlock(kErrorNotStarted, "SDK未初始化");
    return;
  }
  if (!isInstallTwitter()) {
    if (failBlock) failBlock(kErrorNoApp, "设备未安装twitter应用");
    return;
  }
  // The blocks are captured by value because the login finishes after this call has returned, when
  // the caller's references may be gone.
  kits::TwitterKit::shared().logIn([sucBlock, failBlock](
                                       const std::optional<kits::TwitterSession>& session,
                                       const std::optional<kits::KitError>& error) {
    if (session) {
      if (sucBlock) {
        sucBlock(ZQSDK_Tool::getJsonStrWithDic(platform::Dictionary{
            {"auth_token", session->authToken},
            {"token_secret", session->authTokenSecret},
            {"user_id", session->userID}}));
      }
    } else if (failBlock) {
      // A session wins over an error. With neither, the caller still gets kErrorLogin, with an
      // empty message.
      failBlock(kErrorLogin, error ? error->message : "");
    }
  });
}

bool ZQSDK_Twitter_Processor::isInstallTwitter() {
  return platform::Application::shared().canOpenURL(platform::Url{"twitterauth://"});
}

void ZQSDK_Twitter_Processor::processOpenURL(const platform::Url& url,
                                             const platform::Dictionary& options) {
  if (url.text.starts_with("twitter")) kits::TwitterKit::shared().application_openURL(url, options);
}

bool ZQSDK_Twitter_Processor::twitterInitStatus() { return g_twitterInitStatus.load(); }

// The kit itself is not stopped, so the next initTwitterSDK() calls its start again.
void ZQSDK_Twitter_Processor::resetForTesting() { g_twitterInitStatus.store(false); }
