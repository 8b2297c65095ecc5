#pragma once
// The user-notification centre's state in the device folder, so that it outlives the process
// and every centre object on the same device sees the same state:
//   <device>/Library/UserNotifications/pending.plist        requests waiting for their trigger
//   <device>/Library/UserNotifications/delivered.plist      notifications shown and not tapped yet
//   <device>/Library/UserNotifications/authorization.plist  the user's answer to the prompt
//
// Contract:
// - Every member reads the files afresh and writes them atomically (temporary file, rename),
//   all under one process-wide lock: concurrent centre objects never lose each other's changes,
//   and a pending request is taken for delivery at most once.
// - A missing file is empty state. A damaged one reads as empty and
//   the next write replaces it (one system log line at each such read).
// - User info is kept as a keyed archive inside the property list, so any value survives.
// - Delivered notifications are identified by their identifier (a new one replaces an old one
//   of the same identifier); the newest kDeliveredLimit are kept.
// Thread-safety: every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/UserNotificationRequest.h"
#include "platform/notifications/UserNotificationSettings.h"

namespace platform {

class UserNotificationCenterStore {
 public:
  static constexpr size_t kDeliveredLimit = 64;

  struct Pending {
    UserNotificationRequest request;
    double fireDate = 0;  // Unix seconds at which it falls due
  };
  struct Delivered {
    UserNotification notification;
    std::optional<uint32_t> presentationOptions;  // the delegate's answer, once it came
  };
  // What takeIfDue found.
  struct DueCheck {
    std::optional<UserNotification> delivered;  // it was due and shown: now delivered
    std::optional<double> fireDate;             // still pending and not due: falls due then
    bool dropped = false;                       // it was due and is gone unseen
  };

  explicit UserNotificationCenterStore(std::string deviceFolder);

  std::string folder() const;  // <device>/Library/UserNotifications

  std::vector<Pending> pending() const;
  // Adds `pending`, replacing a pending request with the same identifier. false, with `error`
  // set, when the state could not be written (then nothing changed).
  bool putPending(const Pending& pending, std::string* error);
  void removePending(const std::vector<std::string>& identifiers);
  void removeAllPending();
  // When the pending request `identifier` is due at `now`, takes it out of the pending list and,
  // when `show`, into the delivered list dated `now`. A request that is gone (removed, delivered
  // by another centre) gives an empty DueCheck.
  DueCheck takeIfDue(const std::string& identifier, double now, bool show);

  std::vector<Delivered> delivered() const;
  void putDelivered(const UserNotification& notification);
  // Records how the delivered notification `identifier` of `date` was shown; nothing when it is
  // gone or has been replaced by a newer one.
  void setPresentationOptions(const std::string& identifier, Date date, uint32_t options);
  // Removes and returns the delivered notification `identifier`.
  std::optional<UserNotification> takeDelivered(const std::string& identifier);

  // The user's answer to the authorization prompt, once given.
  std::optional<UserNotificationAuthorizationStatus> rememberedAnswer() const;
  void rememberAnswer(UserNotificationAuthorizationStatus status);

 private:
  std::string pendingPath() const;
  std::string deliveredPath() const;
  std::string authorizationPath() const;
  std::vector<Pending> readPending() const;
  std::vector<Delivered> readDelivered() const;
  bool writePending(const std::vector<Pending>& pending, std::string* error) const;
  bool writeDelivered(const std::vector<Delivered>& delivered) const;

  const std::string deviceFolder_;
};

}  // namespace platform
