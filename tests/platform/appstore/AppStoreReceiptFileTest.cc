#include "platform/appstore/AppStoreReceiptFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "tests/platform/appstore/AppStoreTestSupport.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

const InAppPurchase kFirst{"1000000000000001", "gems", 1700000000000};
const InAppPurchase kSecond{"1000000000000002", "gold", 1700000005000};

TEST(AppStoreReceiptFileTest, APurchaseRewritesTheBundlesReceiptWithAllPurchasesSoFar) {
  TestDevice device;
  EXPECT_FALSE(AppStoreReceiptFile::read());
  ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kFirst));
  ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kSecond));

  // The file's Base64 text is the receipt the publisher's server checks.
  const std::optional<std::string> text = base64OfFile(device.bundlePath() + "/StoreKit/receipt");
  ASSERT_TRUE(text);
  const std::optional<ReceiptContents> receipt =
      AppStoreReceipt::verify(*text, AppStoreReceiptFile::storeKey());
  ASSERT_TRUE(receipt);
  EXPECT_EQ(*receipt, (ReceiptContents{"com.sarvendel.test", {kFirst, kSecond}}));
  EXPECT_EQ(AppStoreReceiptFile::read(), receipt);
}

TEST(AppStoreReceiptFileTest, TheKeySettingSignsTheReceipt) {
  TestDevice device;
  device.device().setSettingForTesting("appStoreKey", "a-key-of-the-test");
  EXPECT_EQ(AppStoreReceiptFile::storeKey(), "a-key-of-the-test");
  ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kFirst));
  const std::optional<std::string> text = base64OfFile(AppStoreReceiptFile::path());
  ASSERT_TRUE(text);
  EXPECT_TRUE(AppStoreReceipt::verify(*text, "a-key-of-the-test"));
  EXPECT_FALSE(AppStoreReceipt::verify(*text, "another-key"));
}

TEST(AppStoreReceiptFileTest, WithoutAKeySettingEachDeviceMakesItsOwnPrivateKey) {
  std::string firstKey;
  {
    TestDevice device;
    firstKey = AppStoreReceiptFile::storeKey();
    EXPECT_EQ(firstKey.size(), 64u);
    EXPECT_EQ(firstKey.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(AppStoreReceiptFile::storeKey(), firstKey);  // kept, not made again
    struct stat info{};
    ASSERT_EQ(::stat((device.deviceFolder() + "/Library/AppStore/store.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  TestDevice other;
  EXPECT_NE(AppStoreReceiptFile::storeKey(), firstKey);
}

TEST(AppStoreReceiptFileTest, AReceiptThatDoesNotVerifyIsStartedAfresh) {
  TestDevice device;
  ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kFirst));
  // A damaged or emptied file.
  for (const char* damage : {"garbage", ""}) {
    device.writeBundleFile("StoreKit/receipt", damage);
    ScopedSystemLogCapture log;
    ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kSecond));
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_TRUE(AppStoreReceiptFile::read());
    EXPECT_EQ(AppStoreReceiptFile::read()->inApp, std::vector<InAppPurchase>{kSecond});
  }
  // A receipt signed with another key (the key changed, or another device's file copied in).
  device.device().setSettingForTesting("appStoreKey", "a-new-key");
  ASSERT_TRUE(AppStoreReceiptFile::addPurchase(kFirst));
  EXPECT_EQ(AppStoreReceiptFile::read()->inApp, std::vector<InAppPurchase>{kFirst});
}

}  // namespace
}  // namespace platform
