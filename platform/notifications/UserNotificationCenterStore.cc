/*
 * Keeps pending requests, delivered notifications and the prompt's answer as three property lists
 * in the device folder. No list is held in memory: an operation takes the process-wide lock and
 * works on the files, mostly by reading a whole list, changing it and writing it back, so separate
 * stores on one folder see each other's changes. A request enters through putPending, and
 * takeIfDue moves it to the delivered list, or drops it, under one hold of the lock. The read and
 * write helpers do not lock; their callers must hold storeMutex().
 */
#include "platform/notifications/UserNotificationCenterStore.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/KeyedArchive.h"
#include "platform/codec/PropertyList.h"

namespace platform {
namespace {

// One lock for every store: centre objects of one device in one process share the files.
Mutex& storeMutex() {
  static Mutex mutex;
  return mutex;
}

// Keys for an unset badge or trigger are left out, which decodeRequest reads back as unset. The
// caller adds the date its list needs: "fireDate" for pending, "date" for delivered.
Dictionary encodeRequest(const UserNotificationRequest& request) {
  const UserNotificationContent& content = request.content;
  Dictionary out{
      {"identifier", request.identifier},
      {"title", content.title},
      {"subtitle", content.subtitle},
      {"body", content.body},
      {"userInfo", archive::encode(content.userInfo)},
      {"sound", content.sound},
  };
  if (content.badge) out.set("badge", static_cast<long long>(*content.badge));
  if (request.trigger) {
    bool push = request.trigger->isPush();
    out.set("trigger", Dictionary{{"kind", push ? "push" : "timeInterval"},
                                  {"seconds", request.trigger->timeInterval()}});
  }
  return out;
}

// Throws std::invalid_argument for an entry that is not a request.
UserNotificationRequest decodeRequest(const Value& entry) {
  const std::string* identifier = entry["identifier"].text();
  if (identifier == nullptr || identifier->empty()) {
    throw std::invalid_argument("request without identifier");
  }
  UserNotificationRequest request;
  request.identifier = *identifier;
  request.content.title = entry["title"].textOr();
  request.content.subtitle = entry["subtitle"].textOr();
  request.content.body = entry["body"].textOr();
  // userInfo is stored as archive bytes inside the entry. A value that is not data, or bytes that
  // hold no dictionary, leave it empty without rejecting the request.
  if (const Data* bytes = entry["userInfo"].data()) {
    Value userInfo = archive::decode(*bytes);
    if (const Dictionary* dictionary = userInfo.dictionary()) request.content.userInfo = *dictionary;
  }
  request.content.sound = entry["sound"].boolValue();
  if (entry["badge"].isInteger()) request.content.badge = *entry["badge"].integer();
  const Value& trigger = entry["trigger"];
  if (trigger.isDictionary()) {
    // A kind other than "push" counts as a time interval. The seconds are the original interval,
    // not the time left; a pending entry's remaining wait comes from its fire date.
    request.trigger = trigger["kind"].textOr() == "push"
                          ? UserNotificationTrigger::push()
                          : UserNotificationTrigger::timeInterval(trigger["seconds"].doubleValue());
  }
  return request;
}

Array readEntries(const std::string& path) {
  // No file yet is the normal empty state, so only a file that exists and cannot be used is
  // logged.
  if (!std::filesystem::exists(path)) return {};
  std::string error;
  Value root = plist::readFile(path, &error);
  if (!root.isArray()) {
    systemLog("UserNotificationCenter: " + path + " is damaged (" +
              (error.empty() ? std::string("not an array") : error) + "); reading it as empty");
    return {};
  }
  return *root.array();
}

bool writeEntries(const std::string& path, Array entries, std::string* error) {
  std::error_code ec;
  // This overload reports through ec instead of throwing, and ec is not looked at: a folder that
  // cannot be made shows up as the failed write below, with its reason.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string why;
  if (plist::writeFile(path, Value(std::move(entries)), plist::Format::kXml, &why)) return true;
  systemLog("UserNotificationCenter: cannot write " + path + ": " + why);
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace

UserNotificationCenterStore::UserNotificationCenterStore(std::string deviceFolder)
    : deviceFolder_(std::move(deviceFolder)) {}

std::string UserNotificationCenterStore::folder() const {
  return deviceFolder_ + "/Library/UserNotifications";
}
std::string UserNotificationCenterStore::pendingPath() const { return folder() + "/pending.plist"; }
std::string UserNotificationCenterStore::deliveredPath() const {
  return folder() + "/delivered.plist";
}
std::string UserNotificationCenterStore::authorizationPath() const {
  return folder() + "/authorization.plist";
}

std::vector<UserNotificationCenterStore::Pending> UserNotificationCenterStore::readPending() const {
  std::vector<Pending> out;
  for (const Value& entry : readEntries(pendingPath())) {
    // The try block sits inside the loop, so one damaged entry costs only itself.
    try {
      const Date* fireDate = entry["fireDate"].date();
      if (fireDate == nullptr) throw std::invalid_argument("request without fire date");
      out.push_back(Pending{decodeRequest(entry), fireDate->secondsSince1970});
    } catch (const std::invalid_argument& e) {
      systemLog(std::string("UserNotificationCenter: skipping a damaged pending request: ") +
                e.what());
    }
  }
  return out;
}

std::vector<UserNotificationCenterStore::Delivered> UserNotificationCenterStore::readDelivered()
    const {
  std::vector<Delivered> out;
  for (const Value& entry : readEntries(deliveredPath())) {
    try {
      const Date* date = entry["date"].date();
      if (date == nullptr) throw std::invalid_argument("notification without date");
      // Nullopt stands for a delegate that has not answered, which differs from a stored 0, the
      // answer not to show it.
      Delivered delivered{UserNotification{decodeRequest(entry), *date}, std::nullopt};
      if (entry["presentationOptions"].isInteger()) {
        delivered.presentationOptions =
            static_cast<uint32_t>(*entry["presentationOptions"].integer());
      }
      out.push_back(std::move(delivered));
    } catch (const std::invalid_argument& e) {
      systemLog(std::string("UserNotificationCenter: skipping a damaged delivered notification: ") +
                e.what());
    }
  }
  return out;
}

bool UserNotificationCenterStore::writePending(const std::vector<Pending>& pending,
                                               std::string* error) const {
  Array entries;
  for (const Pending& each : pending) {
    Dictionary entry = encodeRequest(each.request);
    entry.set("fireDate", Date{each.fireDate});
    entries.push_back(std::move(entry));
  }
  return writeEntries(pendingPath(), std::move(entries), error);
}

bool UserNotificationCenterStore::writeDelivered(const std::vector<Delivered>& delivered) const {
  Array entries;
  for (const Delivered& each : delivered) {
    Dictionary entry = encodeRequest(each.notification.request);
    entry.set("date", each.notification.date);
    if (each.presentationOptions) {
      entry.set("presentationOptions", static_cast<long long>(*each.presentationOptions));
    }
    entries.push_back(std::move(entry));
  }
  return writeEntries(deliveredPath(), std::move(entries), nullptr);
}

std::vector<UserNotificationCenterStore::Pending> UserNotificationCenterStore::pending() const {
  MutexLock lock(storeMutex());
  return readPending();
}

// A request with a known identifier replaces the old one and moves to the end of the list. The
// read and the write share one hold of the lock; otherwise a change made in between would be
// overwritten.
bool UserNotificationCenterStore::putPending(const Pending& pending, std::string* error) {
  MutexLock lock(storeMutex());
  std::vector<Pending> all = readPending();
  std::erase_if(all, [&](const Pending& each) {
    return each.request.identifier == pending.request.identifier;
  });
  all.push_back(pending);
  return writePending(all, error);
}

void UserNotificationCenterStore::removePending(const std::vector<std::string>& identifiers) {
  MutexLock lock(storeMutex());
  std::vector<Pending> all = readPending();
  size_t removed = std::erase_if(all, [&](const Pending& each) {
    return std::find(identifiers.begin(), identifiers.end(), each.request.identifier) !=
           identifiers.end();
  });
  // Identifiers that match nothing leave the file untouched.
  if (removed > 0) writePending(all, nullptr);
}

void UserNotificationCenterStore::removeAllPending() {
  MutexLock lock(storeMutex());
  // Writes an empty list without reading the old one; the check keeps this from creating a file
  // where none was.
  if (std::filesystem::exists(pendingPath())) writePending({}, nullptr);
}

// Decides and takes in one hold of the lock, so two timers or two centres in the process cannot
// both get the same request. An empty check means no such request, or that the pending list could
// not be written; a fire date means it is not due yet. At now 105, an entry due at 105.0005 is
// taken, while one due at 113 stays and 113 is returned. A request dropped for lack of permission
// is not kept for later.
UserNotificationCenterStore::DueCheck UserNotificationCenterStore::takeIfDue(
    const std::string& identifier, double now, bool show) {
  MutexLock lock(storeMutex());
  std::vector<Pending> all = readPending();
  auto found = std::find_if(all.begin(), all.end(), [&](const Pending& each) {
    return each.request.identifier == identifier;
  });
  if (found == all.end()) return {};
  // A millisecond of slack: the timer's deadline and the fire date are sums of the same reading
  // and delay, but need not round alike.
  if (found->fireDate > now + 1e-3) return DueCheck{std::nullopt, found->fireDate, false};

  // Copied out before erase invalidates found, and dated with the actual delivery time, not the
  // planned one.
  UserNotification notification{found->request, Date{now}};
  all.erase(found);
  if (!show) {
    writePending(all, nullptr);
    return DueCheck{std::nullopt, std::nullopt, true};
  }
  std::vector<Delivered> delivered = readDelivered();
  std::erase_if(delivered, [&](const Delivered& each) {
    return each.notification.request.identifier == identifier;
  });
  delivered.push_back(Delivered{notification, std::nullopt});
  // New entries go to the back, so the oldest are cut from the front: one entry over the limit
  // makes end() - kDeliveredLimit equal begin() + 1, and one is erased.
  if (delivered.size() > kDeliveredLimit) {
    delivered.erase(delivered.begin(), delivered.end() - kDeliveredLimit);
  }
  // The pending list is written first: should the second write fail, the notification is lost
  // from the list of shown ones, but it is never delivered twice.
  if (!writePending(all, nullptr)) return {};
  writeDelivered(delivered);
  return DueCheck{notification, std::nullopt, false};
}

std::vector<UserNotificationCenterStore::Delivered> UserNotificationCenterStore::delivered() const {
  MutexLock lock(storeMutex());
  return readDelivered();
}

// Remote notifications enter here without having been pending, under the same replacement and
// limit as in takeIfDue.
void UserNotificationCenterStore::putDelivered(const UserNotification& notification) {
  MutexLock lock(storeMutex());
  std::vector<Delivered> delivered = readDelivered();
  std::erase_if(delivered, [&](const Delivered& each) {
    return each.notification.request.identifier == notification.request.identifier;
  });
  delivered.push_back(Delivered{notification, std::nullopt});
  if (delivered.size() > kDeliveredLimit) {
    delivered.erase(delivered.begin(), delivered.end() - kDeliveredLimit);
  }
  writeDelivered(delivered);
}

// Writes the delegate's answer onto the entry that matches in identifier and in second. A date of
// 12.7 in memory and 12 in the file both round down to 12 and match; an entry from another second
// is a different notification and is not touched. If the entry was tapped or cut by the limit
// meanwhile, the answer is dropped.
void UserNotificationCenterStore::setPresentationOptions(const std::string& identifier, Date date,
                                                         uint32_t options) {
  MutexLock lock(storeMutex());
  std::vector<Delivered> delivered = readDelivered();
  for (Delivered& each : delivered) {
    // The file keeps dates in whole seconds.
    if (each.notification.request.identifier == identifier &&
        std::floor(each.notification.date.secondsSince1970) == std::floor(date.secondsSince1970)) {
      each.presentationOptions = options;
      writeDelivered(delivered);
      return;
    }
  }
}

// Finds and removes under one hold of the lock, so two taps at once cannot both get the
// notification.
std::optional<UserNotification> UserNotificationCenterStore::takeDelivered(
    const std::string& identifier) {
  MutexLock lock(storeMutex());
  std::vector<Delivered> delivered = readDelivered();
  auto found = std::find_if(delivered.begin(), delivered.end(), [&](const Delivered& each) {
    return each.notification.request.identifier == identifier;
  });
  if (found == delivered.end()) return std::nullopt;
  UserNotification notification = found->notification;
  delivered.erase(found);
  writeDelivered(delivered);
  return notification;
}

std::optional<UserNotificationAuthorizationStatus> UserNotificationCenterStore::rememberedAnswer()
    const {
  MutexLock lock(storeMutex());
  if (!std::filesystem::exists(authorizationPath())) return std::nullopt;
  Value root = plist::readFile(authorizationPath());
  return authorizationStatusNamed(root["status"].textOr());
}

void UserNotificationCenterStore::rememberAnswer(UserNotificationAuthorizationStatus status) {
  MutexLock lock(storeMutex());
  std::error_code ec;
  // This write does not pass through writeEntries, so it makes the folder itself.
  std::filesystem::create_directories(folder(), ec);
  std::string why;
  Dictionary root{{"status", std::string(authorizationStatusName(status))}};
  // A failed write is only logged: the completion still reports the user's answer, but a later
  // status check may not find it.
  if (!plist::writeFile(authorizationPath(), root, plist::Format::kXml, &why)) {
    systemLog("UserNotificationCenter: cannot write " + authorizationPath() + ": " + why);
  }
}

}  // namespace platform
