#pragma once
// The App Store receipt file of the main bundle, "<main bundle>/StoreKit/receipt".
//
// The file holds the receipt's bytes: the JSON document that AppStoreReceipt describes, so that
// the Base64 text of the file is the receipt an app sends for verification. Every purchase
// rewrites it (atomically: temporary file, fsync, rename) with all purchases of the receipt so
// far plus the new one, signed with the device's store key.
//
// The store key: the device's "appStoreKey" setting when it is a non-empty text; otherwise a
// random key made for the device on first use and kept in <device>/Library/AppStore/store.key
// (mode 0600), so no key is built into the program. The publisher simulator reads the same key
// through storeKey() on the same device.
// Thread-safety: every member is safe to call from any thread; rewrites are serialised.

#include <optional>
#include <string>

#include "platform/appstore/AppStoreReceipt.h"

namespace platform {

class AppStoreReceiptFile {
 public:
  static std::string path();
  // The current device's store key; empty (with a log line) when none can be read or made.
  static std::string storeKey();
  // The receipt now in the file, when its signature holds under the store key.
  static std::optional<ReceiptContents> read();
  // Adds `purchase` and rewrites the file; false, with a log line, when it cannot. A file that
  // is missing or does not verify is started afresh.
  static bool addPurchase(const InAppPurchase& purchase);
};

}  // namespace platform
