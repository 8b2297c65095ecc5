#pragma once
// The SDK's customer-support component: starts the support kit with the configured keys, tells
// the game when support is ready (message 2000 through the facade), hands the unread-message
// count and the links the player taps to their receivers, and passes user information, support
// screens and the language to the kit.
//
// Contract:
// - initAIHelp() starts the kit with "aihelp_apiKey", "aihelp_domain" and "aihelp_appid" of the
//   configuration (none for a missing or non-text value) every time it is called, switches the
//   kit's own logging off and logs "AIHelp Version-->%@".
// - At each ready callback: the facade's sendMsg() gets {} with type 2000, then the link
//   callback is set and the unread-count polling started.
// - The receivers get {"result": {"unreadCount": "%d"}} for every poll (0 included) and
//   {"result": {"specificUrl": the link or ""}} for every tapped link; an unset receiver drops
//   them. Nothing is queued.
// - Texts handed to the kit: a text as it is, a number as its "%@" text, anything else "".
//   Tags are the tag text split at every "," (pieces untrimmed, empty ones kept), set only when
//   the text is not blank.
// - showRPAWithEntranceId() catches what the kit raises and logs
//   "showRPAWithEntranceId error-->%@".
// Thread-safety: the kit's callbacks, and so messages 2000, 2001 and 2002, arrive on the kit's
// own thread; the receivers are guarded, so they may be set on one thread while the kit calls
// on another. The operations may be called from any thread.

#include <functional>
#include <mutex>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

class ZQAIHelpBiz {
 public:
  using ReceiverBlock = std::function<void(const platform::Dictionary& result)>;

  static ZQAIHelpBiz& ShareInstance();

  void initAIHelp();
  void setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                         const platform::Value& serverID, const platform::Value& userTags);
  static void showRPAWithEntranceId(const platform::Value& entranceId, const platform::Value& msg);
  void setAIHelpLanguage(const platform::Value& language);

  ReceiverBlock o_AIHelpUnreadMsgBlock() const;
  void setO_AIHelpUnreadMsgBlock(ReceiverBlock block);
  ReceiverBlock o_AIHelpSpecificUrlBlock() const;
  void setO_AIHelpSpecificUrlBlock(ReceiverBlock block);

 private:
  ZQAIHelpBiz() = default;

  mutable platform::Mutex mutex_;
  ReceiverBlock unreadMsgBlock_ GUARDED_BY(mutex_);
  ReceiverBlock specificUrlBlock_ GUARDED_BY(mutex_);
};
