// Sharing through the Facebook kit's dialogs: the start-up checks, the channel and content a
// message chooses, and the answer each outcome gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/FacebookKit.h"
#include "kits/KitRecorder.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "sdk/channels/ZQShareBiz.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr char kPngBase64[] = "iVBORw0KGgoAAA==";  // a PNG signature and two bytes

struct Answer {
  int block = 0;  // which share call's block answered
  bool success = false;
  Dictionary result;
};

class ZQShareBizTest : public TestDeviceFixture {
 protected:
  ZQShareBizTest() {
    app_.showWindow(root_);
    install({"fbapi", "fb-messenger-share-api"});
  }

  void install(Array schemes) {
    testDevice.device().setSettingForTesting("installedApps", std::move(schemes));
  }
  void answerWith(Value scripted) {
    testDevice.device().setSettingForTesting("facebookShareAnswer", std::move(scripted));
  }
  ZQSDK_CompletionHandler block(int number) {
    return [this, number](bool success, const Dictionary& result) {
      answers_.push_back({number, success, result});
    };
  }
  // Shares with block 1 and runs the main loop.
  void share(int64_t type, const Value& message) {
    biz_->shareWithType(type, message, block(1));
    app_.runMainLoop();
  }
  static std::vector<Dictionary> shareRecords() {
    return kits::KitRecorder::read(kits::kFacebookKitName, "share");
  }

  TestApplication app_;
  std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
  std::unique_ptr<ZQShareBiz> biz_ = std::make_unique<ZQShareBiz>();
  std::vector<Answer> answers_;
};

TEST_F(ZQShareBizTest, StartUpLogsWhatTheInformationListLacks) {
  const struct {
    const char* name;
    Dictionary info;
    bool appIdLine;
    bool schemeLine;
  } cases[] = {
      {"nothing", {}, true, true},
      {"complete",
       {{"FacebookAppID", "1234567"},
        {"CFBundleURLTypes", Array{Dictionary{{"CFBundleURLSchemes", Array{"fb1234567"}}}}}},
       false,
       false},
      {"short id, other schemes",
       {{"FacebookAppID", "12"},
        {"CFBundleURLTypes",
         Array{Dictionary{{"CFBundleURLSchemes", Array{"sarvendel"}}}, Dictionary{}}}},
       true,
       true},
      {"scheme in a later type",
       {{"FacebookAppID", "123"},
        {"CFBundleURLTypes", Array{Dictionary{{"CFBundleURLSchemes", Array{"line3rdp"}}},
                                   Dictionary{{"CFBundleURLSchemes", Array{"x", "vkfb1"}}}}}},
       false,
       false},
  };
  ZQSDKInfoModel::singleton().setCanlog(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary info = c.info;
    info.set("CFBundleIdentifier", "com.sarvendel.test");
    testDevice.writeBundlePlist("Info.plist", info);
    LogCapture log;
    ZQShareBiz made;
    EXPECT_EQ(log.contains("FacebookAppID 不正确"), c.appIdLine);
    EXPECT_EQ(log.contains("facebook URL Scheme 为空"), c.schemeLine);
    if (c.appIdLine) {
      EXPECT_TRUE(log.contains("-[ZQShareBiz init]"));
    }
  }
  ZQSDKInfoModel::singleton().setCanlog(false);
}

