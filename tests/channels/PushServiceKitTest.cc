#include "kits/PushService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kits/KitRecorder.h"
#include "platform/base/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/Queues.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace kits {
namespace {

using platform::Dictionary;
using platform::Value;
using Tags = std::set<std::string>;

constexpr double kWait = 5;  // real seconds, a bound only

struct TagAnswer {
  int64_t code = -1;
  Tags tags;
  int64_t seq = -1;
  std::thread::id thread;
};

// Runs one tag operation and waits for its completion.
template <typename Start>
TagAnswer await(Start start) {
  platform::Semaphore done(0);
  TagAnswer answer;
  start([&](int64_t code, const Tags& tags, int64_t seq) {
    answer = {code, tags, seq, std::this_thread::get_id()};
    done.signal();
  });
  EXPECT_TRUE(done.wait(kWait));
  return answer;
}

class PushServiceKitTest : public ::testing::Test {
 protected:
  PushServiceKitTest() { resetProcessSingletons(); }
  ~PushServiceKitTest() override { resetProcessSingletons(); }

  void setSetting(std::string key, Value value) {
    testDevice_.device().setSettingForTesting(std::move(key), std::move(value));
  }
  void setUp(const std::string& appKey = "app-key-123") {
    push_.setup({}, appKey, "App Store", true, "");
  }

