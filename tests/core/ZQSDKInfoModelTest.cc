/*
 * Exercises the SDK's shared runtime state: its defaults, the user id it keeps in the cache, the
 * listeners told about that id, and a clock that counts seconds and triggers address refreshes.
 * The fixture's tests make their own state with a callback that merely counts refreshes, so no
 * address lookup is involved. Time moves only when a test advances the manual clock, which makes
 * ticks and refreshes exact numbers. The cache outlives a state object, so making a second state
 * stands for a restart of the app.
 */
#include "sdk/core/ZQSDKInfoModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQCache.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Value;

// Has to equal the key the state itself uses. A different key there would leave user ids that are
// already stored unread.
constexpr char kInfoUserIDKey[] = "kInfoUserIDKey";

// A state of its own on a fresh device, its clock the manual one, its refreshes counted.
class ZQSDKInfoModelTest : public ManualClockTest {
 protected:
  std::unique_ptr<ZQSDKInfoModel> makeState() {
    // The callback points back at the fixture, so a state must not outlive it; the tests keep
    // theirs in locals.
    return ZQSDKInfoModel::create([this] { ++refreshes_; });
  }

  TestDevice testDevice_;
  int refreshes_ = 0;
};

// Listeners that share one `calls` vector leave a single record in which the order between them
// can be seen. The vector is borrowed and has to outlive the listener.
struct RecordingListener : ZQInfoModelNotify {
  explicit RecordingListener(std::string name, std::vector<std::string>* calls)
      : name(std::move(name)), calls(calls) {}
  void notifyUserIDChange(const std::string& userID) override {
    calls->push_back(name + ":" + userID);
  }
  std::string name;
  std::vector<std::string>* calls;
};

// --- Initial values ------------------------------------------------------------------------

TEST_F(ZQSDKInfoModelTest, AFirstLaunchStartsFromTheDefaults) {
  const auto state = makeState();

  EXPECT_EQ(state->userID(), "");
  // The address starts as a placeholder, not as an empty text, so code that tests for emptiness
  // does not detect an unknown address.
  EXPECT_EQ(state->localIP(), "0.0.0.0");
  // Network type, payment code, payment price and last order start as absent values, while the
  // texts around them start empty.
  EXPECT_EQ(state->netType(), Value());
  EXPECT_EQ(state->serverTime(), static_cast<int64_t>(platform::ManualClock::kDefaultStart));
  EXPECT_EQ(state->info_orderID(), "");
  EXPECT_EQ(state->pay_receipt(), "");
  EXPECT_EQ(state->app_order_id(), "");
  EXPECT_EQ(state->tranction_id(), "");
  EXPECT_EQ(state->productIdentifier(), "");
  EXPECT_EQ(state->paymentCode(), Value());
  EXPECT_EQ(state->paymentPrice(), Value());
  EXPECT_EQ(state->lastOrder(), Value());
  EXPECT_FALSE(state->canlog());
  EXPECT_FALSE(state->canTrace_log());
  EXPECT_FALSE(state->hasNetworkAuthority());
  EXPECT_FALSE(state->hasPushAuthority());
}

TEST_F(ZQSDKInfoModelTest, TheClockStartsAtTheLocalTimeInWholeSeconds) {
  // The fraction is cut off, not rounded: rounding 1700000123.75 would give 1700000124.
  clock_.setNow(1700000123.75);
  EXPECT_EQ(makeState()->serverTime(), 1700000123);
}

