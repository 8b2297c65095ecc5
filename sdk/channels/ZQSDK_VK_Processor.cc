/*
 * Runs VK logins whose answers come back by two routes. A start reads the app id and sets one
 * process-wide flag, which logins and sign-outs check first. A login stores its blocks, registers
 * the delegate and wakes up the kit's session; a restored token is answered through the blocks
 * captured by that call, while a new authorization is answered through the delegate callbacks and
 * the stored blocks. Both routes build the credential with the same helper, so callers receive one
 * format.
 */
#include "sdk/channels/ZQSDK_VK_Processor.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

std::atomic<bool> g_vkInitStatus{false};

// The URL-open option naming the app that opened the URL.
constexpr char kSourceApplicationOption[] = "UIApplicationOpenURLOptionsSourceApplicationKey";

// The wake-up and every authorize() share this list, so a stored login is checked against the same
// rights that a new login requests.
const std::vector<std::string>& permissions() {
  static const platform::NoDestructor<std::vector<std::string>> list(std::vector<std::string>{
      kits::kVKPermissionFriends, kits::kVKPermissionWall,  kits::kVKPermissionPhotos,
      kits::kVKPermissionNoHttps, kits::kVKPermissionEmail, kits::kVKPermissionDocs});
  return *list;
}

std::string credentialText(const kits::VKAccessToken& token) {
  return ZQSDK_Tool::getJsonStrWithDic(
      platform::Dictionary{{"access_token", token.accessToken}, {"user_id", token.userId}});
}

// The configured text of `key`; "" when it is empty by ZQSDK_Tool::isEmpty.
std::string configured(const char* key) {
  // The app id need not be text in the configuration: a number goes through describe(), while text
  // is used unchanged.
  const platform::Value value = ZQCache::getConfigInfo()[key];
  if (ZQSDK_Tool::isEmpty(value)) return "";
  return value.isText() ? *value.text() : value.describe();
}

}  // namespace

// The constructor is private, which rules out make_shared. The shared pointer must own the object
// before getVKUserInfo() calls shared_from_this(), which throws std::bad_weak_ptr for an unowned
// object.
ZQSDK_VK_Processor& ZQSDK_VK_Processor::ShareInstance() {
  // Owned by a shared pointer, so that the kit can hold the delegate weakly.
  static platform::NoDestructor<std::shared_ptr<ZQSDK_VK_Processor>> instance(
      new ZQSDK_VK_Processor());
  return **instance;
}

void ZQSDK_VK_Processor::initVKSDK(const SucBlock& sucBlock, const FailBlock& failBlock) {
  // A repeated start succeeds before the configuration is read, so a changed app id has no effect
  // once the flag is set.
  if (g_vkInitStatus.load()) {
    if (sucBlock) sucBlock("已初始化");
    return;
  }
  const std::string appId = configured("vkAppId");
  // Without an app id the flag stays clear, so a later start can try again.
  if (!appId.empty()) {
    kits::VKSdk::shared().initialize(appId);
    g_vkInitStatus.store(true);
    if (sucBlock) sucBlock("VK初始化成功");
  } else if (failBlock) {
    failBlock(kErrorNotConfigured, "未配置vk应用信息（vk后台应用编号、秘钥）");
  }
  ZQ_LOG(platform::format("VKSDK Version--》%@", kits::VKSdk::apiVersion()));
}

void ZQSDK_VK_Processor::getVKUserInfo(const SucBlock& sucBlock, const FailBlock& failBlock) {
  if (!g_vkInitStatus.load()) {
    if (failBlock) failBlock(kErrorNotStarted, "vkSDK未初始化");
    return;
  }
  // Stored before the wake-up, because an authorize() made in its answer reports through the
  // delegate callbacks, which read only these members.
  setO_getVKInfo_handleSucBlock(sucBlock);
  setO_getVKInfo_handleFailBlock(failBlock);
  kits::VKSdk& sdk = kits::VKSdk::shared();
  sdk.registerDelegate(shared_from_this());
  sdk.wakeUpSession(permissions(), [sucBlock, failBlock](kits::VKAuthorizationState state,
                                                        const std::optional<kits::KitError>& error) {
    kits::VKSdk& sdk = kits::VKSdk::shared();
    if (state == kits::VKAuthorizationState::kAuthorized) {
      // Being authorized is not enough without a token to build the credential from; a new
      // authorization is started then, and its result reaches the delegate callbacks.
      if (std::optional<kits::VKAccessToken> token = sdk.accessToken()) {
        if (sucBlock) sucBlock(credentialText(*token));
      } else {
        sdk.authorize(permissions());
      }
    } else if (error) {
      // The error is tested before the app check, so a failed wake-up leads to a new authorization
      // whether or not the app is installed, and no block is called yet.
      sdk.authorize(permissions());
      ZQ_LOG(platform::format("wakeUpSessioncompleteBlock:%@", error->description()));
    } else if (sdk.vkAppMayBeInstalled()) {
      sdk.authorize(permissions());
    } else if (failBlock) {
      failBlock(kErrorNoApp, "设备未安装vk应用");
    }
  });
}

void ZQSDK_VK_Processor::resetUserInfoWithSucCallBack(const SucBlock& sucBlock,
                                                      const FailBlock& failBlock) {
  if (!g_vkInitStatus.load()) {
    if (failBlock) failBlock(kErrorNotStarted, "vkSDK未初始化");
    return;
  }
  kits::VKSdk::shared().forceLogout();
  if (sucBlock) sucBlock("vkSDK账号退出");
}

void ZQSDK_VK_Processor::processOpenURL(const platform::Url& url,
                                        const platform::Dictionary& options) {
  if (!url.text.starts_with("vk")) return;
  kits::VKSdk::shared().processOpenURL(
      url, options[kSourceApplicationOption].textOr());
}

void ZQSDK_VK_Processor::vkSdkAccessAuthorizationFinishedWithResult(
    const kits::VKAuthorizationResult& result) {
  // Copies: a block may start the next login, which replaces the pending ones.
  const SucBlock sucBlock = o_getVKInfo_handleSucBlock_;
  const FailBlock failBlock = o_getVKInfo_handleFailBlock_;
  // The token alone decides: a result carrying both a token and an error counts as a success.
  if (result.token) {
    if (sucBlock) sucBlock(credentialText(*result.token));
  } else if (failBlock) {
    const platform::Value error =
        result.error ? platform::Value(result.error->description()) : platform::Value();
    failBlock(kErrorAuthorization, platform::format("error:%@", error));
  }
}

void ZQSDK_VK_Processor::vkSdkUserAuthorizationFailed() {
  const FailBlock failBlock = o_getVKInfo_handleFailBlock_;
  if (failBlock) failBlock(kErrorAuthorization, "获取vk用户信息失败");
}

bool ZQSDK_VK_Processor::vkInitStatus() { return g_vkInitStatus.load(); }

void ZQSDK_VK_Processor::resetForTesting() {
  // Resets only this class's state; the kit itself is neither signed out nor uninitialized here.
  g_vkInitStatus.store(false);
  ZQSDK_VK_Processor& instance = ShareInstance();
  instance.o_getVKInfo_handleSucBlock_ = nullptr;
  instance.o_getVKInfo_handleFailBlock_ = nullptr;
}
