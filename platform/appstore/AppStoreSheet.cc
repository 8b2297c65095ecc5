#include "platform/appstore/AppStoreSheet.h"

#include <algorithm>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"

namespace platform {

AppStoreSheet& AppStoreSheet::shared() {
  static NoDestructor<AppStoreSheet> instance([] { return AppStoreSheet(); });
  return *instance;
}

AppStoreSheetAnswer AppStoreSheet::peek(bool logProblems) {
  if (!scripted_.empty()) return scripted_.front();
  const Value setting = Device::current().setting("appStoreSheet");
  if (setting.isAbsent()) return AppStoreSheetAnswer{};
  const Value* entry = &setting;
  if (const Array* sequence = setting.array()) {
    if (sequence->empty()) return AppStoreSheetAnswer{};
    entry = &(*sequence)[std::min(settingAnswersUsed_, sequence->size() - 1)];
  }
  std::string error;
  std::optional<AppStoreSheetAnswer> answer = AppStoreSheetAnswer::fromValue(*entry, &error);
  if (!answer) {
    if (logProblems) systemLog("AppStore: the sheet setting is unusable (" + error + "); buying");
    return AppStoreSheetAnswer{};
  }
  return *answer;
}

AppStoreSheetAnswer AppStoreSheet::nextAnswer() {
  MutexLock lock(mutex_);
  AppStoreSheetAnswer answer = peek(true);
  if (!scripted_.empty()) {
    scripted_.pop_front();
  } else {
    ++settingAnswersUsed_;
  }
  return answer;
}

bool AppStoreSheet::paymentsAllowed() {
  MutexLock lock(mutex_);
  return peek(false).kind != AppStoreSheetAnswer::Kind::kDisabled;
}

void AppStoreSheet::queueAnswerForTesting(AppStoreSheetAnswer answer) {
  MutexLock lock(mutex_);
  scripted_.push_back(std::move(answer));
}

void AppStoreSheet::resetForTesting() {
  MutexLock lock(mutex_);
  scripted_.clear();
  settingAnswersUsed_ = 0;
}

}  // namespace platform
