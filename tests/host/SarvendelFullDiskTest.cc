// The disk is full when a payment completes: the app cannot commit the order record, so the
// transaction stays unfinished and the next launch, with room again, credits it. The device's
// cache folder is a small tmpfs, filled up once the payment has been handed to the App Store.

#include <sys/mount.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/appstore/AppStoreTransactionStore.h"
#include "tests/host/PurchaseOutcomes.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/ValuePrinter.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

// A tmpfs of `bytes` mounted on `folder` while it lives; mounted() is false where the machine
// does not allow it.
class SmallTmpfs {
 public:
  SmallTmpfs(std::string folder, size_t bytes) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  // Writes a file until no byte more fits.
  void fill() const {
    std::ofstream filler(folder_ + "/filler", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  void makeRoom() const { fs::remove(folder_ + "/filler"); }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// Until the device's receipt holds `count` purchases, within `boundSeconds`.
bool waitForPaid(const SarvendelAppRun& app, size_t count, double boundSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (paidTransactions(app).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // watching the device's files
  }
  return false;
}

TEST(SarvendelFullDiskTest, APaymentThatCompletesOnAFullDiskIsCreditedAtTheNextLaunch) {
  PublisherSim sim(SarvendelAppRun::simOptions());
  SarvendelAppRun app(&sim);
  SmallTmpfs caches(app.deviceFolder() + "/Library/Caches", 4 << 20);
  if (!caches.mounted()) GTEST_SKIP() << "this machine does not allow a tmpfs mount";

  app.setDeviceSetting("appStoreSheet", Dictionary{{"answer", "buy"}, {"after", 3}});
  const pid_t child = app.start(
      app.writeScript("first.jsonl", signInLines() + payLine("g-1") + "{\"wait\": 60}\n"));
  ASSERT_TRUE(app.waitForTranscript(child, "正在发起内购", 30)) << app.sdkLog();
  ASSERT_TRUE(waitForAppStoreLedger(app, "pendingAnswer", 10));
  caches.fill();
  ASSERT_TRUE(waitForPaid(app, 1, 10));
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the app's handling of the purchase
  ::kill(child, SIGKILL);
  EXPECT_EQ(SarvendelAppRun::wait(child, 10).status, 128 + SIGKILL);

  // Paid, not finished, not verified.
  const platform::AppStoreTransactionStore::Ledger open =
      platform::AppStoreTransactionStore(app.deviceFolder()).load();
  ASSERT_EQ(open.entries.size(), 1u);
  EXPECT_EQ(open.entries[0].transaction.transactionState,
            platform::AppStoreTransactionState::kPurchased);
  EXPECT_TRUE(creditedTransactions(sim).empty());
  EXPECT_TRUE(verifiedSummaries(app).empty());

  caches.makeRoom();
  const AppRunResult result = app.play(app.writeScript("relaunch.jsonl", "{\"wait\": 5}\n"));
  ASSERT_EQ(result.status, 0) << result.err;
  expectEveryPaymentCreditedOnce(app, sim, 1);
  const std::vector<Value> verified = verifiedSummaries(app);
  ASSERT_EQ(verified.size(), 1u);
  EXPECT_EQ(verified[0]["app_order_id"], Value("g-1"));
  EXPECT_TRUE(platform::AppStoreTransactionStore(app.deviceFolder()).load().entries.empty());
}

}  // namespace
