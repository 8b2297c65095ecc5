#pragma once
// The regional partner's real-name profile check. The game asks once it knows the player's
// account and character; the partner's API says whether the profile is complete; when it is
// not, the partner's profile page is shown full screen, and when the page asks to close, the
// API is asked again and that answer goes to the game. One flow runs at a time.
//
// Contract:
// - Partner settings come from the configuration: "tavrin_web_origin" (scheme and host, no
//   trailing "/") and "tavrin_access_token". The token goes only into the check request's
//   "Authorization" header and the page address, never into a log line or a step report.
// - Every answer, success or failure, is {"code", "message", "is_complete", "accountId",
//   "serverId", "serverName", "characterId", "characterName"} (success: code 0, "ok", the
//   partner's "is_complete" as text; failure: the code below and "is_complete" "0"), delivered
//   asynchronously on the main queue, never during the call; each flow is answered once, and
//   SDK step 10402 reports each answer.
// - A start with a blank parameter is refused with kErrorParams, one during a running flow
//   with kErrorBusy; a refusal answers only its own caller and leaves the running flow as it is.
// - The check is a GET of <origin>/api/v1/user/profile/<E>/check?userId=<E> (E: the URL-encoded
//   account id) on the URL session (15-second time-outs). The body decides, whatever the HTTP
//   status: a usable "data"."is_complete" "1" ends the flow at once, any other value shows the
//   page. Failures: kErrorTransport (the error's description), the HTTP status (0 without an
//   HTTP response) with "Tavrin check 返回为空", "Tavrin check 解析失败" or
//   "Tavrin check 缺少 is_complete"; kErrorCheckAddress / kErrorCheckUrl for an address that
//   cannot be made.
// - The page address is <origin>/v2/user/profile/<E>/update?accountId=..&token=..&os=ios&
//   server_id=..&server_name=..&character_id=..&character_name=.. (values URL-encoded); step
//   10403 reports it without its "token" item. Without a controller to present from the flow
//   fails with kErrorNoController.
// - When the page asks to close, the re-check's outcome is the answer (success whenever the
//   partner gave a usable "is_complete"), after the page has been dismissed. A re-check that
//   belongs to an earlier flow, or that comes while the page is already being dismissed, is
//   dropped: it never ends or answers another flow.
// Thread-safety: start may be called from any thread; the check's completions run on the
// session's queue, page work on the main thread. The busy flag, the parameters, the answer
// block and the page are guarded by one lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "platform/net/UrlSession.h"
#include "platform/ui/NavigationController.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"

class ZQSDK_Tavrin_Processor {
 public:
  static constexpr int64_t kErrorParams = -1;
  static constexpr int64_t kErrorBusy = -2;
  static constexpr int64_t kErrorNoController = -3;
  static constexpr int64_t kErrorTransport = -4;
  static constexpr int64_t kErrorPageAddress = -5;
  static constexpr int64_t kErrorCheckAddress = -6;
  static constexpr int64_t kErrorCheckUrl = -7;
  static constexpr double kTimeoutSeconds = 15;

  static ZQSDK_Tavrin_Processor& ShareInstance();

  // Parameters: a text as it is, a number as its "%@" text, anything else (absent too) "".
  void startRealNameFlowWithAccountId(const platform::Value& accountId,
                                      const platform::Value& serverId,
                                      const platform::Value& serverName,
                                      const platform::Value& characterId,
                                      const platform::Value& characterName,
                                      ZQSDK_CompletionHandler handler);
  // One check for the stored account id; the completion runs on the session's queue, or at
  // once on the calling thread when no address can be made.
  void requestCheckWithCompletion(ZQSDK_CompletionHandler completion);
  // Shows the page (posts to the main queue).
  void presentWebView();
  // The page asked to close (main thread).
  void handleWebViewClose();
  // "" when the URL-encoded account id is blank.
  std::string buildCheckUrl() const;
  std::string buildUpdateUrl() const;
  void cacheFlowParamsWithAccountId(const platform::Value& accountId,
                                    const platform::Value& serverId,
                                    const platform::Value& serverName,
                                    const platform::Value& characterId,
                                    const platform::Value& characterName);
  platform::Dictionary buildSuccessResultWithIsComplete(const std::string& isComplete) const;
  platform::Dictionary buildErrorResultWithCode(int64_t code, const std::string& message) const;
  platform::Dictionary appendCommonFlowInfoToResult(const platform::Value& result) const;
  void clearFlowContext();
  void finishWithSuccess(bool success, const platform::Dictionary& result);

  bool o_isHandling() const;
  std::string o_accountId() const;
  std::string o_serverId() const;
  std::string o_serverName() const;
  std::string o_characterId() const;
  std::string o_characterName() const;
  std::shared_ptr<platform::NavigationController> o_navVC() const;
  const platform::UrlSession& o_session() const { return session_; }

 private:
  struct FlowParams {
    std::string accountId, serverId, serverName, characterId, characterName;
  };

  ZQSDK_Tavrin_Processor();

  static FlowParams paramsOf(const platform::Value& accountId, const platform::Value& serverId,
                             const platform::Value& serverName, const platform::Value& characterId,
                             const platform::Value& characterName);
  static bool allNonBlank(const FlowParams& params);
  static platform::Dictionary withFlowInfo(const platform::Dictionary& result,
                                           const FlowParams& params);
  static platform::Dictionary errorResult(int64_t code, const std::string& message);
  // Answers `handler` on the main queue and reports the answer as step 10402.
  static void answer(const ZQSDK_CompletionHandler& handler, bool success,
                     const platform::Dictionary& result);
  FlowParams params() const;
  // The page address with or without its "token" item; "" when the account id is blank.
  std::string updateUrl(bool withToken) const;
  bool isCurrentFlow(uint64_t flow) const;
  void handleInitialCheck(uint64_t flow, bool ok, const platform::Dictionary& result);
  void clearFlowContextLocked() REQUIRES(mutex_);

  const platform::UrlSession session_;
  mutable platform::Mutex mutex_;
  bool handling_ GUARDED_BY(mutex_) = false;
  uint64_t flowId_ GUARDED_BY(mutex_) = 0;  // the number of the latest flow that started
  FlowParams params_ GUARDED_BY(mutex_);
  ZQSDK_CompletionHandler handleBlock_ GUARDED_BY(mutex_);
  std::shared_ptr<platform::NavigationController> navVC_ GUARDED_BY(mutex_);
};
