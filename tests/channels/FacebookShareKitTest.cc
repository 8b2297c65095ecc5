// The Facebook kit's share dialogs (stand-in): content checks, the apps they need, the
// player's scripted answer and how the delegate hears it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/FacebookKit.h"
#include "kits/FacebookShareDialog.h"
#include "kits/FacebookShareMessageDialog.h"
#include "kits/KitRecorder.h"
#include "platform/ui/Image.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace kits {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// One call to the delegate. The results are filled only on completion and the error only on
// failure, where it can still be absent.
struct Heard {
  std::string outcome;  // "completed", "failed" or "cancelled"
  Dictionary results;
  std::optional<KitError> error;
  // Used only to compare identity with the dialog that was shown, never to reach into it.
  FacebookSharer* sharer = nullptr;
};

// Appends each callback in the order it arrives, so a missing or doubled answer shows in the
// length of the list.
class RecordingDelegate : public FacebookSharingDelegate {
 public:
  void sharerDidComplete(FacebookSharer& sharer, const Dictionary& results) override {
    heard.push_back({"completed", results, std::nullopt, &sharer});
  }
  void sharerDidFail(FacebookSharer& sharer, const std::optional<KitError>& error) override {
    heard.push_back({"failed", {}, error, &sharer});
  }
  void sharerDidCancel(FacebookSharer& sharer) override {
    heard.push_back({"cancelled", {}, std::nullopt, &sharer});
  }
  std::vector<Heard> heard;
};

FacebookShareContent link(const char* url = "https://sarvendel.example/event") {
  return FacebookShareLinkContent{platform::Url{url}, "Join me"};
}

