#pragma once
// PushService: stand-in for the remote-push service client. The app sets it up with its app
// key, registers for remote notifications through it, hands it the device token, and keeps
// tags on the service for this device; the service gives the device a registration id and
// delivers custom messages (pushes that carry data for the app instead of an alert).
//
// Contract:
// - setup() with a non-blank app key sets the service up (a later setup() replaces the values).
//   A blank app key is refused with one system log line. The device setting
//   "pushSetupException" (text) makes setup() throw std::runtime_error with that reason.
// - Tag operations and registrationID() answer through their completion, later, on the
//   service's own serial queue, never inside the call, with result code kResultOk or an error
//   code. Before set-up they answer kResultNotSetUp. Tags must be valid (filterValidTags) and
//   at most kMaxTags may be kept; a failing operation changes nothing. The completion gets the
//   tags of the request (for getTags: the tags kept) and the request's sequence number.
// - Tags are kept in <device>/Library/PushService/tags.plist, so they survive a restart.
// - Custom messages are posted, on the service's queue, as the notification
//   kCustomMessageNotification on platform::NotificationCenter::defaultCenter(), with the
//   message as user info and no object. A message that arrives before set-up is lost.
// - registerForRemoteNotifications() asks the device's user-notification centre for
//   authorization with the entity's types (UserNotificationAuthorizationOption bits) and, when
//   a delegate is given, makes it the centre's delegate.
// - Every call is recorded in <device>/kits/push-service.jsonl (KitRecorder). The app key is a
//   service key: records show only whether one was given.
//     setDebugMode {}   registerForRemoteNotifications {"types", "delegate"}
//     setup {"appKey": "<hidden>" or "", "channel", "production", "advertisingIdentifier",
//            "launchOptions"}   resetBadge {}   registerDeviceToken {"token": hex}
//     addTags / setTags / deleteTags {"tags", "seq", "code"}   cleanTags / getTags {"seq", "code"}
//     registrationID {"code", "registrationID"}   customMessage {"message", "delivered"}
//
// Scripting surface (device settings, see platform::Device::setSettingForTesting):
//   "pushRegistrationId"    text: the registration id (default: one derived from the device
//                           folder and the app key, the same for every run)
//   "pushRegistrationCode"  number: registrationID() fails with this result code
//   "pushTagResults"        {"add"|"set"|"delete"|"clean"|"get": number}: that operation fails
//                           with this result code
//   "pushSetupException"    text: setup() throws with this reason
// and postCustomMessageForTesting() below.
// Thread-safety: every member may be called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/Queues.h"

namespace kits {

// What the app asks to show of remote notifications.
struct PushRegistrationEntity {
  uint32_t types = 0;  // platform::UserNotificationAuthorizationOption bits
};

class PushService {
 public:
  static constexpr int64_t kResultOk = 0;
  static constexpr int64_t kResultNotSetUp = 6001;
  static constexpr int64_t kResultInvalidTags = 6002;  // empty request or an invalid tag
  static constexpr int64_t kResultTooManyTags = 6003;
  static constexpr int64_t kResultServerError = 6004;  // the service could not keep the change

  static constexpr size_t kMaxTags = 1000;
  static constexpr size_t kMaxTagBytes = 40;
  static constexpr int64_t kVersion = 10200;

  static constexpr char kCustomMessageNotification[] = "PushServiceDidReceiveCustomMessage";

  using TagsCompletion =
      std::function<void(int64_t resultCode, const std::set<std::string>& tags, int64_t seq)>;
  using RegistrationIDCompletion =
      std::function<void(int64_t resultCode, const std::string& registrationID)>;

  static PushService& shared();

  // Verbose output: the service writes what it does to the system log.
  void setDebugMode();
  static int64_t version() { return kVersion; }
  void registerForRemoteNotifications(
      const PushRegistrationEntity& entity,
      std::weak_ptr<platform::UserNotificationCenterDelegate> delegate = {});
  void setup(const platform::Dictionary& launchOptions, const std::string& appKey,
             const std::string& channel, bool production,
             const std::string& advertisingIdentifier);
  // Sets the badge number the service keeps for this device to 0 (recorded only: nothing here
  // raises it).
  void resetBadge();
  void registerDeviceToken(const platform::Data& token);

  // The valid tags of `tags`: non-empty, at most kMaxTagBytes bytes of UTF-8, made of letters,
  // digits, "_!@#$&*+=.|" and characters outside ASCII.
  static std::set<std::string> filterValidTags(const std::set<std::string>& tags);

  void addTags(const std::set<std::string>& tags, TagsCompletion completion, int64_t seq);
  void setTags(const std::set<std::string>& tags, TagsCompletion completion, int64_t seq);
  void deleteTags(const std::set<std::string>& tags, TagsCompletion completion, int64_t seq);
  void cleanTags(TagsCompletion completion, int64_t seq);
  void getTags(TagsCompletion completion, int64_t seq);
  void registrationID(RegistrationIDCompletion completion);

  bool isSetUp() const;
  bool isDebugMode() const;
  bool isProduction() const;
  std::optional<platform::Data> deviceToken() const;

  // Scripting surface for tests.
  // A custom message reaches the device: posted on the service's queue once set up (true);
  // before set-up it is lost (false).
  bool postCustomMessageForTesting(platform::Dictionary message);
  // Back to the state of a fresh process (not set up, no token, debug off). Kept tags
  // and records stay, as they live in the device folder.
  void resetForTesting();

 private:
  enum class TagChange { kAdd, kSet, kDelete, kClean };

  PushService();
  void changeTags(TagChange change, std::set<std::string> tags, TagsCompletion completion,
                  int64_t seq);
  // The result code a scripted "pushTagResults" entry sets for `operation`, else kResultOk.
  static int64_t scriptedTagResult(std::string_view operation);
  void debugLog(const std::string& line) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool setUp_ GUARDED_BY(mutex_) = false;  // like the fields below
  bool debug_ = false;
  bool production_ = true;
  std::string appKey_;
  std::optional<platform::Data> deviceToken_;
  // Last: destroyed first, so that no task of it runs on a half-destroyed service.
  platform::SerialQueue queue_;
};

}  // namespace kits
