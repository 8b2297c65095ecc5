/*
 * Ends the share dialogs: playAnswer() turns the scripted setting into an outcome,
 * failWithoutShowing() supplies a failure, and both go through finish(). That writes the record at
 * once and posts the delegate's callback to the main loop, so the record exists before the
 * delegate hears anything.
 */
#include "kits/FacebookShareSharer.h"

#include <utility>

#include "kits/FacebookKit.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"

namespace kits {

FacebookSharer::FacebookSharer(std::optional<FacebookShareContent> content,
                               std::weak_ptr<FacebookSharingDelegate> delegate)
    : recorder_(std::string(kFacebookKitName)),
      content_(std::move(content)),
      delegate_(std::move(delegate)) {}

FacebookSharer::~FacebookSharer() = default;

KitError FacebookSharer::invalidContentError() {
  return KitError{std::string(kFacebookShareErrorDomain), kShareErrorInvalidContent,
                  "The content is not valid for sharing."};
}

// Tests "cancel" first, then an error dictionary; whatever is left completes, including a text
// other than "cancel".
void FacebookSharer::playAnswer(platform::Dictionary details) {
  const platform::Value answer = platform::Device::current().setting("facebookShareAnswer");
  if (answer.textOr() == "cancel") {
    finish(std::move(details), Outcome::kCancelled, {}, std::nullopt);
  } else if (answer["error"].isDictionary()) {
    finish(std::move(details), Outcome::kFailed, {},
           KitError::fromScript(std::string(kFacebookShareErrorDomain), answer["error"]));
  } else {
    // The pointer is null when "results" is no dictionary, which gives empty results. finish()
    // receives a copy, so nothing refers to `answer` after this call.
    const platform::Dictionary* results = answer["results"].dictionary();
    finish(std::move(details), Outcome::kCompleted, results ? *results : platform::Dictionary{},
           std::nullopt);
  }
}

void FacebookSharer::failWithoutShowing(platform::Dictionary details,
                                        std::optional<KitError> error) {
  finish(std::move(details), Outcome::kFailed, {}, std::move(error));
}

void FacebookSharer::finish(platform::Dictionary details, Outcome outcome,
                            platform::Dictionary results, std::optional<KitError> error) {
  if (content_) details.set("content", describeShareContent(*content_));
  details.set("outcome", outcome == Outcome::kCompleted   ? "completed"
                         : outcome == Outcome::kCancelled ? "cancelled"
                                                          : "failed");
  if (error) details.set("error", error->toDictionary());
  recorder_.record("share", details);
  platform::MainLoop::main().post(
      [self = shared_from_this(), outcome, results = std::move(results), error = std::move(error)] {
        // Locked when the task runs, not when it is posted: a delegate released in between gets no
        // callback, though the share is already recorded. The local pointer keeps the delegate
        // alive during its callback.
        const std::shared_ptr<FacebookSharingDelegate> delegate = self->delegate_.lock();
        if (!delegate) return;
        switch (outcome) {
          case Outcome::kCompleted:
            delegate->sharerDidComplete(*self, results);
            break;
          case Outcome::kCancelled:
            delegate->sharerDidCancel(*self);
            break;
          case Outcome::kFailed:
            delegate->sharerDidFail(*self, error);
            break;
        }
      });
}

}  // namespace kits
