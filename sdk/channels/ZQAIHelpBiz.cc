/*
 * Connects the game to the support kit in both directions. initAIHelp() starts the kit from the
 * cached configuration; once the kit reports that it is ready, the game is told and the URL and
 * unread-count callbacks are installed. Those callbacks are free functions without state, so they
 * fetch the game's blocks from the shared instance, where a mutex guards them.
 */
#include "sdk/channels/ZQAIHelpBiz.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kits/SupportKit.h"
#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_Tool_POI.h"

namespace {

// Message code that tells the game the support kit is initialized.
constexpr int64_t kSupportReady = 2000;

// A missing or non-text entry becomes nullopt, which stays distinct from a configured "".
std::optional<std::string> configText(const platform::Value& config, std::string_view key) {
  const std::string* text = config[key].text();
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// What the kit's text parameters get of a game value (see the contract).
std::string kitText(const platform::Value& value) {
  if (value.isText()) return *value.text();
  if (value.isNumber()) return value.describe();
  return "";
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Spaces around a
// comma stay in the tags.
std::vector<std::string> splitTags(const std::string& text) {
  std::vector<std::string> tags;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    tags.push_back(text.substr(start, comma - start));
  }
  tags.push_back(text.substr(start));
  return tags;
}

void aiHelpSpecificUrlCallback(const char* url) {
  // Works on a copy, so the block runs without the mutex held and may itself install another block
  // without a deadlock.
  const ZQAIHelpBiz::ReceiverBlock block = ZQAIHelpBiz::ShareInstance().o_AIHelpSpecificUrlBlock();
  if (block) {
    block(ZQSDK_Tool_POI::IOSToUnitySuc(
        platform::Dictionary{{"specificUrl", url != nullptr ? url : ""}}));
  }
}

void aiHelpUnreadCountCallback(int count) {
  const ZQAIHelpBiz::ReceiverBlock block = ZQAIHelpBiz::ShareInstance().o_AIHelpUnreadMsgBlock();
  if (block) {
    // The count is sent as text: 3 becomes "3".
    block(ZQSDK_Tool_POI::IOSToUnitySuc(
        platform::Dictionary{{"unreadCount", platform::format("%d", count)}}));
  }
}

void aiHelpInitializedCallback() {
  ZQPublicSDK::singleton().sendMsg({}, kSupportReady);
  kits::SupportKit& kit = kits::SupportKit::shared();
  kit.setOnSpecificUrlClickedCallback(aiHelpSpecificUrlCallback);
  // Polling starts here rather than in initAIHelp(), so it does not begin before the kit is ready.
  kit.startUnreadMessageCountPolling(aiHelpUnreadCountCallback);
}

}  // namespace

ZQAIHelpBiz& ZQAIHelpBiz::ShareInstance() {
  static platform::NoDestructor<ZQAIHelpBiz> instance([] { return ZQAIHelpBiz(); });
  return *instance;
}

void ZQAIHelpBiz::initAIHelp() {
  const platform::Value config = ZQCache::getConfigInfo();
  kits::SupportKit& kit = kits::SupportKit::shared();
  kit.init(configText(config, "aihelp_apiKey"), configText(config, "aihelp_domain"),
           configText(config, "aihelp_appid"));
  kit.setOnInitializedCallback(aiHelpInitializedCallback);
  kit.enableLogging(false);
  ZQ_LOG(platform::format("AIHelp Version-->%@", kits::SupportKit::sdkVersion()));
}

void ZQAIHelpBiz::setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                                    const platform::Value& serverID,
                                    const platform::Value& userTags) {
  kits::SupportUserConfigBuilder builder;
  builder.setUserId(kitText(userID)).setUserName(kitText(userName)).setServerId(kitText(serverID));
  // Empty tags must not reach splitTags(), which would turn "" into a list holding one empty tag.
  if (!ZQSDK_Tool::isEmpty(userTags)) builder.setUserTags(splitTags(kitText(userTags)));
  kits::SupportKit::shared().updateUserInfo(builder.build());
}

// A standard exception from the builder or the kit ends in the log, so the caller gets no sign
// that nothing was shown.
void ZQAIHelpBiz::showRPAWithEntranceId(const platform::Value& entranceId,
                                        const platform::Value& msg) {
  try {
    kits::SupportApiConfigBuilder builder;
    builder.setEntranceId(kitText(entranceId)).setWelcomeMessage(kitText(msg));
    kits::SupportKit::shared().show(builder.build());
  } catch (const std::exception& error) {
    ZQ_LOG(platform::format("showRPAWithEntranceId error-->%@", error.what()));
  }
}

void ZQAIHelpBiz::setAIHelpLanguage(const platform::Value& language) {
  kits::SupportKit::shared().updateSDKLanguage(kitText(language));
}

// Returns a copy made under the lock; a reference would let a setter on another thread replace the
// block while it is being used.
ZQAIHelpBiz::ReceiverBlock ZQAIHelpBiz::o_AIHelpUnreadMsgBlock() const {
  platform::MutexLock lock(mutex_);
  return unreadMsgBlock_;
}

void ZQAIHelpBiz::setO_AIHelpUnreadMsgBlock(ReceiverBlock block) {
  platform::MutexLock lock(mutex_);
  unreadMsgBlock_ = std::move(block);
}

ZQAIHelpBiz::ReceiverBlock ZQAIHelpBiz::o_AIHelpSpecificUrlBlock() const {
  platform::MutexLock lock(mutex_);
  return specificUrlBlock_;
}

void ZQAIHelpBiz::setO_AIHelpSpecificUrlBlock(ReceiverBlock block) {
  platform::MutexLock lock(mutex_);
  specificUrlBlock_ = std::move(block);
}
