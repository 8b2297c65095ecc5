#pragma once
// FacebookSharer: what the Facebook kit's share dialogs have in common (FacebookShareDialog for
// the feed, FacebookShareMessageDialog for Messenger): their content, their delegate and how a
// shown dialog ends.
//
// Contract:
// - The delegate is held weakly and hears exactly one of its three callbacks per show(),
//   later on the main loop, never inside show(); the dialog keeps itself alive until then.
// - What the player does in a dialog that reaches the screen comes from the device setting
//   "facebookShareAnswer" (scripting surface):
//     "post", or no setting         the share completes, with no results
//     {"results": {...}}            the share completes with those results
//     "cancel"                      the player cancels
//     {"error": {"code", "message"}} the share fails with that error
// - Content the kit refuses (isValidShareContent()) fails with kShareErrorInvalidContent.
// - Every show() is recorded under kFacebookKitName:
//     share {"dialog": "feed"|"messenger", "mode" (feed only), "content" (describeShareContent,
//            absent when none), "outcome": "completed"|"cancelled"|"failed"}
// Thread-safety: main thread only; make dialogs with std::make_shared.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "kits/FacebookShareContent.h"
#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Value.h"

namespace kits {

inline constexpr std::string_view kFacebookShareErrorDomain = "com.facebook.sdk.share";
inline constexpr int64_t kShareErrorInvalidContent = 2;

class FacebookSharer;

class FacebookSharingDelegate {
 public:
  virtual ~FacebookSharingDelegate() = default;
  virtual void sharerDidComplete(FacebookSharer& sharer, const platform::Dictionary& results) = 0;
  // `error` is none when the dialog could not even start, e.g. its app is missing.
  virtual void sharerDidFail(FacebookSharer& sharer, const std::optional<KitError>& error) = 0;
  virtual void sharerDidCancel(FacebookSharer& sharer) = 0;
};

class FacebookSharer : public std::enable_shared_from_this<FacebookSharer> {
 public:
  virtual ~FacebookSharer();
  FacebookSharer(const FacebookSharer&) = delete;
  FacebookSharer& operator=(const FacebookSharer&) = delete;

  const std::optional<FacebookShareContent>& shareContent() const { return content_; }

  virtual bool canShow() const = 0;
  // True when the dialog reached the screen; either way the delegate hears the outcome.
  virtual bool show() = 0;

 protected:
  FacebookSharer(std::optional<FacebookShareContent> content,
                 std::weak_ptr<FacebookSharingDelegate> delegate);

  // The dialog is on screen: plays the player's answer. `details` names the dialog for the
  // record.
  void playAnswer(platform::Dictionary details);
  // The dialog could not show: fails with `error` (none: without an error).
  void failWithoutShowing(platform::Dictionary details, std::optional<KitError> error);
  // The refusal of invalid content.
  static KitError invalidContentError();

 private:
  enum class Outcome { kCompleted, kCancelled, kFailed };
  void finish(platform::Dictionary details, Outcome outcome, platform::Dictionary results,
              std::optional<KitError> error);

  const KitRecorder recorder_;
  const std::optional<FacebookShareContent> content_;
  const std::weak_ptr<FacebookSharingDelegate> delegate_;
};

}  // namespace kits