std::shared_ptr<const platform::Image> png() {
  return platform::Image::fromData({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
}

class FacebookShareKitTest : public TestDeviceFixture {
 protected:
  // Replaces the whole list of installed apps, given by their URL schemes: "fbapi" lets the native
  // feed dialog show and "fb-messenger-share-api" the Messenger one.
  void install(Array schemes) {
    testDevice.device().setSettingForTesting("installedApps", std::move(schemes));
  }
  void answer(Value scripted) {
    testDevice.device().setSettingForTesting("facebookShareAnswer", std::move(scripted));
  }
  // No content is a valid argument here, so that a dialog without any can be tried as well.
  std::shared_ptr<FacebookShareDialog> feed(std::optional<FacebookShareContent> content,
                                            FacebookShareDialogMode mode) {
    auto dialog = std::make_shared<FacebookShareDialog>(root_, std::move(content), delegate_);
    dialog->setMode(mode);
    return dialog;
  }
  // Shows the dialog and runs the main loop; what the delegate heard of it.
  Heard show(const std::shared_ptr<FacebookSharer>& dialog, bool expectOnScreen = true) {
    // The count from before the call lets the helper be used several times in a test: each use
    // must add exactly one callback, and only once the main loop has run. That holds for refused
    // dialogs too, where show() returns false.
    const size_t before = delegate_->heard.size();
    EXPECT_EQ(dialog->show(), expectOnScreen);
    EXPECT_EQ(delegate_->heard.size(), before);  // never inside show()
    app_.runMainLoop();
    EXPECT_EQ(delegate_->heard.size(), before + 1);
    // Guards back() against an empty list, so a missing callback ends in failed expectations
    // instead of undefined behaviour.
    return delegate_->heard.empty() ? Heard{} : delegate_->heard.back();
  }

  TestApplication app_;
  std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(FacebookShareKitTest, TheScriptedAnswerEndsAShownFeedDialog) {
  // Needed for the native mode used below; without the app each case would fail before the
  // scripted answer counted.
  install({"fbapi"});
  // With no setting the dialog completes just as with "post". A dictionary scripts the details:
  // {"results": {"postId": "42"}} completes and passes the inner dictionary on, while an "error"
  // entry fails with its code and message.
  const struct {
    const char* name;
    Value scripted;
    const char* outcome;
    Dictionary results;
    std::optional<KitError> error;
  } cases[] = {
      {"no setting", Value(), "completed", {}, std::nullopt},
      {"post", "post", "completed", {}, std::nullopt},
      {"results",
       Dictionary{{"results", Dictionary{{"postId", "42"}}}},
       "completed",
       {{"postId", "42"}},
       std::nullopt},
      {"cancel", "cancel", "cancelled", {}, std::nullopt},
      {"error",
       Dictionary{{"error", Dictionary{{"code", 100}, {"message", "denied"}}}},
       "failed",
       {},
       KitError{"com.facebook.sdk.share", 100, "denied"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.scripted);
    // Held in a variable so that the dialog is still alive when its address is compared with the
    // sharer the delegate heard from.
    auto dialog = feed(link(), FacebookShareDialogMode::kNative);
    const Heard heard = show(dialog);
    EXPECT_EQ(heard.outcome, c.outcome);
    EXPECT_EQ(heard.results, c.results);
    EXPECT_EQ(heard.error, c.error);
    EXPECT_EQ(heard.sharer, dialog.get());
    const Dictionary record = KitRecorder::read(kFacebookKitName, "share").back();
    EXPECT_EQ(record["dialog"], Value("feed"));
    EXPECT_EQ(record["mode"], Value("native"));
    EXPECT_EQ(record["outcome"], Value(c.outcome));
  }
}

TEST_F(FacebookShareKitTest, NativeNeedsTheFacebookAppWhileTheBrowserAlwaysWorks) {
  install({});
  // A missing app fails without an error object, which sets it apart from invalid content, where
  // an error with a code is given.
  const Heard native = show(feed(link(), FacebookShareDialogMode::kNative), false);
  EXPECT_EQ(native.outcome, "failed");
  EXPECT_FALSE(native.error.has_value());

  const Heard browser = show(feed(link(), FacebookShareDialogMode::kBrowser));
  EXPECT_EQ(browser.outcome, "completed");
  // Automatic mode must complete without the app as well, so it may not insist on the native
  // dialog.
  const Heard automatic = show(feed(link(), FacebookShareDialogMode::kAutomatic));
  EXPECT_EQ(automatic.outcome, "completed");
}

TEST_F(FacebookShareKitTest, InvalidContentIsRefusedInEveryMode) {
  // Both apps are present, so a refusal below can only come from the content.
  install({"fbapi", "fb-messenger-share-api"});
  // Each row breaks one rule: a link needs a web address, a photo needs an image, a video may not
  // lie on the web, and photo or media content may not be empty.
  const struct {
    const char* name;
    std::optional<FacebookShareContent> content;
  } cases[] = {
      {"no content", std::nullopt},
      {"link without address", FacebookShareLinkContent{std::nullopt, "q"}},
      {"link not on the web", link("mailto:someone@example.com")},
      {"no photo", FacebookSharePhotoContent{}},
      {"photo without image", FacebookSharePhotoContent{{FacebookSharePhoto{nullptr, true}}}},
      {"video on the web", FacebookShareVideoContent{{platform::Url{"https://v.example/a.mp4"}}}},
      {"empty media", FacebookShareMediaContent{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Browser mode works without an app but gets no exemption from the content checks.
    for (FacebookShareDialogMode mode :
         {FacebookShareDialogMode::kNative, FacebookShareDialogMode::kBrowser}) {
      const Heard heard = show(feed(c.content, mode), false);
      EXPECT_EQ(heard.outcome, "failed");
      ASSERT_TRUE(heard.error.has_value());
      EXPECT_EQ(heard.error->code, kShareErrorInvalidContent);
    }
  }
}

TEST_F(FacebookShareKitTest, ValidContentOfEachKindIsShared) {
  install({"fbapi"});
  // The accepted counterparts of the table above. Videos pass with a file or an assets-library
  // address, and media content may mix photos and videos.
  const FacebookShareContent contents[] = {
      link(),
      FacebookSharePhotoContent{{FacebookSharePhoto{png(), true}}},
      FacebookShareVideoContent{{platform::Url{"file:///var/mobile/clip.mp4"}}},
      FacebookShareVideoContent{{platform::Url{"assets-library://asset/asset.MOV?id=1"}}},
      FacebookShareMediaContent{{FacebookSharePhoto{png(), false},
                                 FacebookShareVideo{platform::Url{"file:///clip.mp4"}}}},
  };
  for (const FacebookShareContent& content : contents) {
    EXPECT_EQ(show(feed(content, FacebookShareDialogMode::kNative)).outcome, "completed");
  }
  const std::vector<Dictionary> records = KitRecorder::read(kFacebookKitName, "share");
  // One record for each dialog shown. This also secures the index used next: entry 1 is the photo,
  // the second content in the list.
  ASSERT_EQ(records.size(), std::size(contents));
  EXPECT_EQ(
      records[1]["content"],
      Value(Dictionary{{"type", "photo"},
                       {"photos", Array{Dictionary{{"image", true}, {"userGenerated", true}}}}}));
}

TEST_F(FacebookShareKitTest, MessengerShowsOnlyWithTheAppAndContentItTakes) {
  install({"fbapi"});
  // The Facebook app does not stand in for Messenger: only the latter's own scheme lets this
  // dialog show.
  EXPECT_FALSE(FacebookShareMessageDialog(link(), delegate_).canShow());

  install({"fb-messenger-share-api"});
  EXPECT_TRUE(FacebookShareMessageDialog(link(), delegate_).canShow());
  EXPECT_FALSE(FacebookShareMessageDialog(std::nullopt, delegate_).canShow());
  // The feed dialog takes media content, but Messenger refuses it even with its app installed.
  EXPECT_FALSE(FacebookShareMessageDialog(
                   FacebookShareMediaContent{{FacebookSharePhoto{png(), true}}}, delegate_)
                   .canShow());

  answer("cancel");
  // Apart from the recorded dialog name, Messenger answers like the feed dialog: the same script
  // and callbacks, delivered from the main loop.
  const Heard heard = show(std::make_shared<FacebookShareMessageDialog>(link(), delegate_));
  EXPECT_EQ(heard.outcome, "cancelled");
  EXPECT_EQ(KitRecorder::read(kFacebookKitName, "share").back()["dialog"], Value("messenger"));
}

TEST_F(FacebookShareKitTest, AGoneDelegateHearsNothing) {
  install({"fbapi"});
  auto dialog = feed(link(), FacebookShareDialogMode::kNative);
  // Drops the fixture's reference before the dialog is shown. The fixture's show() helper cannot
  // be used from here on, because it reads the delegate's list.
  delegate_.reset();
  EXPECT_TRUE(dialog->show());
  dialog.reset();  // the dialog keeps itself until its outcome is delivered
  // There is nothing left to compare: the test passes if the outcome can be delivered with neither
  // a delegate nor an outside owner of the dialog.
  app_.runMainLoop();
}

}  // namespace
}  // namespace kits
