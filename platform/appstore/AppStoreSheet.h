#pragma once
// The App Store's payment sheet: which answer the next payment gets.
//
// Answers scripted by tests come first, in order. Then the device's "appStoreSheet" setting:
// one answer (see AppStoreSheetAnswer) for every payment, or an array of answers for the
// payments of this launch in order, its last entry repeated. No setting means "buy"; a setting
// that cannot be read means "buy" too, with a log line.
// Thread-safety: every member is safe to call from any thread.

#include <cstddef>
#include <deque>

#include "platform/appstore/AppStoreSheetAnswer.h"
#include "platform/base/Mutex.h"

namespace platform {

class AppStoreSheet {
 public:
  // Lives for the process.
  static AppStoreSheet& shared();

  // Takes the answer for the payment being shown.
  AppStoreSheetAnswer nextAnswer();
  // False while the next answer is "disabled".
  bool paymentsAllowed();

  // Scripting surface: answers for the next payments, before the setting's.
  void queueAnswerForTesting(AppStoreSheetAnswer answer);
  // Drops scripted answers and starts the setting's sequence again.
  void resetForTesting();

 private:
  AppStoreSheet() = default;
  AppStoreSheetAnswer peek(bool logProblems) REQUIRES(mutex_);

  Mutex mutex_;
  std::deque<AppStoreSheetAnswer> scripted_ GUARDED_BY(mutex_);
  size_t settingAnswersUsed_ GUARDED_BY(mutex_) = 0;
};

}  // namespace platform
