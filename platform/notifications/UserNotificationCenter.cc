/*
 * Runs authorization, scheduling and delivery of notifications over a store in the device folder,
 * with queue_ as the serial lane for completions and delegate callbacks. An added request is
 * written to the store, then a timer on queue_ asks the store whether it is due; what comes back
 * goes to the delegate, whose answer is written to the store. Timers carry only an identifier, so
 * the store alone decides what a firing timer does, and replaced or removed requests need no timer
 * cancelled. mutex_ guards just the delegate and the recorded option bits, and is released before
 * a callback runs.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/task/Clock.h"

namespace platform {
namespace {

constexpr const char kAuthorizationSetting[] = "notificationAuthorization";
constexpr const char kAnswerSetting[] = "notificationAuthorizationAnswer";
constexpr const char kCenterSetting[] = "notificationCenterSetting";
constexpr const char kAddErrorSetting[] = "notificationAddError";

std::optional<UserNotificationSetting> centerSettingNamed(const std::string& name) {
  if (name == "enabled") return UserNotificationSetting::kEnabled;
  if (name == "disabled") return UserNotificationSetting::kDisabled;
  if (name == "notSupported") return UserNotificationSetting::kNotSupported;
  return std::nullopt;
}

}  // namespace

void UserNotificationCenterDelegate::userNotificationCenter_willPresentNotification_withCompletionHandler(
    UserNotificationCenter&, const UserNotification&,
    std::function<void(uint32_t options)> completionHandler) {
  completionHandler(0);
}

void UserNotificationCenterDelegate::
    userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
        UserNotificationCenter&, const UserNotificationResponse&,
        std::function<void()> completionHandler) {
  completionHandler();
}

UserNotificationCenter& UserNotificationCenter::current() {
  static Mutex mutex;
  // Never destroyed: callers keep references for the process, and queued work may still run.
  static NoDestructor<std::map<std::string, std::unique_ptr<UserNotificationCenter>>> centers;
  Device& device = Device::current();
  // Held across lookup and creation, so that two threads asking first for one folder cannot build
  // two centres, each with its own timers.
  MutexLock lock(mutex);
  std::unique_ptr<UserNotificationCenter>& center = (*centers)[device.folder()];
  if (!center) center = std::make_unique<UserNotificationCenter>(device);
  return *center;
}

UserNotificationCenter::UserNotificationCenter(Device& device)
    : device_(device), store_(device.folder()), queue_("platform.usernotifications") {
  // One reading serves all pending requests. A request whose fire date has passed gets a negative
  // delay and is checked at once: fire date 105 at now 120 gives -15.
  double now = Clock::current().now();
  for (const UserNotificationCenterStore::Pending& pending : store_.pending()) {
    scheduleDelivery(pending.request.identifier, pending.fireDate - now);
  }
}

UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
  MutexLock lock(mutex_);
  delegate_ = std::move(delegate);
}

// The weak pointer is promoted under the lock, and the result keeps the delegate alive through the
// callback that uses it. Null when none is set or it is gone.
std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
  MutexLock lock(mutex_);
  return delegate_.lock();
}

// A decided value in the device setting wins; an absent, unknown or notDetermined one falls
// through to the answer kept in the store. With "denied" set and an authorized answer kept, the
// result is denied; with no setting, it is authorized. Nothing is cached, so a changed setting
// counts from the next call.
UserNotificationAuthorizationStatus UserNotificationCenter::status() const {
  Value setting = device_.setting(kAuthorizationSetting);
  std::optional<UserNotificationAuthorizationStatus> status;
  if (setting.isText()) status = authorizationStatusNamed(*setting.text());
  if (!setting.isAbsent() && !status) {
    systemLog("UserNotificationCenter: unknown " + std::string(kAuthorizationSetting) + " " +
              setting.describe() + "; treating it as notDetermined");
  }
  if (status.value_or(UserNotificationAuthorizationStatus::kNotDetermined) !=
      UserNotificationAuthorizationStatus::kNotDetermined) {
    return *status;
  }
  return store_.rememberedAnswer().value_or(UserNotificationAuthorizationStatus::kNotDetermined);
}

bool UserNotificationCenter::notificationsAllowed() const {
  UserNotificationAuthorizationStatus current = status();
  return current == UserNotificationAuthorizationStatus::kAuthorized ||
         current == UserNotificationAuthorizationStatus::kProvisional;
}

void UserNotificationCenter::requestAuthorization(uint32_t options,
                                                  AuthorizationCompletion completion) {
  {
    MutexLock lock(mutex_);
    authorizationRequests_.push_back(options);
  }
  queue_.async([this, completion = std::move(completion)] {
    bool granted = false;
    std::optional<UserNotificationError> error;
    // Checked on queue_, so that of two quick requests the second sees the answer the first has
    // kept and does not prompt again.
    if (status() != UserNotificationAuthorizationStatus::kNotDetermined) {
      granted = notificationsAllowed();
    } else {
      std::string answer = device_.setting(kAnswerSetting).textOr("grant");
      // An error keeps no answer, so the status stays undetermined and the next request prompts
      // again.
      if (answer == "error") {
        error = UserNotificationError{kErrorNotificationsNotAllowed,
                                      "Notifications are not allowed for this application"};
      } else {
        if (answer != "grant" && answer != "deny") {
          systemLog("UserNotificationCenter: unknown " + std::string(kAnswerSetting) + " \"" +
                    answer + "\"; the user grants");
        }
        granted = answer != "deny";
        // Kept before the completion runs, so that code in the completion already sees the new
        // status.
        store_.rememberAnswer(granted ? UserNotificationAuthorizationStatus::kAuthorized
                                      : UserNotificationAuthorizationStatus::kDenied);
      }
    }
    if (completion) completion(granted, error);
  });
}

void UserNotificationCenter::getNotificationSettings(SettingsCompletion completion) {
  queue_.async([this, completion = std::move(completion)] {
    UserNotificationSettings settings;
    settings.authorizationStatus = status();
    std::optional<UserNotificationSetting> center =
        centerSettingNamed(device_.setting(kCenterSetting).textOr());
    settings.notificationCenterSetting =
        center.value_or(notificationsAllowed() ? UserNotificationSetting::kEnabled
                                               : UserNotificationSetting::kDisabled);
    if (completion) completion(settings);
  });
}

// The first failing check wins: an empty identifier is reported as kErrorInvalidRequest even when
// an add error is scripted. The request is stored before this returns, with its fire date as an
// absolute time: added at 100 with 5 seconds, it falls due at 105. Failures reach the caller only
// through the completion, and then no timer is set.
void UserNotificationCenter::add(UserNotificationRequest request, AddCompletion completion) {
  std::optional<UserNotificationError> error;
  if (request.identifier.empty()) {
    error = UserNotificationError{kErrorInvalidRequest, "a request needs an identifier"};
  } else if (request.trigger && request.trigger->isPush()) {
    error = UserNotificationError{kErrorInvalidRequest, "only remote push delivers push triggers"};
  } else if (Value scripted = device_.setting(kAddErrorSetting); scripted.isDictionary()) {
    error = UserNotificationError{scripted["code"].integerValue(), scripted["message"].textOr()};
  }
  // Copied out here because the request is moved into the store entry below, while the timer still
  // needs both.
  double delay = request.trigger ? request.trigger->timeInterval() : 0;
  std::string identifier = request.identifier;
  if (!error) {
    std::string why;
    UserNotificationCenterStore::Pending pending{std::move(request), Clock::current().now() + delay};
    if (!store_.putPending(pending, &why)) {
      error = UserNotificationError{kErrorNotStored, "cannot keep the request: " + why};
    }
  }
  queue_.async([error, completion = std::move(completion)] {
    if (completion) completion(error);
  });
  // After the completion: both run on queue_, in this order.
  if (!error) scheduleDelivery(identifier, delay);
}

void UserNotificationCenter::getPendingNotificationRequests(PendingCompletion completion) {
  queue_.async([this, completion = std::move(completion)] {
    std::vector<UserNotificationRequest> requests;
    for (UserNotificationCenterStore::Pending& pending : store_.pending()) {
      requests.push_back(std::move(pending.request));
    }
    if (completion) completion(std::move(requests));
  });
}

void UserNotificationCenter::removePendingNotificationRequests(
    const std::vector<std::string>& identifiers) {
  // The timers stay set; when one fires, takeIfDue finds no entry and nothing is shown.
  store_.removePending(identifiers);
}

void UserNotificationCenter::removeAllPendingNotificationRequests() { store_.removeAllPending(); }

void UserNotificationCenter::getDeliveredNotifications(DeliveredCompletion completion) {
  queue_.async([this, completion = std::move(completion)] {
    std::vector<UserNotification> notifications;
    for (UserNotificationCenterStore::Delivered& delivered : store_.delivered()) {
      notifications.push_back(std::move(delivered.notification));
    }
    if (completion) completion(std::move(notifications));
  });
}

// Zero and negative delays go straight onto the queue, behind work already there. The identifier
// is captured by copy, as the task can outlive the caller's string.
void UserNotificationCenter::scheduleDelivery(const std::string& identifier, double delaySeconds) {
  auto deliver = [this, identifier] { deliverIfDue(identifier); };
  if (delaySeconds > 0) {
    queue_.asyncAfter(delaySeconds, std::move(deliver));
  } else {
    queue_.async(std::move(deliver));
  }
}

// Acts on what the store holds now, not on what was true when the timer was set. Say a request due
// at 105 is replaced by one due at 113: the first timer finds 113 and waits 8 more seconds. Of the
// two timers then firing at 113, one takes the request and the other gets an empty check and does
// nothing. An empty check also follows a removal.
void UserNotificationCenter::deliverIfDue(const std::string& identifier) {
  double now = Clock::current().now();
  bool allowed = notificationsAllowed();
  UserNotificationCenterStore::DueCheck check = store_.takeIfDue(identifier, now, allowed);
  if (check.fireDate) {
    // Replaced by a request that falls due later: wait for that one.
    scheduleDelivery(identifier, *check.fireDate - now);
  } else if (check.delivered) {
    present(*check.delivered);
  } else if (check.dropped) {
    systemLog("UserNotificationCenter: notifications are not allowed; dropped \"" + identifier +
              "\"");
  }
}

void UserNotificationCenter::present(const UserNotification& notification) {
  std::shared_ptr<UserNotificationCenterDelegate> current = delegate();
  if (!current) return;
  // The handler holds a copy of the store instead of this, because the delegate may call it from
  // another thread after the centre is gone. The date goes along so that a late answer is not
  // written onto a newer notification of the same identifier.
  UserNotificationCenterStore store = store_;
  current->userNotificationCenter_willPresentNotification_withCompletionHandler(
      *this, notification,
      [store, identifier = notification.request.identifier,
       date = notification.date](uint32_t options) mutable {
        store.setPresentationOptions(identifier, date, options);
      });
}

bool UserNotificationCenter::simulateTap(const std::string& identifier) {
  // Taken before the callback is queued, so a second tap on it returns false. The result is true
  // even if no delegate is left to hear of it.
  std::optional<UserNotification> notification = store_.takeDelivered(identifier);
  if (!notification) return false;
  queue_.async([this, response = UserNotificationResponse{std::move(*notification)}] {
    if (std::shared_ptr<UserNotificationCenterDelegate> current = delegate()) {
      current->userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
          *this, response, [] {});
    }
  });
  return true;
}

bool UserNotificationCenter::simulateRemoteNotification(std::string identifier,
                                                        UserNotificationContent content) {
  if (!notificationsAllowed()) return false;
  UserNotification notification{
      UserNotificationRequest{std::move(identifier), std::move(content),
                              UserNotificationTrigger::push()},
      Date{Clock::current().now()}};
  // Stored before presenting, since the delegate's answer is written onto this entry and is
  // dropped when it is not there.
  store_.putDelivered(notification);
  queue_.async([this, notification] { present(notification); });
  return true;
}

std::optional<uint32_t> UserNotificationCenter::presentationOptionsForTesting(
    const std::string& identifier) const {
  for (const UserNotificationCenterStore::Delivered& delivered : store_.delivered()) {
    if (delivered.notification.request.identifier == identifier) {
      return delivered.presentationOptions;
    }
  }
  return std::nullopt;
}

std::vector<uint32_t> UserNotificationCenter::authorizationRequestsForTesting() const {
  MutexLock lock(mutex_);
  return authorizationRequests_;
}

}  // namespace platform
