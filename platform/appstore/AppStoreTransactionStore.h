#pragma once
// The unfinished transactions of one device, kept across launches in
// <device>/Library/AppStore/transactions.plist (XML property list, replaced atomically).
//
// Contract: load() of a missing file gives an empty ledger; a damaged file (or damaged entries)
// gives what can be read and one log line, and is replaced at the next save(). save() makes the
// folder when needed and reports failure with a log line.
// Thread-safety: none of its own; the payment queue serialises its use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreSheetAnswer.h"
#include "platform/appstore/AppStoreTransaction.h"

namespace platform {

class AppStoreTransactionStore {
 public:
  struct Entry {
    AppStoreTransaction transaction;
    // What the store does next by itself (the sheet's answer, or how a deferral ends) and the
    // clock time it falls due; none while only a test or a new launch moves it on.
    std::optional<AppStoreSheetAnswer> pendingAnswer;
    double pendingAt = 0;
  };
  struct Ledger {
    std::vector<Entry> entries;  // in the order the payments were added
  };

  explicit AppStoreTransactionStore(const std::string& deviceFolder);

  const std::string& path() const { return path_; }
  Ledger load() const;
  bool save(const Ledger& ledger) const;

 private:
  std::string path_;
};

}  // namespace platform
