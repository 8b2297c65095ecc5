#include "host/ZQSDK_UnityFramework.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/UnityRuntimeFramework.h"
#include "host/ZQSDK_Entry.h"
#include "host/ZQSDK_ProcessArguments.h"
#include "host/ZQSDK_Unity_AppController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"
#include "tests/support/Files.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace {

namespace fs = std::filesystem;

bool logged(const platform::ScopedSystemLogCapture& log, const std::string& line) {
  for (const std::string& entry : log.lines()) {
    if (entry == line) return true;
  }
  return false;
}

std::vector<std::string> runtimeLines(const platform::ScopedSystemLogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& entry : log.lines()) {
    if (entry.starts_with("UnityAppController ")) lines.push_back(entry);
  }
  return lines;
}

TEST(ZQSDK_ProcessArgumentsTest, FollowsOnlyThisRunsOwnVector) {
  static char program[] = "Sarvendel";
  static char* vector[] = {program, nullptr};
  ZQSDK_ProcessArguments::set(1, vector);
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(vector));
  EXPECT_EQ(ZQSDK_ProcessArguments::vectorFromText(address), vector);
  // An address a former run left in the defaults, damaged text, nothing.
  for (const char* text : {"0x1234", "not a pointer", "", "(nil)"}) {
    EXPECT_EQ(ZQSDK_ProcessArguments::vectorFromText(text), nullptr) << text;
  }
}

