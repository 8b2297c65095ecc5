// The window the host makes for the runtime, as the SDK finds it: the game's view controller
// is where every screen of the SDK goes, the share dialogs and alerts included (the game has
// no operation for those, so they are driven here through the SDK on the app's own window).

#include "host/UnityRuntimeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kits/FacebookKit.h"
#include "kits/KitRecorder.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "sdk/channels/ZQShareBiz.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_ViewTool.h"
#include "tests/support/HandlerCalls.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

class UnityRuntimeWindowTest : public TestDeviceFixture {
 protected:
  UnityRuntimeWindowTest() {
    UnityRuntimeWindow::create();
    UnityRuntimeWindow::show();
  }

  std::shared_ptr<platform::ViewController> game() const {
    return UnityRuntimeWindow::window()->rootViewController();
  }
  // The presentations of `kind` made from the game's controller.
  std::vector<Dictionary> fromTheGame(std::string_view kind) const {
    std::vector<Dictionary> found;
    for (const platform::ApplicationRecord& record : app_.records(kind)) {
      if (record.details["from"] == Value(game()->description())) found.push_back(record.details);
    }
    return found;
  }

  TestApplication app_;
};

TEST_F(UnityRuntimeWindowTest, TheGamesControllerIsWhereTheSdkPresents) {
  const std::shared_ptr<platform::Window> window = UnityRuntimeWindow::window();
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->className(), "UnityGameViewController");
  ASSERT_FALSE(window->subviews().empty());
  EXPECT_EQ(window->subviews().front(), game()->view());
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), game());
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), game());
  EXPECT_EQ(ZQHelper::getViewCtrl(), game());

  // Made once: a second start keeps the window and its controller.
  UnityRuntimeWindow::create();
  EXPECT_EQ(UnityRuntimeWindow::window(), window);
}

TEST_F(UnityRuntimeWindowTest, AnAlertGoesOverTheGame) {
  ZQSDK_ViewTool::showAlertWithAlertC(std::make_shared<platform::AlertController>("Sarvendel", "hello"));
  app_.runMainLoop();
  const std::vector<Dictionary> alerts = fromTheGame(platform::kRecordAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], Value("Sarvendel"));
  game()->dismiss(false);
}

TEST_F(UnityRuntimeWindowTest, ShareDialogsGoOverTheGameAndAnswerAsThePlayerDoes) {
  testDevice.device().setSettingForTesting("installedApps", platform::Array{"fbapi"});
  const struct {
    const char* name;
    Value scripted;  // "facebookShareAnswer"
    bool success;
    const char* outcome;
  } cases[] = {
      {"completed (the default)", Value(), true, "completed"},
      {"cancelled", "cancel", false, "cancelled"},
      {"failed", Dictionary{{"error", Dictionary{{"code", 7}, {"message", "no"}}}}, false, "failed"},
  };
  ZQShareBiz biz;
  size_t presented = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testDevice.device().setSettingForTesting("facebookShareAnswer", c.scripted);
    HandlerCalls answers;
    biz.shareWithType(0, "{\"chanle\":0,\"sdkext\":{\"url\":\"https://sarvendel.example/e\"}}",
                      answers.handler());
    app_.runMainLoop();
    EXPECT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers.last().success, c.success);
    EXPECT_EQ(fromTheGame(platform::kRecordPresent).size(), ++presented);
    EXPECT_EQ(game()->presentedViewController(), nullptr);  // answered and gone
    const std::vector<Dictionary> shares = kits::KitRecorder::read(kits::kFacebookKitName, "share");
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back()["outcome"], Value(c.outcome));
    EXPECT_EQ(shares.back()["presented"], Value(true));
  }
}

}  // namespace
