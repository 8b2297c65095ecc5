/*
 * Drives AppStoreProductsRequest from start() to its delegate. A request is started on the main
 * thread, its answer is worked out on the store's queue, and the delegate is called there with
 * either a response or an error. Tests wait by polling the delegate's count of answers, or drain
 * the store's queue when they need to show that nothing more comes. Failures come from a scripted
 * one-time error or from a device setting, and holding the delivery lets a test act between the
 * making of an answer and its arrival.
 */
#include "platform/appstore/AppStoreProductsRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/appstore/AppStoreDelivery.h"
#include "tests/platform/appstore/AppStoreTestSupport.h"

namespace platform {
namespace {

// Answers arrive on the store's queue: everything recorded is guarded.
class RecordingDelegate : public AppStoreProductsRequestDelegate {
 public:
  // Keeps the latest response and does not clear an earlier error, so after several requests both
  // can be set. The count tells the answers apart.
  void productsRequest(AppStoreProductsRequest&, const AppStoreProductsResponse& r) override {
    std::lock_guard<std::mutex> lock(mutex_);
    response_ = r;
    record();
  }
  void request(AppStoreProductsRequest&, const AppStoreError& e) override {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = e;
    record();
  }

  // The getters return copies made under the lock, so the test can go on using a result while a
  // later answer is being recorded.
  int answers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
  }
  std::optional<AppStoreProductsResponse> response() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return response_;
  }
  std::optional<AppStoreError> error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }
  std::thread::id thread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_;
  }

 private:
  // The caller must already hold mutex_. Locking it here again would deadlock, as std::mutex is
  // not recursive.
  void record() {
    ++answers_;
    thread_ = std::this_thread::get_id();
  }

  mutable std::mutex mutex_;
  int answers_ = 0;
  std::optional<AppStoreProductsResponse> response_;
  std::optional<AppStoreError> error_;
  std::thread::id thread_;
};

class AppStoreProductsRequestTest : public AppStoreTest {
 protected:
  AppStoreProductsRequestTest() {
    setSetting("appStoreCatalogue",
               Array{Dictionary{{"productIdentifier", "gold"}, {"price", "4.99"}},
                     Dictionary{{"productIdentifier", "gems"},
                                {"price", "0.99"},
                                {"priceLocale", "en_US@currency=USD"},
                                {"currencySymbol", "$"},
                                {"localizedDescription", "Shiny"}},
                     Dictionary{{"productIdentifier", "silver"}, {"price", "120"}}});
  }

  // Starts a request for `identifiers` and lets it go: the request must keep itself alive.
  void start(std::set<std::string> identifiers) {
    std::shared_ptr<AppStoreProductsRequest> request =
        AppStoreProductsRequest::create(std::move(identifiers));
    request->setDelegate(&delegate_);
    // The local pointer is gone when this returns, often before the answer is made.
    request->start();
  }

  // The store's queue runs in order: once this returns, answers queued before have run.
  static void drainStore() { AppStoreDelivery::shared().storeQueue().sync([] {}); }

  bool waitForAnswers(int count) {
    return pumpUntil([&] { return delegate_.answers() >= count; });
  }

  RecordingDelegate delegate_;
};

TEST_F(AppStoreProductsRequestTest, AnswersLaterOnTheStoresQueueInCatalogueOrder) {
  start({"silver", "nope", "gems", "gold-bar"});
  ASSERT_TRUE(waitForAnswers(1));
  // On the store's own thread, so never inside start() nor on the main thread.
  EXPECT_NE(delegate_.thread(), std::this_thread::get_id());
  std::thread::id storeThread;
  // Asks the queue for its thread directly, since knowing that the delegate ran off the main
  // thread does not yet say where it ran.
  AppStoreDelivery::shared().storeQueue().sync([&] { storeThread = std::this_thread::get_id(); });
  EXPECT_EQ(delegate_.thread(), storeThread);

  const std::optional<AppStoreProductsResponse> response = delegate_.response();
  ASSERT_TRUE(response);
  ASSERT_EQ(response->products.size(), 2u);
  EXPECT_EQ(response->products[0].productIdentifier, "gems");
  EXPECT_EQ(response->products[0].price.toString(), "0.99");
  EXPECT_EQ(response->products[0].priceLocale.localeIdentifier, "en_US@currency=USD");
  EXPECT_EQ(response->products[0].priceLocale.currencySymbol, "$");
  EXPECT_EQ(response->products[0].localizedDescription, "Shiny");
  EXPECT_EQ(response->products[1].productIdentifier, "silver");
  EXPECT_EQ(response->products[1].price.toFixed(2), "120.00");
  // Identifiers must match in full, so "gold-bar" is unknown although "gold" is sold. The unknown
  // ones come sorted, not in the order asked for.
  EXPECT_EQ(response->invalidProductIdentifiers, (std::vector<std::string>{"gold-bar", "nope"}));
  drainStore();
  EXPECT_EQ(delegate_.answers(), 1);
}

