/*
 * Simulates a push client whose tags live in a property list under the device folder. A tag or
 * registration call is judged on the caller's thread, which settles its code; the file work, the
 * record and the completion then run in a task on queue_. Flags, app key and device token are
 * guarded by mutex_, which is released before anything is recorded, logged or completed. setup()
 * with an app key has to come first, or those calls complete with kResultNotSetUp.
 */
#include "kits/PushService.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"

namespace kits {
namespace {

using platform::Value;

constexpr std::string_view kTagPunctuation = "_!@#$&*+=.|";

std::string tagsPath(const std::string& deviceFolder) {
  return deviceFolder + "/Library/PushService/tags.plist";
}

platform::Array tagArray(const std::set<std::string>& tags) {
  // The set is walked in sorted order, so equal sets give equal arrays in records and in the file.
  return platform::Array(tags.begin(), tags.end());
}

// A missing file keeps no tags; a damaged one is logged and read as none.
std::set<std::string> readTags(const std::string& path) {
  std::set<std::string> tags;
  // Tested apart from the read, so that a device which has stored no tags yet does not log a
  // damaged file.
  if (!std::filesystem::exists(path)) return tags;
  std::string error;
  Value root = platform::plist::readFile(path, &error);
  if (!root.isArray()) {
    platform::systemLog("PushService: " + path + " is damaged (" +
                        (error.empty() ? std::string("not an array") : error) +
                        "); no tags are kept");
    return tags;
  }
  for (const Value& tag : *root.array()) {
    // Entries that are not text are skipped, and repeated ones collapse in the set.
    if (tag.isText()) tags.insert(*tag.text());
  }
  return tags;
}

bool writeTags(const std::string& path, const std::set<std::string>& tags) {
  std::error_code ec;
  // The error code is not looked at: if the folder cannot be made, the write below fails and logs
  // the reason.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string error;
  if (platform::plist::writeFile(path, tagArray(tags), platform::plist::Format::kXml, &error)) {
    return true;
  }
  platform::systemLog("PushService: cannot write " + path + ": " + error);
  return false;
}

bool isBlank(const std::string& text) {
  // An empty text counts as blank, since all_of holds for an empty range. The unsigned char
  // matters because isspace is undefined for negative values.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string hexOf(const platform::Data& bytes) {
  std::string out;
  // Two digits and the terminator. The bytes 0x0a 0xff give "0aff", with the leading zero kept.
  char pair[3];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    out += pair;
  }
  return out;
}

// The same for every run of the device and app key (FNV-1a, 64 bits).
std::string derivedRegistrationId(const std::string& deviceFolder, const std::string& appKey) {
  uint64_t hash = 14695981039346656037ULL;
  // The newline marks where the folder ends: without it, "/a" with key "bc" and "/ab" with key "c"
  // would hash alike. Reading unsigned bytes keeps those from 0x80 up from being sign-extended
  // into the hash.
  for (unsigned char c : deviceFolder + '\n' + appKey) {
    hash = (hash ^ c) * 1099511628211ULL;
  }
  // Sixteen digits and the terminator; zero padding keeps every derived id the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

PushService& PushService::shared() {
  static platform::NoDestructor<PushService> service([] { return PushService(); });
  return *service;
}

PushService::PushService() : recorder_("push-service"), queue_("kits.pushservice") {}

void PushService::debugLog(const std::string& line) const {
  // The flag is copied under the lock and the line written after it, so callers must not hold
  // mutex_ here.
  bool debug;
  {
    platform::MutexLock lock(mutex_);
    debug = debug_;
  }
  if (debug) platform::systemLog("PushService | " + line);
}

void PushService::setDebugMode() {
  {
    platform::MutexLock lock(mutex_);
    debug_ = true;
  }
  recorder_.record("setDebugMode");
}

void PushService::registerForRemoteNotifications(
    const PushRegistrationEntity& entity,
    std::weak_ptr<platform::UserNotificationCenterDelegate> delegate) {
  // An expired or empty delegate leaves the center's present one in place; authorization is
  // requested either way.
  bool withDelegate = !delegate.expired();
  recorder_.record("registerForRemoteNotifications",
                   {{"types", static_cast<long long>(entity.types)}, {"delegate", withDelegate}});
  platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
  if (withDelegate) center.setDelegate(std::move(delegate));
  center.requestAuthorization(entity.types, {});
}

void PushService::setup(const platform::Dictionary& launchOptions, const std::string& appKey,
                        const std::string& channel, bool production,
                        const std::string& advertisingIdentifier) {
  // The record tells only whether the key was empty. A key of spaces shows as "<hidden>" even
  // though it is refused below.
  platform::Dictionary arguments{{"appKey", appKey.empty() ? "" : "<hidden>"},
                                 {"channel", channel},
                                 {"production", production},
                                 {"advertisingIdentifier", advertisingIdentifier},
                                 {"launchOptions", launchOptions}};
  // Looked up before the key is checked, so a scripted exception is thrown for a blank key too.
  // Both early exits leave the results of an earlier setup() as they were.
  Value exception = platform::Device::current().setting("pushSetupException");
  if (exception.isText()) {
    arguments.set("exception", exception);
    recorder_.record("setup", arguments);
    throw std::runtime_error(*exception.text());
  }
  if (isBlank(appKey)) {
    arguments.set("refused", "no app key");
    recorder_.record("setup", arguments);
    platform::systemLog("PushService: setup without an app key is ignored");
    return;
  }
  {
    // A repeated setup() simply replaces the environment and key of the one before.
    platform::MutexLock lock(mutex_);
    setUp_ = true;
    production_ = production;
    appKey_ = appKey;
  }
  recorder_.record("setup", arguments);
  debugLog("set up for channel \"" + channel + "\", " +
           (production ? "production" : "development"));
}

void PushService::resetBadge() { recorder_.record("resetBadge"); }

void PushService::registerDeviceToken(const platform::Data& token) {
  {
    platform::MutexLock lock(mutex_);
    deviceToken_ = token;
  }
  recorder_.record("registerDeviceToken", {{"token", hexOf(token)}});
}

std::set<std::string> PushService::filterValidTags(const std::set<std::string>& tags) {
  std::set<std::string> valid;
  for (const std::string& tag : tags) {
    // The limit counts bytes, not characters: a character of three UTF-8 bytes uses up three.
    if (tag.empty() || tag.size() > kMaxTagBytes) continue;
    bool ok = std::all_of(tag.begin(), tag.end(), [](unsigned char c) {
      // Bytes from 0x80 up pass without being decoded, which lets non-ASCII text through. A space
      // or a hyphen is in none of the three groups, so "a-b" is dropped.
      return c >= 0x80 || std::isalnum(c) != 0 || kTagPunctuation.find(c) != std::string_view::npos;
    });
    if (ok) valid.insert(tag);
  }
  return valid;
}

int64_t PushService::scriptedTagResult(std::string_view operation) {
  Value results = platform::Device::current().setting("pushTagResults");
  const Value& code = results[operation];
  // A missing or non-numeric entry means success, so a script names only the operations it wants
  // to fail.
  return code.isNumber() ? code.integerValue() : kResultOk;
}

void PushService::addTags(const std::set<std::string>& tags, TagsCompletion completion,
                          int64_t seq) {
  changeTags(TagChange::kAdd, tags, std::move(completion), seq);
}

void PushService::setTags(const std::set<std::string>& tags, TagsCompletion completion,
                          int64_t seq) {
  changeTags(TagChange::kSet, tags, std::move(completion), seq);
}

void PushService::deleteTags(const std::set<std::string>& tags, TagsCompletion completion,
                             int64_t seq) {
  changeTags(TagChange::kDelete, tags, std::move(completion), seq);
}

void PushService::cleanTags(TagsCompletion completion, int64_t seq) {
  changeTags(TagChange::kClean, {}, std::move(completion), seq);
}

void PushService::changeTags(TagChange change, std::set<std::string> tags,
                             TagsCompletion completion, int64_t seq) {
  // Indexed by the value of TagChange, so the names must stay in the order of its enumerators.
  static constexpr std::string_view kOperations[] = {"add", "set", "delete", "clean"};
  std::string_view operation = kOperations[static_cast<int>(change)];
  int64_t code = kResultOk;
  // The order decides which code wins: missing setup comes before bad tags, and bad tags before a
  // scripted result.
  if (!isSetUp()) {
    code = kResultNotSetUp;
  } else if (change != TagChange::kClean &&
             (tags.empty() || filterValidTags(tags).size() != tags.size())) {
    // One bad tag refuses the whole call: {"a", "b c"} filters down to {"a"}, and 1 differs from
    // 2. An empty set is refused as well, so setTags() cannot be used to remove everything;
    // cleanTags() does that.
    code = kResultInvalidTags;
  } else {
    code = scriptedTagResult(operation);
  }
  // Taken at the call, so the task changes the tags of the device that was current then, even if
  // another is opened before it runs.
  std::string path = tagsPath(platform::Device::current().folder());
  // The lambda is mutable because the task may still replace its copy of code. operation points
  // into a static array, so it outlives this call.
  queue_.async([this, change, operation, code, path, tags = std::move(tags),
                completion = std::move(completion), seq]() mutable {
    if (code == kResultOk) {
      // The read, change and write below take no lock of their own; they need tag tasks to run one
      // at a time.
      std::set<std::string> kept = readTags(path);
      switch (change) {
        case TagChange::kAdd: kept.insert(tags.begin(), tags.end()); break;
        case TagChange::kSet: kept = tags; break;
        case TagChange::kDelete:
          // Erasing a tag that is not kept does nothing, so deleting an unknown tag still
          // succeeds.
          for (const std::string& tag : tags) kept.erase(tag);
          break;
        case TagChange::kClean: kept.clear(); break;
      }
      // The limit applies to the resulting set, so adding a tag already kept never counts twice.
      // Over the limit nothing is written, and the file keeps its earlier tags.
      if (kept.size() > kMaxTags) {
        code = kResultTooManyTags;
      } else if (!writeTags(path, kept)) {
        code = kResultServerError;
      }
    }
    platform::Dictionary arguments{{"seq", static_cast<long long>(seq)},
                                   {"code", static_cast<long long>(code)}};
    if (change != TagChange::kClean) arguments.set("tags", tagArray(tags));
    recorder_.record(std::string(operation) + "Tags", arguments);
    debugLog(std::string(operation) + " tags, seq " + std::to_string(seq) + ": code " +
             std::to_string(code));
    // The completion gets the tags the caller passed, not the resulting set; getTags() gives the
    // stored ones.
    if (completion) completion(code, tags, seq);
  });
}

void PushService::getTags(TagsCompletion completion, int64_t seq) {
  int64_t code = isSetUp() ? scriptedTagResult("get") : kResultNotSetUp;
  std::string path = tagsPath(platform::Device::current().folder());
  queue_.async([this, code, path, completion = std::move(completion), seq] {
    std::set<std::string> tags;
    // Read when the task runs, not at the call. With any other code the completion gets an empty
    // set.
    if (code == kResultOk) tags = readTags(path);
    recorder_.record("getTags",
                     {{"seq", static_cast<long long>(seq)}, {"code", static_cast<long long>(code)}});
    if (completion) completion(code, tags, seq);
  });
}

void PushService::registrationID(RegistrationIDCompletion completion) {
  platform::Device& device = platform::Device::current();
  std::string appKey;
  {
    platform::MutexLock lock(mutex_);
    appKey = appKey_;
  }
  int64_t code = kResultNotSetUp;
  std::string id;
  if (isSetUp()) {
    Value scripted = device.setting("pushRegistrationCode");
    code = scripted.isNumber() ? scripted.integerValue() : kResultOk;
    Value scriptedId = device.setting("pushRegistrationId");
    id = scriptedId.isText() ? *scriptedId.text() : derivedRegistrationId(device.folder(), appKey);
  }
  // A scripted id is dropped too when the code reports a failure, so a completion gets an id only
  // with kResultOk.
  if (code != kResultOk) id.clear();
  queue_.async([this, code, id = std::move(id), completion = std::move(completion)] {
    recorder_.record("registrationID",
                     {{"code", static_cast<long long>(code)}, {"registrationID", id}});
    if (completion) completion(code, id);
  });
}

bool PushService::isSetUp() const {
  platform::MutexLock lock(mutex_);
  return setUp_;
}

bool PushService::isDebugMode() const {
  platform::MutexLock lock(mutex_);
  return debug_;
}

bool PushService::isProduction() const {
  platform::MutexLock lock(mutex_);
  return production_;
}

std::optional<platform::Data> PushService::deviceToken() const {
  platform::MutexLock lock(mutex_);
  return deviceToken_;
}

bool PushService::postCustomMessageForTesting(platform::Dictionary message) {
  bool delivered = isSetUp();
  recorder_.record("customMessage", {{"message", message}, {"delivered", delivered}});
  if (!delivered) return false;
  // Posted from a queue task, so the true returned below means queued, and observers may not have
  // been told yet.
  queue_.async([message = std::move(message)] {
    platform::NotificationCenter::defaultCenter().post(kCustomMessageNotification, {}, message);
  });
  return true;
}

void PushService::resetForTesting() {
  // Only the fields are reset: the tag file stays, and tasks already queued still run and
  // complete.
  platform::MutexLock lock(mutex_);
  setUp_ = false;
  debug_ = false;
  production_ = true;
  appKey_.clear();
  deviceToken_.reset();
}

}  // namespace kits