TEST_F(ZQShareBizTest, TheOutcomeOfTheDialogAnswersTheShare) {
  const struct {
    const char* name;
    Value scripted;
    bool success;
    const char* systemLine;  // "" for none
  } cases[] = {
      {"completed", "post", true, "Success"},
      {"cancelled", "cancel", false, ""},
      {"failed", Dictionary{{"error", Dictionary{{"code", 7}, {"message", "no"}}}}, false,
       "Failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerWith(c.scripted);
    answers_.clear();
    platform::ScopedSystemLogCapture log;
    share(0,
          "{\"chanle\":0,\"sdkext\":{\"url\":\"https://sarvendel.example/e\",\"content\":\"q\"}}");

    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].success, c.success);
    EXPECT_EQ(answers_[0].result, Dictionary{});
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Success"),
              std::string(c.systemLine) == "Success");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Failure"),
              std::string(c.systemLine) == "Failure");
  }
  const std::vector<Dictionary> records = shareRecords();
  ASSERT_EQ(records.size(), std::size(cases));  // an error is not retried
  EXPECT_EQ(
      records[0]["content"],
      Value(Dictionary{{"type", "link"}, {"url", "https://sarvendel.example/e"}, {"quote", "q"}}));
  EXPECT_EQ(records[0]["viewController"], Value(true));
}

TEST_F(ZQShareBizTest, WithoutTheFacebookAppTheFeedShareIsRetriedInTheBrowser) {
  install({});
  share(0, "{\"sdkext\":{\"url\":\"https://sarvendel.example/e\"}}");

  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(answers_[0].success);
  const std::vector<Dictionary> records = shareRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["mode"], Value("native"));
  EXPECT_EQ(records[0]["outcome"], Value("failed"));
  EXPECT_EQ(records[1]["mode"], Value("browser"));
  EXPECT_EQ(records[1]["outcome"], Value("completed"));
}

