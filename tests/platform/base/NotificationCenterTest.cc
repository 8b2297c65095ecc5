/*
 * Exercises registration, posting and removal of observers, with a local center in all tests but
 * the one for the shared center. A post looks up observers by name and runs their callbacks before
 * it returns, on the thread that posted. The callbacks record into locals captured by reference,
 * so these must outlive the posts, and threads are joined before the final checks. Removal goes by
 * the token that registration returned.
 */
#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(NotificationCenterTest, DeliversToObserversOfTheNameWithObjectAndUserInfo) {
  NotificationCenter center;
  std::vector<Notification> received;
  int others = 0;
  center.addObserver("Ping", [&](const Notification& n) { received.push_back(n); });
  center.addObserver("Pong", [&](const Notification&) { ++others; });

  // Object and user info are optional: the second post leaves both out, and its observer then sees
  // an absent object and an empty dictionary.
  center.post("Ping", Value("sender"), Dictionary{{"count", 2}});
  center.post("Ping");

  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].name, "Ping");
  EXPECT_EQ(received[0].object, Value("sender"));
  EXPECT_EQ(received[0].userInfo, (Dictionary{{"count", 2}}));
  EXPECT_TRUE(received[1].object.isAbsent());
  EXPECT_TRUE(received[1].userInfo.empty());
  EXPECT_EQ(others, 0);
}

TEST(NotificationCenterTest, RegisteringTwiceDeliversTwiceInRegistrationOrder) {
  NotificationCenter center;
  std::vector<std::string> calls;
  // The same callable is registered twice, around another one. Each registration counts for
  // itself, so one post gives same, other, same.
  auto callback = [&](const Notification&) { calls.push_back("same"); };
  center.addObserver("Ping", callback);
  center.addObserver("Ping", [&](const Notification&) { calls.push_back("other"); });
  center.addObserver("Ping", callback);
  center.post("Ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"same", "other", "same"}));
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalled) {
  NotificationCenter center;
  int calls = 0;
  const uint64_t token = center.addObserver("Ping", [&](const Notification&) { ++calls; });
  EXPECT_NE(token, 0u);
  center.post("Ping");
  center.removeObserver(token);
  center.removeObserver(token);  // twice is harmless
  center.post("Ping");
  EXPECT_EQ(calls, 1);
}

// One post runs over three observers while they change the list. The first removes itself and the
// second, so "later" is skipped although it was registered when the post began. The third adds a
// fourth, which must wait for a later post, so "new" does not appear.
TEST(NotificationCenterTest, RemovingInsideACallbackIsSafe) {
  NotificationCenter center;
  std::vector<std::string> calls;
  // Both tokens are declared ahead and captured by reference, because the first callback needs
  // values that are assigned only after it has been created.
  uint64_t self = 0;
  uint64_t later = 0;
  self = center.addObserver("Ping", [&](const Notification&) {
    calls.push_back("self");
    center.removeObserver(self);
    center.removeObserver(later);
  });
  later = center.addObserver("Ping", [&](const Notification&) { calls.push_back("later"); });
  center.addObserver("Ping", [&](const Notification&) {
    calls.push_back("added");
    center.addObserver("Ping", [&](const Notification&) { calls.push_back("new"); });
  });
  center.post("Ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(NotificationCenterTest, PostDeliversSynchronouslyOnThePostingThread) {
  NotificationCenter center;
  std::thread::id deliveredOn;
  center.addObserver("Ping", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread thread([&] {
    poster = std::this_thread::get_id();
    center.post("Ping");
    // Checked inside the thread, since a check after the join alone would also pass if delivery
    // came late.
    EXPECT_EQ(deliveredOn, poster);  // before post() returned
  });
  thread.join();
  EXPECT_EQ(deliveredOn, poster);
}

TEST(NotificationCenterTest, ObserversMayComeAndGoWhileOtherThreadsPost) {
  NotificationCenter center;
  // Atomic because the four posting threads may run this callback at the same time.
  std::atomic<int> delivered{0};
  center.addObserver("Ping", [&](const Notification&) { ++delivered; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const uint64_t token = center.addObserver("Ping", [](const Notification&) {});
        center.post("Ping");
        center.removeObserver(token);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads times 200 posts reach the lasting observer; the short-lived ones do nothing and so
  // add nothing.
  EXPECT_EQ(delivered, 800);
}

TEST(NotificationCenterTest, DefaultCenterIsOneProcessWideCenter) {
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

TEST(NotificationCenterTest, ApplicationNotificationNames) {
  const std::pair<std::string, std::string> names[] = {
      {kApplicationDidFinishLaunching, "UIApplicationDidFinishLaunchingNotification"},
      {kApplicationDidBecomeActive, "UIApplicationDidBecomeActiveNotification"},
      {kApplicationWillResignActive, "UIApplicationWillResignActiveNotification"},
      {kApplicationDidEnterBackground, "UIApplicationDidEnterBackgroundNotification"},
      {kApplicationWillEnterForeground, "UIApplicationWillEnterForegroundNotification"},
      {kApplicationWillTerminate, "UIApplicationWillTerminateNotification"},
  };
  for (const auto& [constant, expected] : names) EXPECT_EQ(constant, expected);
}

}  // namespace
}  // namespace platform