TEST_F(AppStoreProductsRequestTest, UnknownIdentifiersGiveAnEmptyAnswerNotAnError) {
  start({"nope"});
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(delegate_.response());
  EXPECT_TRUE(delegate_.response()->products.empty());
  EXPECT_FALSE(delegate_.error());
}

// "gems" was sold under the fixture's catalogue and is now left out, so the answer rests on the
// setting as it stands at the time of the request.
TEST_F(AppStoreProductsRequestTest, AChangedCatalogueShowsInTheNextRequest) {
  setSetting("appStoreCatalogue", Array{Dictionary{{"productIdentifier", "new"}, {"price", "1"}}});
  start({"gems", "new"});
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_EQ(delegate_.response()->products.size(), 1u);
  EXPECT_EQ(delegate_.response()->products[0].productIdentifier, "new");
}

TEST_F(AppStoreProductsRequestTest, AScriptedFailureFailsTheNextRequestOnly) {
  AppStoreProductsRequest::failNextForTesting(
      AppStoreError::withCode(AppStoreError::kCloudServiceNetworkConnectionFailed));
  start({"gems"});
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(delegate_.error());
  EXPECT_EQ(delegate_.error()->code, AppStoreError::kCloudServiceNetworkConnectionFailed);
  EXPECT_FALSE(delegate_.response());

  start({"gems"});
  // The count goes on from the failed request, hence 2. The recorded error is still the first
  // one's, so only the response is checked here.
  ASSERT_TRUE(waitForAnswers(2));
  ASSERT_TRUE(delegate_.response());
  EXPECT_EQ(delegate_.response()->products.size(), 1u);
}

TEST_F(AppStoreProductsRequestTest, TheDeviceSettingFailsEveryRequest) {
  // Zero is an error code here and does not mean "no error": with the setting at 0, requests fail
  // with kUnknown. Unlike the scripted failure, it is not used up by the first request.
  setSetting("appStoreProductsError", 0);
  start({"gems"});
  start({"gold"});
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_FALSE(delegate_.response());
  ASSERT_TRUE(delegate_.error());
  EXPECT_EQ(*delegate_.error(), AppStoreError::withCode(AppStoreError::kUnknown));
}

TEST_F(AppStoreProductsRequestTest, ACancelledRequestNeverAnswers) {
  AppStoreDelivery::shared().holdForTesting();
  std::shared_ptr<AppStoreProductsRequest> request = AppStoreProductsRequest::create({"gems"});
  request->setDelegate(&delegate_);
  request->start();
  drainStore();  // the answer is worked out and waits
  request->cancel();
  // The cancelled answer is still counted among the held ones. It is released like the others and
  // stops only before it reaches the delegate.
  EXPECT_EQ(AppStoreDelivery::shared().releaseForTesting(), 1u);
  drainStore();
  EXPECT_EQ(delegate_.answers(), 0);
  request->start();  // a cancelled request does not start again
  drainStore();
  EXPECT_EQ(delegate_.answers(), 0);
}

TEST_F(AppStoreProductsRequestTest, HeldAnswersWaitForTheRelease) {
  AppStoreDelivery::shared().holdForTesting();
  start({"gems"});
  start({"gold"});
  drainStore();
  EXPECT_EQ(delegate_.answers(), 0);
  EXPECT_EQ(AppStoreDelivery::shared().releaseForTesting(), 2u);
  ASSERT_TRUE(waitForAnswers(2));
  // The delegate keeps the latest response, so finding "gold" shows that the answer for "gems"
  // came first.
  EXPECT_EQ(delegate_.response()->products[0].productIdentifier, "gold");  // in order
}

TEST_F(AppStoreProductsRequestTest, ASecondStartAnswersNoMore) {
  std::shared_ptr<AppStoreProductsRequest> request = AppStoreProductsRequest::create({"gems"});
  request->setDelegate(&delegate_);
  request->start();
  request->start();
  ASSERT_TRUE(waitForAnswers(1));
  // Draining twice also covers a job that queues another one on the store's queue, so a second
  // answer would have arrived before the count.
  drainStore();
  drainStore();
  EXPECT_EQ(delegate_.answers(), 1);
}

// Cancelling from the callback must not deadlock. The counter goes up after cancel() returns, so
// reaching 1 proves that the call came back.
TEST_F(AppStoreProductsRequestTest, TheDelegateMayCancelFromInsideItsCallback) {
  struct Cancelling : AppStoreProductsRequestDelegate {
    void productsRequest(AppStoreProductsRequest& request, const AppStoreProductsResponse&) override {
      request.cancel();
      ++calls;
    }
    void request(AppStoreProductsRequest&, const AppStoreError&) override {}
    // Atomic because the store's thread writes it while the main thread polls it.
    std::atomic<int> calls{0};
  } cancelling;
  std::shared_ptr<AppStoreProductsRequest> request = AppStoreProductsRequest::create({"gems"});
  request->setDelegate(&cancelling);
  request->start();
  ASSERT_TRUE(pumpUntil([&] { return cancelling.calls == 1; }));
}

}  // namespace
}  // namespace platform