TEST_F(ZQShareBizTest, TheChannelChoosesTheDialog) {
  const struct {
    const char* name;
    const char* message;
    int64_t type;
    const char* dialog;  // nullptr: nothing shared, never answered
  } cases[] = {
      {"feed by number", "{\"chanle\":0,\"sdkext\":{\"url\":\"https://a.example\"}}", 0, "feed"},
      {"absent is the feed", "{\"sdkext\":{\"url\":\"https://a.example\"}}", 0, "feed"},
      {"Messenger by text", "{\"chanle\":\"1\",\"sdkext\":{\"url\":\"https://a.example\"}}", 0,
       "messenger"},
      {"Messenger by leading digits",
       "{\"chanle\":\"1st\",\"sdkext\":{\"url\":\"https://a.example\"}}", 0, "messenger"},
      {"another channel", "{\"chanle\":2,\"sdkext\":{\"url\":\"https://a.example\"}}", 0, nullptr},
      {"another type to the feed", "{\"chanle\":0}", 3, nullptr},
      {"another type to Messenger", "{\"chanle\":1}", 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    const size_t recordsBefore = shareRecords().size();
    share(c.type, c.message);
    const std::vector<Dictionary> records = shareRecords();
    if (c.dialog == nullptr) {
      EXPECT_EQ(records.size(), recordsBefore);
      EXPECT_TRUE(answers_.empty());
    } else {
      ASSERT_EQ(records.size(), recordsBefore + 1);
      EXPECT_EQ(records.back()["dialog"], Value(c.dialog));
      EXPECT_EQ(answers_.size(), 1u);
    }
  }
}

TEST_F(ZQShareBizTest, WithoutMessengerAMessengerShareIsNeverAnswered) {
  install({"fbapi"});
  share(0, "{\"chanle\":1,\"sdkext\":{\"url\":\"https://a.example\"}}");
  EXPECT_TRUE(shareRecords().empty());
  EXPECT_TRUE(answers_.empty());
}

TEST_F(ZQShareBizTest, APhotoComesFromBase64TextElseFromItsFile) {
  const std::string file =
      testDevice.writeBundleFile("shot.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  const struct {
    const char* name;
    Dictionary sdkext;
    bool image;
  } cases[] = {
      {"Base64", {{"imageBaseStr", kPngBase64}, {"imageFilePath", "/nowhere.png"}}, true},
      {"Base64 with line breaks", {{"imageBaseStr", "iVBORw0K\nGgoAAA=="}}, true},
      {"empty Base64, then the file", {{"imageBaseStr", ""}, {"imageFilePath", file}}, true},
      {"the file", {{"imageFilePath", file}}, true},
      {"Base64 of no image", {{"imageBaseStr", "aGVsbG8="}, {"imageFilePath", file}}, false},
      {"an unreadable file", {{"imageFilePath", "/nowhere.png"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    share(1, Value(*platform::json::writeCompact(Dictionary{{"chanle", 0}, {"sdkext", c.sdkext}})));
    const Dictionary record = shareRecords().back();
    const Array* photos = record["content"]["photos"].array();
    ASSERT_NE(photos, nullptr);
    ASSERT_EQ(photos->size(), c.image ? 1u : 0u);
    if (c.image) {
      EXPECT_EQ((*photos)[0]["userGenerated"], Value(true));
    }
    ASSERT_EQ(answers_.size(), 1u);
    // No photo: the kit refuses the content, an error that is answered at once.
    EXPECT_EQ(answers_[0].success, c.image);
  }
}

TEST_F(ZQShareBizTest, AVideoIsSharedFromItsAddress) {
  share(2, "{\"sdkext\":{\"videoFilePath\":\"file:///var/mobile/clip.mp4\"}}");
  EXPECT_EQ(shareRecords().back()["content"]["video"]["url"], Value("file:///var/mobile/clip.mp4"));
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(answers_[0].success);

  answers_.clear();
  share(2, "{\"sdkext\":{\"videoFilePath\":\"/var/mobile/clip.mp4\"}}");  // a path, no URL
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(answers_[0].success);
}

TEST_F(ZQShareBizTest, AMessageThatIsNoObjectSharesALinkWithoutAddress) {
  for (const Value& message : {Value(), Value("not json"), Value("[1]")}) {
    SCOPED_TRACE(message.describe());
    answers_.clear();
    share(0, message);
    EXPECT_EQ(shareRecords().back()["content"]["url"], Value());
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0].success);
  }
}

TEST_F(ZQShareBizTest, ALateOutcomeAnswersTheLatestBlock) {
  answerWith("cancel");
  const char* message = "{\"sdkext\":{\"url\":\"https://a.example\"}}";
  biz_->shareWithType(0, message, block(1));
  biz_->shareWithType(0, message, block(2));
  app_.runMainLoop();

  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_EQ(answers_[0].block, 2);
  EXPECT_EQ(answers_[1].block, 2);
}

TEST_F(ZQShareBizTest, AGoneComponentIsNotAnswered) {
  biz_->shareWithType(0, "{\"sdkext\":{\"url\":\"https://a.example\"}}", block(1));
  biz_.reset();
  app_.runMainLoop();
  EXPECT_TRUE(answers_.empty());
}

TEST_F(ZQShareBizTest, MixedMediaHoldsThePhotosThenTheVideo) {
  const auto image = ZQShareBiz::convertToImageByBase64String(kPngBase64);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ZQShareBiz::convertToImageByBase64String(Value()), nullptr);

  const kits::FacebookShareMediaContent media =
      ZQShareBiz::shareMediaWithImageArr({image, image}, "file:///clip.mp4");
  ASSERT_EQ(media.media.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<kits::FacebookSharePhoto>(media.media[0]));
  EXPECT_TRUE(std::get<kits::FacebookSharePhoto>(media.media[1]).userGenerated);
  EXPECT_EQ(std::get<kits::FacebookShareVideo>(media.media[2]).videoURL,
            platform::Url{"file:///clip.mp4"});
}

TEST_F(ZQShareBizTest, OpenedUrlsAndTheLaunchGoToTheKit) {
  platform::Application& application = platform::Application::shared();
  EXPECT_TRUE(biz_->handleURL(platform::Url{"fb123://authorize"}, application, {}));
  EXPECT_FALSE(biz_->handleURL(platform::Url{"line3rdp://x"}, application, {}));
  kits::FacebookKit::shared().resetForTesting();
  biz_->application(application, {{"k", "v"}});
  EXPECT_TRUE(kits::FacebookKit::shared().isLaunched());
  kits::FacebookKit::shared().resetForTesting();
}

}  // namespace
