#include "platform/appstore/AppStoreReceiptFile.h"

#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/AtomicFile.h"
#include "platform/base/Base64.h"
#include "platform/base/Hex.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kKeyBytes = 32;

Mutex& fileMutex() {
  static NoDestructor<Mutex> mutex;
  return *mutex;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return contents.str();
}

std::string newKey() {
  unsigned char bytes[kKeyBytes];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  return hexEncode(bytes, sizeof bytes);
}

// The key in a key file, without surrounding white space (a person may have edited it); empty
// when there is none.
std::string readKeyFile(const std::string& path) {
  const std::optional<std::string> contents = readWholeFile(path);
  if (!contents) return "";
  const size_t first = contents->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return contents->substr(first, contents->find_last_not_of(" \t\r\n") + 1 - first);
}

// The device's own key file; made once, by whichever process comes first.
std::string deviceKey(const std::string& deviceFolder) {
  const std::string folder = deviceFolder + "/Library/AppStore";
  const std::string path = folder + "/store.key";
  if (std::string key = readKeyFile(path); !key.empty()) return key;

  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string error;
  const std::string key = newKey();
  std::optional<std::string> temporary =
      key.empty() ? std::nullopt
                  : writeTemporaryFile(path, key, 0600, FileDurability::kDurable, &error);
  if (!temporary) {
    systemLog("AppStore: cannot make the store key " + path + ": " +
              (key.empty() ? std::string("no random bytes") : error));
    return "";
  }
  // link() refuses to replace, so a key that another process made meanwhile wins.
  const bool linked = ::link(temporary->c_str(), path.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temporary->c_str());
  if (linked) return key;
  if (std::string existing = readKeyFile(path); !existing.empty()) return existing;
  systemLog("AppStore: cannot make the store key " + path + ": " + std::strerror(linkError));
  return "";
}

}  // namespace

std::string AppStoreReceiptFile::path() { return Bundle::main().path() + "/StoreKit/receipt"; }

std::string AppStoreReceiptFile::storeKey() {
  const Device& device = Device::current();
  const Value setting = device.setting("appStoreKey");
  if (const std::string* key = setting.text(); key && !key->empty()) return *key;
  MutexLock lock(fileMutex());
  return deviceKey(device.folder());
}

std::optional<ReceiptContents> AppStoreReceiptFile::read() {
  const std::string key = storeKey();
  if (key.empty()) return std::nullopt;
  MutexLock lock(fileMutex());
  const std::optional<std::string> bytes = readWholeFile(path());
  if (!bytes) return std::nullopt;
  return AppStoreReceipt::verify(base64Encode(*bytes), key);
}

bool AppStoreReceiptFile::addPurchase(const InAppPurchase& purchase) {
  const std::string key = storeKey();
  if (key.empty()) {
    systemLog("AppStore: no store key; the receipt is not rewritten");
    return false;
  }
  const std::string bundleId = Bundle::main().bundleIdentifier();
  const std::string target = path();
  MutexLock lock(fileMutex());

  std::vector<InAppPurchase> purchases;
  if (const std::optional<std::string> bytes = readWholeFile(target)) {
    std::optional<ReceiptContents> contents = AppStoreReceipt::verify(base64Encode(*bytes), key);
    if (contents && contents->bundleId == bundleId) {
      purchases = std::move(contents->inApp);
    } else {
      systemLog("AppStore: the receipt " + target + " does not verify; starting it afresh");
    }
  }
  purchases.push_back(purchase);

  // The file holds the receipt's bytes; an empty (unencodable) receipt decodes to none.
  const std::optional<std::string> document =
      base64Decode(AppStoreReceipt::encode(bundleId, purchases, key));
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  std::string error;
  if (!document ||
      !writeFileAtomically(target, *document, 0644, FileDurability::kDurable, &error)) {
    systemLog("AppStore: cannot write the receipt " + target + ": " +
              (document ? error : std::string("cannot encode it")));
    return false;
  }
  return true;
}

}  // namespace platform
