// The facade's customer-support, regional-partner and sharing operations.

#include "sdk/channels/ZQAIHelpBiz.h"
#include "sdk/channels/ZQSDK_Tavrin_Processor.h"
#include "sdk/channels/ZQShareBiz.h"
#include "sdk/core/ZQPublicSDK.h"

// Passes support, partner and sharing calls on to three components held in two ways. Support and
// the regional partner are reached through their own singletons, while sharing uses the facade's
// shareBiz() slot, which setShareBiz() can replace. Arguments go through in the order given, and
// the partner and share calls hand over the caller's handler, so the component decides when it is
// answered.
void ZQPublicSDK::initAIHelp() { ZQAIHelpBiz::ShareInstance().initAIHelp(); }

void ZQPublicSDK::setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                                    const platform::Value& serverID,
                                    const platform::Value& userTags) {
  ZQAIHelpBiz::ShareInstance().setAIHelpUserName(userName, userID, serverID, userTags);
}

void ZQPublicSDK::setAIHelpLanguage(const platform::Value& language) {
  ZQAIHelpBiz::ShareInstance().setAIHelpLanguage(language);
}

void ZQPublicSDK::tavrinRealNameWithAccountId(const platform::Value& accountId,
                                              const platform::Value& serverId,
                                              const platform::Value& serverName,
                                              const platform::Value& characterId,
                                              const platform::Value& characterName,
                                              const ZQSDK_CompletionHandler& handler) {
  ZQSDK_Tavrin_Processor::ShareInstance().startRealNameFlowWithAccountId(
      accountId, serverId, serverName, characterId, characterName, handler);
}

void ZQPublicSDK::shareWithMsgType(int64_t type, const platform::Value& message,
                                   const ZQSDK_CompletionHandler& handler) {
  // The shared pointer returned by shareBiz() lives until this call ends, so setShareBiz() on
  // another thread cannot destroy the component halfway through. The components lock is already
  // released by then.
  shareBiz()->shareWithType(type, message, handler);
}
