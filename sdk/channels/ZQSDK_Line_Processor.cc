#include "sdk/channels/ZQSDK_Line_Processor.h"

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"

ZQSDK_Line_Processor& ZQSDK_Line_Processor::ShareInstance() {
  // Owned by a shared pointer, so that the kit can hold its delegate weakly.
  static platform::NoDestructor<std::shared_ptr<ZQSDK_Line_Processor>> instance(
      new ZQSDK_Line_Processor());
  return **instance;
}

void ZQSDK_Line_Processor::getLineUserInfo(const SucBlock& sucBlock, const FailBlock& failBlock) {
  setO_hadleSucBlock(sucBlock);
  setO_handleFailBlock(failBlock);
  kits::LineLogin& login = kits::LineLogin::shared();
  login.setDelegate(shared_from_this());
  login.startLogin({"profile"});
}

void ZQSDK_Line_Processor::processOpenURL(const platform::Url& url,
                                          const platform::Dictionary& /*options*/) {
  if (url.text.starts_with("line3rdp")) kits::LineLogin::shared().handleOpenURL(url);
}

void ZQSDK_Line_Processor::lineLogin_didLogin(kits::LineLogin& /*login*/,
                                              const std::optional<kits::LineCredential>& credential,
                                              const std::optional<kits::LineProfile>& profile,
                                              const std::optional<kits::KitError>& error) {
  // Copies: a block may start the next login, which replaces the pending ones.
  const SucBlock sucBlock = o_hadleSucBlock_;
  const FailBlock failBlock = o_handleFailBlock_;
  if (error) {
    platform::systemLog(platform::format("Error: %@", error->message));
    if (failBlock) failBlock(kErrorLogin, error->message);
    return;
  }
  if (sucBlock) {
    sucBlock({{"access_token", credential ? credential->accessToken : ""},
              {"user_id", profile ? profile->userID : ""}});
  }
}

void ZQSDK_Line_Processor::resetForTesting() {
  ZQSDK_Line_Processor& instance = ShareInstance();
  instance.o_hadleSucBlock_ = nullptr;
  instance.o_handleFailBlock_ = nullptr;
}