// A cached number is not converted: 42 gives an empty user id, not "42".
TEST_F(ZQSDKInfoModelTest, TheUserIDComesFromTheCacheWhenItIsANonEmptyText) {
  const struct {
    Value cached;
    std::string userID;
  } cases[] = {
      {Value("u-42"), "u-42"},
      {Value(""), ""},
      {Value(42), ""},
      {Value(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached.describe());
    ZQCache::saveData(c.cached, kInfoUserIDKey);
    // The cache is read when a state is made, so each case needs a new one.
    EXPECT_EQ(makeState()->userID(), c.userID);
  }
}

TEST_F(ZQSDKInfoModelTest, ASetUserIDIsThereAfterARestart) {
  // This state is a temporary that is gone at the end of the statement, so the id read below can
  // only come from the cache.
  makeState()->setUserID("u-7");
  EXPECT_EQ(ZQCache::dataForKey(kInfoUserIDKey), Value("u-7"));
  EXPECT_EQ(makeState()->userID(), "u-7");
}

// --- Country -------------------------------------------------------------------------------

TEST(ZQSDKInfoModelCountryTest, TheCountryIsTheLastPartOfTheLanguageOrUS) {
  // The country is whatever follows the last hyphen: "zh-Hans-CN" gives "CN". Without a hyphen, as
  // in "ja" or the empty text, it falls back to "US".
  const struct {
    const char* language;
    const char* country;
  } cases[] = {
      {"zh-Hans-CN", "CN"}, {"en-US", "US"}, {"zh-Hans", "Hans"}, {"en", "US"},
      {"pt-BR", "BR"},      {"ja", "US"},    {"", "US"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQSDKInfoModel::countryForLanguage(c.language), c.country) << c.language;
  }
}

TEST_F(ZQSDKInfoModelTest, TheInitialCountryComesFromTheFirstPreferredLanguage) {
  // Compared with the device's current language instead of a fixed country, so the test does not
  // depend on the language the device is set to.
  EXPECT_EQ(makeState()->country(),
            ZQSDKInfoModel::countryForLanguage(ZQDeviceBiz::getCurrentLanguage()));
}

// --- User-id listeners ---------------------------------------------------------------------

TEST_F(ZQSDKInfoModelTest, EverySetUserIDTellsEveryListenerInOrderEvenForTheSameValue) {
  const auto state = makeState();
  std::vector<std::string> calls;
  RecordingListener first("first", &calls);
  RecordingListener second("second", &calls);
  state->addListenerForUserID(&first);
  state->addListenerForUserID(&second);
  // Adding a listener again makes a second entry; it does not replace or merge with the first.
  state->addListenerForUserID(&first);

  state->setUserID("u-1");
  state->setUserID("u-1");

  // Two calls of the setter times three entries gives six notifications, each round in the order
  // of registration. The second round shows that an unchanged id is still announced.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:u-1", "second:u-1", "first:u-1",
                                             "first:u-1", "second:u-1", "first:u-1"}));
  EXPECT_EQ(state->userID(), "u-1");
}

TEST_F(ZQSDKInfoModelTest, TheCacheHoldsTheNewUserIDWhenTheListenersAreTold) {
  const auto state = makeState();
  // Reads the cache from inside the notification. The id has to be stored before the listeners are
  // told, or a listener that reads the cache would get the previous one.
  struct CacheReader : ZQInfoModelNotify {
    void notifyUserIDChange(const std::string&) override {
      seen = ZQCache::dataForKey(kInfoUserIDKey);
    }
    Value seen;
  } reader;
  state->addListenerForUserID(&reader);
  state->setUserID("u-9");
  EXPECT_EQ(reader.seen, Value("u-9"));
}

TEST_F(ZQSDKInfoModelTest, RemovingAListenerRemovesEveryEntryOfIt) {
  const auto state = makeState();
  std::vector<std::string> calls;
  RecordingListener kept("kept", &calls);
  RecordingListener removed("removed", &calls);
  // The listener is entered on both sides of `kept`, so a removal that stopped at the first match
  // would leave an entry behind and add a second call.
  state->addListenerForUserID(&removed);
  state->addListenerForUserID(&kept);
  state->addListenerForUserID(&removed);

  state->removeLintener(&removed);
  state->setUserID("u-2");

  EXPECT_EQ(calls, std::vector<std::string>{"kept:u-2"});
}

// --- SDK clock -----------------------------------------------------------------------------

TEST_F(ZQSDKInfoModelTest, EachSecondAddsOneToTheClock) {
  const auto state = makeState();
  const int64_t start = state->serverTime();
  clock_.advance(1);
  EXPECT_EQ(state->serverTime(), start + 1);
  // One advance of 59 seconds counts as 59 ticks, not as one.
  clock_.advance(59);
  EXPECT_EQ(state->serverTime(), start + 60);
}

