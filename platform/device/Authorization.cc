/*
 * Answers and records authorization requests for the current device. A status comes first from the
 * device's setting, then from the answer kept in a property list in the device's folder. A request
 * is logged, and if the status is still undetermined, the prompt's answer is taken from another
 * setting and kept in that file. One mutex covers the file and the request log, and completions
 * run later on globalQueue().
 */
#include "platform/device/Authorization.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/base/Value.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/task/Queues.h"

namespace platform {
namespace {

// One authorization kind: where its status and prompt answer are set and how its statuses are
// named. Both kinds share the numbers 0 to 3; only the photo library has "limited" (4).
struct Kind {
  // Serves both as the key in the kept file and as the entry in the request log.
  const char* name;
  const char* settingKey;
  const char* answerKey;
  // Limits which names count: with 4, "limited" in a tracking setting matches nothing and reads as
  // not determined.
  int statusCount;
};

constexpr Kind kPhotoLibrary{kAuthorizationPhotoLibrary, "photoAuthorization",
                             "photoAuthorizationAnswer", 5};
constexpr Kind kTracking{kAuthorizationTracking, "trackingAuthorization",
                         "trackingAuthorizationAnswer", 4};

constexpr int kNotDetermined = 0;
constexpr int kDenied = 2;
constexpr int kAuthorized = 3;

// The position is the status number, which is also cast to the public enums, so the order must not
// change.
constexpr std::string_view kStatusNames[] = {"notDetermined", "restricted", "denied", "authorized",
                                             "limited"};

// Absent, non-text and unknown names all read as not determined, so a misspelt setting acts like
// none.
int statusNamed(const Kind& kind, const Value& name) {
  if (!name.isText()) return kNotDetermined;
  for (int status = 0; status < kind.statusCount; ++status) {
    if (*name.text() == kStatusNames[status]) return status;
  }
  return kNotDetermined;
}

Mutex& storeMutex() {
  static NoDestructor<Mutex> mutex;
  return *mutex;
}

// Requests by device folder.
std::map<std::string, std::vector<std::string>>& requestLog() REQUIRES(storeMutex()) {
  static NoDestructor<std::map<std::string, std::vector<std::string>>> log;
  return *log;
}

std::string storePath(const Device& device) {
  return device.folder() + "/Library/Authorization.plist";
}

// The kept answers of `device`; empty when none were kept or the file is damaged (logged).
// Caller holds storeMutex().
Dictionary readKept(const Device& device) {
  const std::string path = storePath(device);
  std::error_code ignored;
  // A missing file is the normal state before the first answer, so it is not logged.
  if (!std::filesystem::exists(path, ignored)) return {};
  std::string error;
  Value kept = plist::readFile(path, &error);
  if (const Dictionary* dictionary = kept.dictionary()) return *dictionary;
  systemLog("Authorization: unreadable " + path + ": " + error);
  return {};
}

// Caller holds storeMutex().
int statusLocked(const Kind& kind, const Device& device) REQUIRES(storeMutex()) {
  const int set = statusNamed(kind, device.setting(kind.settingKey));
  // The setting beats the kept answer. A setting of "notDetermined" acts like no setting and does
  // not hide what was kept.
  if (set != kNotDetermined) return set;
  return statusNamed(kind, readKept(device)[kind.name]);
}

int status(const Kind& kind) {
  MutexLock lock(storeMutex());
  return statusLocked(kind, Device::current());
}

// Prompts when undetermined and keeps the answer; returns the status after the prompt.
int request(const Kind& kind) {
  // Held from the lookup to the write, so two requests at once cannot both find the status
  // undetermined or overwrite each other's answer.
  MutexLock lock(storeMutex());
  Device& device = Device::current();
  // Logged before the status is known, so requests that need no prompt are recorded too.
  requestLog()[device.folder()].push_back(kind.name);
  const int current = statusLocked(kind, device);
  if (current != kNotDetermined) return current;
  const Value answer = device.setting(kind.answerKey);
  // Only the text "deny" refuses; a missing or different answer authorizes.
  const int granted = answer.isText() && *answer.text() == "deny" ? kDenied : kAuthorized;
  // Starts from what is kept, so that storing one kind's answer preserves the other's.
  Dictionary kept = readKept(device);
  kept.set(kind.name, std::string(kStatusNames[granted]));
  std::error_code ignored;
  std::filesystem::create_directories(device.folder() + "/Library", ignored);
  std::string error;
  if (!plist::writeFile(storePath(device), kept, plist::Format::kXml, &error)) {
    // The caller still gets the answer, but with nothing stored a later request prompts again.
    systemLog("Authorization: cannot keep the answer: " + error);
  }
  return granted;
}

}  // namespace

PhotoAuthorizationStatus Authorization::photoLibraryStatus() {
  return static_cast<PhotoAuthorizationStatus>(status(kPhotoLibrary));
}

void Authorization::requestPhotoLibrary(std::function<void(PhotoAuthorizationStatus)> completion) {
  // The answer is settled and the mutex released before the completion is queued, so the
  // completion may call this class again.
  const auto answer = static_cast<PhotoAuthorizationStatus>(request(kPhotoLibrary));
  globalQueue().async([completion = std::move(completion), answer] {
    if (completion) completion(answer);
  });
}

TrackingAuthorizationStatus Authorization::trackingStatus() {
  return static_cast<TrackingAuthorizationStatus>(status(kTracking));
}

void Authorization::requestTracking(std::function<void(TrackingAuthorizationStatus)> completion) {
  const auto answer = static_cast<TrackingAuthorizationStatus>(request(kTracking));
  // `completion` is moved into the task because the parameter is gone by the time it runs.
  globalQueue().async([completion = std::move(completion), answer] {
    if (completion) completion(answer);
  });
}

// Returns a copy made under the lock, oldest request first, for the current device's folder alone.
std::vector<std::string> Authorization::requestsForTesting() {
  MutexLock lock(storeMutex());
  const auto found = requestLog().find(Device::current().folder());
  return found == requestLog().end() ? std::vector<std::string>{} : found->second;
}

}  // namespace platform
