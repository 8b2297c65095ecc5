#include "platform/appstore/AppStoreTransactionStore.h"

#include <filesystem>
#include <system_error>

#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"

namespace platform {

AppStoreTransactionStore::AppStoreTransactionStore(const std::string& deviceFolder)
    : path_(deviceFolder + "/Library/AppStore/transactions.plist") {}

AppStoreTransactionStore::Ledger AppStoreTransactionStore::load() const {
  Ledger ledger;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return ledger;

  std::string error;
  const Value file = plist::readFile(path_, &error);
  if (!file.isDictionary()) {
    systemLog("AppStore: cannot read " + path_ + " (" +
              (error.empty() ? std::string("not a dictionary") : error) +
              "); no unfinished transactions");
    return ledger;
  }
  size_t damaged = 0;
  if (const Array* entries = file["transactions"].array()) {
    for (const Value& value : *entries) {
      std::optional<AppStoreTransaction> transaction = AppStoreTransaction::fromValue(value);
      if (!transaction) {
        ++damaged;
        continue;
      }
      Entry entry{std::move(*transaction), std::nullopt, 0};
      if (const Value& pending = value["pendingAnswer"]; !pending.isAbsent()) {
        entry.pendingAnswer = AppStoreSheetAnswer::fromValue(pending);
        entry.pendingAt = value["pendingAt"].doubleValue();
        if (!entry.pendingAnswer) ++damaged;
      }
      ledger.entries.push_back(std::move(entry));
    }
  }
  if (damaged != 0) {
    systemLog("AppStore: " + std::to_string(damaged) + " damaged entries in " + path_ +
              " were dropped");
  }
  return ledger;
}

bool AppStoreTransactionStore::save(const Ledger& ledger) const {
  Array entries;
  for (const Entry& entry : ledger.entries) {
    Value value = entry.transaction.toValue();
    if (entry.pendingAnswer) {
      value.dictionary()->set("pendingAnswer", entry.pendingAnswer->toValue());
      value.dictionary()->set("pendingAt", entry.pendingAt);
    }
    entries.push_back(std::move(value));
  }
  const Dictionary file{{"transactions", std::move(entries)}};
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::string error;
  if (!plist::writeFile(path_, file, plist::Format::kXml, &error)) {
    systemLog("AppStore: cannot save the unfinished transactions to " + path_ + ": " + error);
    return false;
  }
  return true;
}

}  // namespace platform
