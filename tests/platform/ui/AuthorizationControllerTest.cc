// The Sign in with Apple stand-in: one answer per request, later, to a delegate that still lives.

#include "platform/ui/AuthorizationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/task/MainLoop.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

// Counts successes and errors in one counter, so a second answer of either kind would show up as
// 2.
class RecordingDelegate : public AuthorizationControllerDelegate {
 public:
  void authorizationController_didCompleteWithAuthorization(
      AuthorizationController&, const Authorization& authorization) override {
    ++answers;
    this->authorization = authorization;
  }
  void authorizationController_didCompleteWithError(AuthorizationController&,
                                                    const AuthorizationError& error) override {
    ++answers;
    this->error = error;
  }

  int answers = 0;
  Authorization authorization;
  // Stays empty until an error arrives, which tells success apart from an error whose fields hold
  // default values.
  std::optional<AuthorizationError> error;
};

class AuthorizationControllerTest : public TestDeviceFixture {
 protected:
  // Starts one request and returns the delegate, which the caller must hold until the loop has
  // run. The controller is a local whose last visible owner ends here, so a pending answer cannot
  // depend on the test keeping it.
  std::shared_ptr<RecordingDelegate> perform() {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto controller = AuthorizationController::create({AppleIDProvider().createRequest()});
    controller->setDelegate(delegate);
    controller->performRequests();
    return delegate;
  }

  TestApplication app;
};

TEST_F(AuthorizationControllerTest, AnswersOnceLaterWithTheScriptedCredential) {
  testDevice.device().setSettingForTesting(
      "appleSignIn", Dictionary{{"user", "u-1"}, {"identityToken", "id-token"},
                                {"realUserStatus", 2}});
  std::shared_ptr<RecordingDelegate> delegate = perform();
  // Nothing may be delivered from within performRequests(). The answer waits for the main loop.
  EXPECT_EQ(delegate->answers, 0);
  app.runMainLoop();
  ASSERT_EQ(delegate->answers, 1);
  // Has to be an ASSERT, because the next line dereferences the credential.
  ASSERT_TRUE(delegate->authorization.appleIDCredential);
  const AppleIDCredential& credential = *delegate->authorization.appleIDCredential;
  EXPECT_EQ(credential.user, "u-1");
  // The script gives the token as text, but the credential carries it as bytes.
  EXPECT_EQ(credential.identityToken, Value(Data{'i', 'd', '-', 't', 'o', 'k', 'e', 'n'}));
  // Fields that the script leaves out are absent, not empty values.
  EXPECT_TRUE(credential.authorizationCode.isAbsent());
  EXPECT_TRUE(credential.email.isAbsent());
  EXPECT_EQ(credential.realUserStatus, 2);
  EXPECT_EQ(app.records(kRecordPresent).size(), 1u);
}

TEST_F(AuthorizationControllerTest, OtherCredentialsAndErrorsAsScripted) {
  // A credential of another kind still counts as a success: one answer comes, with neither an
  // Apple ID credential nor an error.
  testDevice.device().setSettingForTesting("appleSignIn",
                                           Dictionary{{"credential", "password"}});
  std::shared_ptr<RecordingDelegate> password = perform();
  app.runMainLoop();
  EXPECT_EQ(password->answers, 1);
  EXPECT_FALSE(password->authorization.appleIDCredential);
  EXPECT_FALSE(password->error.has_value());

  testDevice.device().setSettingForTesting(
      "appleSignIn", Dictionary{{"error", Dictionary{{"code", 1001}, {"message", "no"}}}});
  // Each part calls perform() again for a new delegate, so no answer from an earlier script can
  // leak into its checks.
  std::shared_ptr<RecordingDelegate> cancelled = perform();
  app.runMainLoop();
  ASSERT_TRUE(cancelled->error.has_value());
  EXPECT_EQ(cancelled->error->code, kAuthorizationErrorCanceled);
  EXPECT_EQ(cancelled->error->message, "no");

  // An empty value clears the script. With nothing set, the request ends in the unknown error and
  // not in silence.
  testDevice.device().setSettingForTesting("appleSignIn", Value());
  std::shared_ptr<RecordingDelegate> noAppleID = perform();
  app.runMainLoop();
  ASSERT_TRUE(noAppleID->error.has_value());
  EXPECT_EQ(noAppleID->error->code, kAuthorizationErrorUnknown);
}

TEST_F(AuthorizationControllerTest, AGoneDelegateIsNotCalled) {
  // The returned shared pointer is a temporary and dies at the end of this statement, so the
  // delegate is gone before the answer is due. It also shows that the controller does not own its
  // delegate.
  std::weak_ptr<RecordingDelegate> weak = perform();
  EXPECT_TRUE(weak.expired());
  app.runMainLoop();  // the answer finds no delegate and calls nothing
}

}  // namespace
}  // namespace platform
