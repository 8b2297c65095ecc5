#pragma once
// TwitterKit: stand-in for the Twitter login kit: started with the app's consumer key and
// secret, it logs the player in and hands back the session's tokens, or an error.
//
// Contract:
// - start() with a non-empty consumer key starts the kit; the latest start wins.
// - logIn() answers its completion exactly once, later on the main loop, never inside the call,
//   as the device setting "twitterLogin" says (scripting surface):
//     {"authToken", "authTokenSecret", "userID", "userName"}   the player logs in
//     {"error": {"code", "message"}}                           the login fails so
//     no setting                                               the player cancels (kErrorCancelled)
//   Before start() it fails with kErrorNotStarted.
// - application_openURL() answers whether the URL is the kit's own ("twitterkit-<key>://").
// - Calls are recorded under "twitter" (KitRecorder). The consumer secret and the tokens are
//   never recorded:
//     start {"consumerKey", "consumerSecret": "<hidden>" or ""}   logIn {"outcome"}
//     openURL {"url", "options", "handled"}
// Thread-safety: every member may be called from any thread; completions run on the main thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

struct TwitterSession {
  std::string authToken;
  std::string authTokenSecret;
  std::string userID;
  std::string userName;
};

class TwitterKit {
 public:
  using LogInCompletion =
      std::function<void(const std::optional<TwitterSession>& session,
                         const std::optional<KitError>& error)>;

  static constexpr std::string_view kErrorDomain = "TWTRLogInErrorDomain";
  static constexpr int64_t kErrorCancelled = 1;
  static constexpr int64_t kErrorNotStarted = 2;

  static TwitterKit& shared();

  void start(const std::string& consumerKey, const std::string& consumerSecret);
  bool isStarted() const;
  void logIn(LogInCompletion completion);
  bool application_openURL(const platform::Url& url, const platform::Dictionary& options);

  // Back to a fresh process: not started. Records stay.
  void resetForTesting();

 private:
  TwitterKit();

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  std::string consumerKey_ GUARDED_BY(mutex_);  // empty until started
};

}  // namespace kits
