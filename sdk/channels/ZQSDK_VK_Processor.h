#pragma once
// The SDK's channel to VK: starts the VK kit from the configuration's "vkAppId", runs a VK login
// and turns its token into the credential that the account component posts, signs the player
// out of the kit, and hands the kit the URLs that are VK's.
//
// Contract:
// - vkInitStatus is clear at launch and set by the first start that finds "vkAppId"; never
//   cleared. Before it is set, logins and sign-outs fail with 500004 "vkSDK未初始化".
// - A login stores its two blocks as the pending ones (o_getVKInfo_handle...), registers the
//   shared instance as the kit's delegate and wakes up the kit's stored login. The wake-up
//   answer goes to the blocks given with its own call; the kit's delegate callbacks go to the
//   pending blocks, so a second login started before the first has answered takes both over.
// - The credential is the single-line JSON text of {"access_token", "user_id"}.
// - Failure codes: 500001 authorization without token ("error:<kit error>") or failed
//   ("获取vk用户信息失败"); 500002 no stored login and no VK app ("设备未安装vk应用"); 500003 no
//   "vkAppId" at start; 500004 not started.
// - processOpenURL() hands the kit only URLs whose text begins with "vk" (case-sensitive).
// Thread-safety: the flag is atomic; everything else belongs to the main thread, where the kit
// answers too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kits/VKSdk.h"
#include "platform/base/Value.h"

class ZQSDK_VK_Processor : public kits::VKSdkDelegate,
                           public std::enable_shared_from_this<ZQSDK_VK_Processor> {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorAuthorization = 500001;
  static constexpr int64_t kErrorNoApp = 500002;
  static constexpr int64_t kErrorNotConfigured = 500003;
  static constexpr int64_t kErrorNotStarted = 500004;

  static ZQSDK_VK_Processor& ShareInstance();

  void initVKSDK(const SucBlock& sucBlock, const FailBlock& failBlock);
  // sucBlock gets the credential's JSON text.
  void getVKUserInfo(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void resetUserInfoWithSucCallBack(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void processOpenURL(const platform::Url& url, const platform::Dictionary& options);

  const SucBlock& o_getVKInfo_handleSucBlock() const { return o_getVKInfo_handleSucBlock_; }
  void setO_getVKInfo_handleSucBlock(SucBlock block) { o_getVKInfo_handleSucBlock_ = std::move(block); }
  const FailBlock& o_getVKInfo_handleFailBlock() const { return o_getVKInfo_handleFailBlock_; }
  void setO_getVKInfo_handleFailBlock(FailBlock block) {
    o_getVKInfo_handleFailBlock_ = std::move(block);
  }

  void vkSdkAccessAuthorizationFinishedWithResult(const kits::VKAuthorizationResult& result) override;
  void vkSdkUserAuthorizationFailed() override;

  static bool vkInitStatus();
  // Clears the started flag and the pending blocks, as in a fresh process.
  static void resetForTesting();

 private:
  ZQSDK_VK_Processor() = default;

  SucBlock o_getVKInfo_handleSucBlock_;
  FailBlock o_getVKInfo_handleFailBlock_;
};