// A refresh is due on the tick that brings the clock to one past a multiple of 600. For k =
// 2833333 the clock goes from 1699999799 to 1699999800 without a refresh, to 1699999801 with one,
// and to 1699999802 without another.
TEST_F(ZQSDKInfoModelTest, OnlyTheTickTo600kPlus1RefreshesTheAddress) {
  for (const int64_t k : {int64_t{0}, int64_t{1}, int64_t{2833333}, int64_t{2900000}}) {
    SCOPED_TRACE(k);
    const auto state = makeState();
    state->setServerTime(600 * k - 1);
    // The counter belongs to the fixture and still holds the count of the previous k.
    refreshes_ = 0;

    clock_.advance(1);  // to 600k
    EXPECT_EQ(refreshes_, 0);
    clock_.advance(1);  // to 600k + 1
    EXPECT_EQ(refreshes_, 1);
    clock_.advance(1);  // to 600k + 2
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(state->serverTime(), 600 * k + 2);
  }
}

TEST_F(ZQSDKInfoModelTest, TheRefreshFollowsTheClockNotTheTimeSinceStart) {
  const auto state = makeState();
  state->setServerTime(1700000398);  // 600 × 2833333 + 598
  refreshes_ = 0;
  // Ends on 1700000400, the multiple itself, where nothing is due yet.
  clock_.advance(2);
  EXPECT_EQ(refreshes_, 0);
  clock_.advance(1);  // to 600 × 2833334 + 1, three seconds after start
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(ZQSDKInfoModelTest, AJumpOverTheMarkSkipsThatRefresh) {
  const auto state = makeState();
  state->setServerTime(1700000399);  // the next tick would give 600 × k + 1 ...
  refreshes_ = 0;
  state->setServerTime(1700000405);  // ... but the lookup moved the clock past it
  // The jump to 1700000405 passed the mark 1700000401 with no tick landing on it, and a missed
  // mark is not made up for. The next one is 1700001001, a single tick after this advance.
  clock_.advance(595);               // to 1700001000, 600 × (k + 1)
  EXPECT_EQ(refreshes_, 0);
  clock_.advance(1);
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(ZQSDKInfoModelTest, ALongRunRefreshesOnceEveryTenMinutes) {
  const auto state = makeState();
  refreshes_ = 0;
  clock_.advance(3600);
  // Any 3600 ticks in a row meet six marks, one in every 600, so the result does not depend on the
  // starting time.
  EXPECT_EQ(refreshes_, 6);
}

TEST_F(ZQSDKInfoModelTest, AStateThatIsGoneNoLongerTicks) {
  auto state = makeState();
  state.reset();
  // A live state would pass two marks in 1200 seconds, so a count of zero shows that the ticking
  // ended with the object.
  clock_.advance(1200);
  EXPECT_EQ(refreshes_, 0);
}

// --- Did become active ---------------------------------------------------------------------

TEST_F(ZQSDKInfoModelTest, EveryDidBecomeActiveRefreshesTheAddress) {
  const auto state = makeState();
  refreshes_ = 0;
  platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActive);
  EXPECT_EQ(refreshes_, 1);
  platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActive);
  EXPECT_EQ(refreshes_, 2);
  // Only becoming active counts; resigning leaves the count at two.
  platform::NotificationCenter::defaultCenter().post(platform::kApplicationWillResignActive);
  EXPECT_EQ(refreshes_, 2);
}

TEST_F(ZQSDKInfoModelTest, AStateThatIsGoneNoLongerObservesDidBecomeActive) {
  // The observation has to end with the state, otherwise this notification would reach a destroyed
  // object.
  makeState().reset();
  platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActive);
  EXPECT_EQ(refreshes_, 0);
}

// --- Threads -------------------------------------------------------------------------------

TEST_F(ZQSDKInfoModelTest, SigningThreadsReadWholeValuesWhileTheMainThreadWrites) {
  // One thread reads without pause while the main thread writes through the setters and the
  // clock's ticks. Each read has to give a value that was really set, not a mixture of two.
  const auto state = makeState();
  const std::string addresses[] = {"203.0.113.7", "2001:db8::5"};
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!stop.load()) {
      const std::string ip = state->localIP();
      // The placeholder is allowed because the reader may run before the first address is set.
      if (ip != "0.0.0.0" && ip != addresses[0] && ip != addresses[1]) ++torn;
      if (state->serverTime() < 1700000000) ++torn;
      (void)state->userID();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    state->setLocalIP(addresses[i % 2]);
    state->setServerTime(1700000000 + i);
    // Adds the tick's own write to the clock value, next to the one made by the setter.
    clock_.advance(1);
  }
  stop.store(true);
  // The reader has to be finished before its count is judged and before the state it uses goes
  // away.
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