  TagAnswer add(const Tags& tags, int64_t seq = 3) {
    return await([&](PushService::TagsCompletion c) { push_.addTags(tags, std::move(c), seq); });
  }
  TagAnswer set(const Tags& tags, int64_t seq = 3) {
    return await([&](PushService::TagsCompletion c) { push_.setTags(tags, std::move(c), seq); });
  }
  TagAnswer remove(const Tags& tags, int64_t seq = 3) {
    return await([&](PushService::TagsCompletion c) { push_.deleteTags(tags, std::move(c), seq); });
  }
  TagAnswer clean(int64_t seq = 3) {
    return await([&](PushService::TagsCompletion c) { push_.cleanTags(std::move(c), seq); });
  }
  TagAnswer get(int64_t seq = 3) {
    return await([&](PushService::TagsCompletion c) { push_.getTags(std::move(c), seq); });
  }
  std::pair<int64_t, std::string> registrationID() {
    platform::Semaphore done(0);
    std::pair<int64_t, std::string> answer;
    push_.registrationID([&](int64_t code, const std::string& id) {
      answer = {code, id};
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return answer;
  }

  TestDevice testDevice_;
  PushService& push_ = PushService::shared();
};

TEST_F(PushServiceKitTest, BeforeSetUpEveryRequestAnswersNotSetUp) {
  EXPECT_FALSE(push_.isSetUp());
  EXPECT_EQ(add({"a"}).code, PushService::kResultNotSetUp);
  EXPECT_EQ(clean().code, PushService::kResultNotSetUp);
  TagAnswer listed = get();
  EXPECT_EQ(listed.code, PushService::kResultNotSetUp);
  EXPECT_TRUE(listed.tags.empty());
  EXPECT_EQ(registrationID(), (std::pair<int64_t, std::string>{PushService::kResultNotSetUp, ""}));
  EXPECT_FALSE(push_.postCustomMessageForTesting({{"content", "lost"}}));
}

TEST_F(PushServiceKitTest, TagsAreAddedSetDeletedAndCleanedOnTheServicesQueue) {
  setUp();
  TagAnswer added = add({"a", "b"}, 7);
  EXPECT_EQ(added.code, PushService::kResultOk);
  EXPECT_EQ(added.tags, (Tags{"a", "b"}));
  EXPECT_EQ(added.seq, 7);
  EXPECT_NE(added.thread, std::this_thread::get_id());

  EXPECT_EQ(add({"b", "c"}).code, PushService::kResultOk);
  TagAnswer listed = get(9);
  EXPECT_EQ(listed.tags, (Tags{"a", "b", "c"}));
  EXPECT_EQ(listed.seq, 9);
  EXPECT_EQ(listed.thread, added.thread);

  EXPECT_EQ(remove({"a", "unknown"}).code, PushService::kResultOk);
  EXPECT_EQ(get().tags, (Tags{"b", "c"}));
  EXPECT_EQ(set({"x", "y"}).code, PushService::kResultOk);
  EXPECT_EQ(get().tags, (Tags{"x", "y"}));
  TagAnswer cleaned = clean(4);
  EXPECT_EQ(cleaned.code, PushService::kResultOk);
  EXPECT_EQ(cleaned.seq, 4);
  EXPECT_TRUE(get().tags.empty());
}

TEST_F(PushServiceKitTest, TagsAreKeptOnTheDeviceForTheNextRun) {
  setUp();
  add({"kept", "也保留"});
  EXPECT_TRUE(std::filesystem::exists(testDevice_.deviceFolder() +
                                      "/Library/PushService/tags.plist"));
  push_.resetForTesting();  // a restart
  setUp();
  EXPECT_EQ(get().tags, (Tags{"kept", "也保留"}));
}

TEST_F(PushServiceKitTest, InvalidRequestsAndTooManyTagsChangeNothing) {
  setUp();
  add({"one"});
  EXPECT_EQ(add({}).code, PushService::kResultInvalidTags);
  EXPECT_EQ(set({}).code, PushService::kResultInvalidTags);
  TagAnswer refused = add({"good", "not good"});
  EXPECT_EQ(refused.code, PushService::kResultInvalidTags);
  EXPECT_EQ(refused.tags, (Tags{"good", "not good"}));

  Tags many;
  for (size_t i = 0; i < PushService::kMaxTags; ++i) many.insert("t" + std::to_string(i));
  EXPECT_EQ(add(many).code, PushService::kResultTooManyTags);  // with "one": one too many
  EXPECT_EQ(get().tags, (Tags{"one"}));
  EXPECT_EQ(set(many).code, PushService::kResultOk);
  EXPECT_EQ(get().tags.size(), PushService::kMaxTags);
}

TEST_F(PushServiceKitTest, ValidTagsFollowTheServicesRule) {
  const std::string longest(PushService::kMaxTagBytes, 'x');
  const Tags valid{"plain", "Mixed_09", "!@#$&*+=.|", "中文标签", longest};
  const Tags invalid{"", "with space", "tab\t", "semi;colon", "dash-ed", longest + "x",
                     "中文标签中文标签中文标签中文标签"};  // 48 bytes
  Tags all = valid;
  all.insert(invalid.begin(), invalid.end());
  EXPECT_EQ(PushService::filterValidTags(all), valid);
}

TEST_F(PushServiceKitTest, EachOperationsResultCodeCanBeScripted) {
  const char* operations[] = {"add", "set", "delete", "clean", "get"};
  for (const char* operation : operations) {
    SCOPED_TRACE(operation);
    setUp();
    set({"before"});
    setSetting("pushTagResults", Dictionary{{operation, 6020}});
    std::string name = operation;
    TagAnswer answer = name == "add"      ? add({"new"}, 11)
                       : name == "set"    ? set({"new"}, 11)
                       : name == "delete" ? remove({"before"}, 11)
                       : name == "clean"  ? clean(11)
                                          : get(11);
    EXPECT_EQ(answer.code, 6020);
    EXPECT_EQ(answer.seq, 11);
    if (name == "get") {
      EXPECT_TRUE(answer.tags.empty());
    }
    setSetting("pushTagResults", Value());
    EXPECT_EQ(get().tags, (Tags{"before"}));
  }
}

TEST_F(PushServiceKitTest, TheRegistrationIdIsStableAndScriptable) {
  setUp();
  auto [code, id] = registrationID();
  EXPECT_EQ(code, PushService::kResultOk);
  EXPECT_EQ(id.size(), 16u);
  push_.resetForTesting();
  setUp();
  EXPECT_EQ(registrationID().second, id);

  setSetting("pushRegistrationId", "190e35f7e0c5a1b2c3d");
  EXPECT_EQ(registrationID(),
            (std::pair<int64_t, std::string>{PushService::kResultOk, "190e35f7e0c5a1b2c3d"}));
  setSetting("pushRegistrationCode", 1011);
  EXPECT_EQ(registrationID(), (std::pair<int64_t, std::string>{1011, ""}));
}

TEST_F(PushServiceKitTest, CustomMessagesArePostedOnTheServicesQueue) {
  setUp();
  std::thread::id kitThread = get().thread;
  platform::Semaphore received(0);
  std::mutex mutex;
  std::vector<platform::Notification> notifications;
  std::thread::id postThread;
  auto& center = platform::NotificationCenter::defaultCenter();
  uint64_t token = center.addObserver(PushService::kCustomMessageNotification,
                                      [&](const platform::Notification& notification) {
                                        {
                                          std::lock_guard lock(mutex);
                                          notifications.push_back(notification);
                                          postThread = std::this_thread::get_id();
                                        }
                                        received.signal();
                                      });
  Dictionary message{{"content", "hello"}, {"extras", Dictionary{{"k", 1}}}};
  EXPECT_TRUE(push_.postCustomMessageForTesting(message));
  ASSERT_TRUE(received.wait(kWait));
  center.removeObserver(token);
  std::lock_guard lock(mutex);
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].userInfo, message);
  EXPECT_TRUE(notifications[0].object.isAbsent());
  EXPECT_EQ(postThread, kitThread);
}

TEST_F(PushServiceKitTest, SetUpNeedsAnAppKeyAndTheKeyIsNeverRecorded) {
  push_.setup({}, "  ", "App Store", true, "");
  EXPECT_FALSE(push_.isSetUp());

  setSetting("pushSetupException", "broken");
  EXPECT_THROW(
      {
        try {
          setUp();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "broken");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_FALSE(push_.isSetUp());
  setSetting("pushSetupException", Value());

  push_.setDebugMode();
  push_.setup({{"launched", true}}, "secret-app-key", "App Store", false, "");
  EXPECT_TRUE(push_.isSetUp());
  EXPECT_TRUE(push_.isDebugMode());
  EXPECT_FALSE(push_.isProduction());

  std::vector<Dictionary> setups = KitRecorder::read("push-service", "setup");
  ASSERT_EQ(setups.size(), 3u);
  EXPECT_EQ(setups[2]["appKey"], Value("<hidden>"));
  EXPECT_EQ(setups[2]["channel"], Value("App Store"));
  EXPECT_EQ(setups[2]["production"], Value(false));
  EXPECT_EQ(setups[2]["launchOptions"], Value(Dictionary{{"launched", true}}));
  const std::string text = fileContents(KitRecorder::pathOf("push-service"));
  EXPECT_EQ(text.find("secret-app-key"), std::string::npos);
}

TEST_F(PushServiceKitTest, RegistrationAsksTheDevicesCentreAndTheTokenIsKept) {
  auto delegate = std::make_shared<platform::UserNotificationCenterDelegate>();
  push_.registerForRemoteNotifications(PushRegistrationEntity{39}, delegate);
  platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
  EXPECT_EQ(center.authorizationRequestsForTesting(), std::vector<uint32_t>{39});
  EXPECT_EQ(center.delegate(), delegate);
  platform::Semaphore prompted(0);  // the prompt has been answered once the settings come
  center.getNotificationSettings([&](const platform::UserNotificationSettings& settings) {
    EXPECT_EQ(settings.authorizationStatus, platform::UserNotificationAuthorizationStatus::kAuthorized);
    prompted.signal();
  });
  EXPECT_TRUE(prompted.wait(kWait));

  push_.registerDeviceToken({0x0a, 0xff, 0x10});
  EXPECT_EQ(push_.deviceToken(), (platform::Data{0x0a, 0xff, 0x10}));
  std::vector<Dictionary> tokens = KitRecorder::read("push-service", "registerDeviceToken");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0]["token"], Value("0aff10"));
}

}  // namespace
}  // namespace kits
