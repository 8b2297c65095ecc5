/*
 * Checks photo-library and tracking authorization against a simulated device whose settings stand
 * in for the system and the person. A request takes its answer from a setting, keeps it on the
 * device and hands it to a completion; later status reads and requests see the kept answer. A
 * status set explicitly ranks above a kept one. Completions may arrive later and on another
 * thread, so tests that need the answer pump until it is there.
 */
#include "platform/device/Authorization.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Device.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

class AuthorizationTest : public TestDeviceFixture {
 protected:
  // Requests photo-library authorization and waits for the answer.
  PhotoAuthorizationStatus requestPhoto() {
    // -1 stands for "no answer yet" and relies on the status values being zero or greater. The
    // variable is atomic because the completion may run on another thread.
    std::atomic<int> answer{-1};
    Authorization::requestPhotoLibrary(
        [&](PhotoAuthorizationStatus status) { answer.store(static_cast<int>(status)); });
    // The completion holds a reference to the local `answer`, so the wait has to come before the
    // return.
    EXPECT_TRUE(pumpUntil([&] { return answer.load() >= 0; }));
    return static_cast<PhotoAuthorizationStatus>(answer.load());
  }
};

TEST_F(AuthorizationTest, StatusesAreReadFromTheDeviceSettings) {
  // An unknown name such as "bogus" counts as not determined, so a mistyped setting does not grant
  // access.
  const struct {
    const char* setting;
    PhotoAuthorizationStatus photo;
  } cases[] = {
      {"notDetermined", PhotoAuthorizationStatus::kNotDetermined},
      {"restricted", PhotoAuthorizationStatus::kRestricted},
      {"denied", PhotoAuthorizationStatus::kDenied},
      {"authorized", PhotoAuthorizationStatus::kAuthorized},
      {"limited", PhotoAuthorizationStatus::kLimited},
      {"bogus", PhotoAuthorizationStatus::kNotDetermined},
  };
  for (const auto& c : cases) {
    testDevice.device().setSettingForTesting("photoAuthorization", c.setting);
    EXPECT_EQ(Authorization::photoLibraryStatus(), c.photo) << c.setting;
  }
  testDevice.device().setSettingForTesting("trackingAuthorization", "authorized");
  EXPECT_EQ(Authorization::trackingStatus(), TrackingAuthorizationStatus::kAuthorized);
  // Tracking has no limited access.
  testDevice.device().setSettingForTesting("trackingAuthorization", "limited");
  // "limited" is a valid name for photos, but here it takes the same fallback as an unknown one.
  EXPECT_EQ(Authorization::trackingStatus(), TrackingAuthorizationStatus::kNotDetermined);
}

TEST_F(AuthorizationTest, AFreshDeviceIsUndetermined) {
  EXPECT_EQ(Authorization::photoLibraryStatus(), PhotoAuthorizationStatus::kNotDetermined);
  EXPECT_EQ(Authorization::trackingStatus(), TrackingAuthorizationStatus::kNotDetermined);
  // Coming after the two status reads, this also shows that reading a status is not recorded as a
  // request.
  EXPECT_TRUE(Authorization::requestsForTesting().empty());
}

TEST_F(AuthorizationTest, ThePromptGrantsByDefaultAndTheAnswerIsKeptOnTheDevice) {
  EXPECT_EQ(requestPhoto(), PhotoAuthorizationStatus::kAuthorized);
  EXPECT_EQ(Authorization::photoLibraryStatus(), PhotoAuthorizationStatus::kAuthorized);
  // The next run of the app on this device still sees the answer.
  Device::open(testDevice.deviceFolder());
  // Opening the folder again reads the device afresh, so an answer held just in memory would be
  // lost by now.
  EXPECT_EQ(Authorization::photoLibraryStatus(), PhotoAuthorizationStatus::kAuthorized);
  // The two permissions are kept apart: granting photos leaves tracking undetermined.
  EXPECT_EQ(Authorization::trackingStatus(), TrackingAuthorizationStatus::kNotDetermined);
}

TEST_F(AuthorizationTest, ADeniedPromptIsNotAskedAgain) {
  testDevice.device().setSettingForTesting("photoAuthorizationAnswer", "deny");
  EXPECT_EQ(requestPhoto(), PhotoAuthorizationStatus::kDenied);
  // The prompt would now grant, so a second denial can come only from the kept answer.
  testDevice.device().setSettingForTesting("photoAuthorizationAnswer", "grant");
  EXPECT_EQ(requestPhoto(), PhotoAuthorizationStatus::kDenied);
  // The list records requests, not prompts: the second call appears although its answer was
  // already settled.
  EXPECT_EQ(Authorization::requestsForTesting(),
            (std::vector<std::string>{kAuthorizationPhotoLibrary, kAuthorizationPhotoLibrary}));
}

TEST_F(AuthorizationTest, ADeterminedSettingWinsOverAKeptAnswer) {
  EXPECT_EQ(requestPhoto(), PhotoAuthorizationStatus::kAuthorized);
  // The kept answer is "authorized" at this point; the explicit setting overrides it both for the
  // status and for a new request.
  testDevice.device().setSettingForTesting("photoAuthorization", "denied");
  EXPECT_EQ(Authorization::photoLibraryStatus(), PhotoAuthorizationStatus::kDenied);
  EXPECT_EQ(requestPhoto(), PhotoAuthorizationStatus::kDenied);
}

TEST_F(AuthorizationTest, TheTrackingCompletionRunsOffTheCallingThread) {
  testDevice.device().setSettingForTesting("trackingAuthorizationAnswer", "deny");
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> done{false};
  // Starts as true, so the check below passes only if the completion ran and found itself on
  // another thread.
  std::atomic<bool> onCaller{true};
  Authorization::requestTracking([&](TrackingAuthorizationStatus status) {
    onCaller.store(std::this_thread::get_id() == caller);
    EXPECT_EQ(status, TrackingAuthorizationStatus::kDenied);
    // Set last: once the waiting thread sees `done`, the result in `onCaller` is already stored.
    done.store(true);
  });
  ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
  EXPECT_FALSE(onCaller.load());
  EXPECT_EQ(Authorization::requestsForTesting(),
            std::vector<std::string>{kAuthorizationTracking});
  EXPECT_EQ(Authorization::trackingStatus(), TrackingAuthorizationStatus::kDenied);
}

TEST_F(AuthorizationTest, AnEmptyCompletionIsAllowed) {
  Authorization::requestPhotoLibrary({});
  // No pumping comes before this read, so the answer must already be recorded when the request
  // returns.
  EXPECT_EQ(Authorization::photoLibraryStatus(), PhotoAuthorizationStatus::kAuthorized);
}

}  // namespace
}  // namespace platform