// The runtime starts once per process, so one test walks the loader through its whole life:
// before the runtime, a bundle without it, the start, a second start, messages, lifecycle
// forwarding by the delegate and the quit callback.
TEST(ZQSDK_UnityFrameworkTest, StartsTheBundledRuntimeOnceAndDeliversToIt) {
  TestDevice testDevice;
  TestApplication application;
  platform::ScopedSystemLogCapture log;
  ZQSDK_UnityFramework& unity = ZQSDK_UnityFramework::ShareInstance();
  ASSERT_FALSE(unity.unityIsInitialized()) << "another test started the runtime in this process";

  // Before the runtime: nothing reaches anything, and showing says so.
  unity.showUnityView();
  EXPECT_TRUE(logged(log, "Unity 还未初始化"));
  ZQSDK_UnityFramework::sendMesToUnityWithUnObj("CorvathSDK", "UnityLogMethod", "{}");
  ZQSDK_Unity_AppController controller;
  controller.applicationDidEnterBackground();
  EXPECT_TRUE(runtimeLines(log).empty());

  // A bundle without the runtime framework leaves the loader empty.
  unity.initUnity();
  EXPECT_EQ(unity.ufw(), nullptr);
  EXPECT_FALSE(unity.unityIsInitialized());

  // The entry hands the arguments over; the runtime reads its own options from them.
  fs::copy(SARVENDEL_APP_DIR "/Frameworks", testDevice.bundlePath() + "/Frameworks", fs::copy_options::recursive);
  const std::string script = testDevice.writeBundleFile("game.jsonl", "{\"wait\": 3600}\n");
  const std::string transcript = testDevice.bundlePath() + "/transcript.log";
  static std::string argumentTexts[5];
  argumentTexts[0] = "Sarvendel";
  argumentTexts[1] = "--game-script";
  argumentTexts[2] = script;
  argumentTexts[3] = "--transcript";
  argumentTexts[4] = transcript;
  static char* arguments[6];
  for (int i = 0; i < 5; ++i) arguments[i] = argumentTexts[i].data();
  arguments[5] = nullptr;
  ZQSDK_Entry::storeArguments(5, arguments);
  EXPECT_EQ(platform::UserDefaults::standard().object("argc"), platform::Value(5));
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(arguments));
  EXPECT_EQ(platform::UserDefaults::standard().object("argv"), platform::Value(address));

  unity.initUnity();
  ASSERT_TRUE(unity.unityIsInitialized());
  const std::shared_ptr<UnityRuntimeFramework> framework = unity.ufw();
  ASSERT_EQ(platform::Application::shared().windows().size(), 1u);  // the runtime's window
  const std::shared_ptr<platform::Window> runtimeWindow = platform::Application::shared().windows().front();
  unity.initUnity();
  EXPECT_EQ(unity.ufw(), framework);  // a second start does nothing
  EXPECT_EQ(platform::Application::shared().windows().size(), 1u);

  const size_t linesBeforeShow = log.lines().size();
  unity.showUnityView();
  EXPECT_EQ(platform::Application::shared().keyWindow(), runtimeWindow);
  for (size_t i = linesBeforeShow; i < log.lines().size(); ++i) EXPECT_NE(log.lines()[i], "Unity 还未初始化");

  // Messages reach the game as UTF-8, exactly as sent; other objects are not the game's.
  const std::string message = "{  \"type\" : 1000,  \"service_msg\" : \"登录成功\"}";
  ZQSDK_UnityFramework::sendMesToUnityWithUnObj("CorvathSDK", "UnityLogMethod", message);
  ZQSDK_UnityFramework::sendMesToUnityWithUnObj("Elsewhere", "UnityLogMethod", "{}");
  EXPECT_EQ(fileContents(transcript), "CorvathSDK UnityLogMethod " + message + "\n");
  EXPECT_TRUE(logged(log, "SendMessage: object Elsewhere with method UnityLogMethod not found!"));

  // The delegate forwards the lifecycle to the runtime's controller, in order; the device
  // token goes to the SDK's listeners and never to the runtime.
  platform::Value tokenSeen;
  const uint64_t observer = platform::NotificationCenter::defaultCenter().addObserver(
      ZQNotification_LifeCyleDidDeviceToken, [&](const platform::Notification& note) { tokenSeen = note.object; });
  const std::vector<std::string> before = runtimeLines(log);
  controller.applicationWillResignActive();
  controller.applicationDidEnterBackground();
  controller.didRegisterForRemoteNotificationsWithDeviceToken(platform::Data{0xAB, 0xCD});
  controller.applicationWillEnterForeground();
  controller.applicationDidBecomeActive();
  controller.applicationWillTerminate();  // also stops the game's script
  platform::NotificationCenter::defaultCenter().removeObserver(observer);
  std::vector<std::string> forwarded = runtimeLines(log);
  forwarded.erase(forwarded.begin(), forwarded.begin() + static_cast<long>(before.size()));
  EXPECT_EQ(forwarded, (std::vector<std::string>{
                           "UnityAppController applicationWillResignActive",
                           "UnityAppController applicationDidEnterBackground",
                           "UnityAppController applicationWillEnterForeground",
                           "UnityAppController applicationDidBecomeActive",
                           "UnityAppController applicationWillTerminate",
                       }));
  EXPECT_EQ(tokenSeen, platform::Value(platform::Data{0xAB, 0xCD}));

  unity.unityDidQuit(platform::Value());
  EXPECT_TRUE(logged(log, "========== unityDidQuit ============"));

  // Unloading hands the screen to the host's own window and forgets the runtime; starting
  // again finds the runtime still running in the process.
  auto hostWindow = std::make_shared<platform::Window>();
  unity.unityDidUnload(platform::Value(), hostWindow);
  EXPECT_TRUE(logged(log, "========== unityDidUnload ============"));
  EXPECT_EQ(platform::Application::shared().keyWindow(), hostWindow);
  EXPECT_EQ(unity.ufw(), nullptr);
  ZQSDK_UnityFramework::sendMesToUnityWithUnObj("CorvathSDK", "UnityLogMethod", "{\"type\":2}");
  EXPECT_EQ(fileContents(transcript), "CorvathSDK UnityLogMethod " + message + "\n");
  unity.initUnity();
  EXPECT_TRUE(unity.unityIsInitialized());
}

}  // namespace
