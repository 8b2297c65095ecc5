#pragma once
// The SDK's one way to the publisher's servers: signed form POST for the login, pay, trace and
// heartbeat servers, signed GET for the public-tools address lookup.
//
// Contract:
// - postURL() adds the common parameters and the signature (getPostDic) and sends a form POST.
//   Its completion runs exactly once, on the main thread, after the call has returned:
//   (integer of the answer's "code", code == 200, the answer) for an answer with a body;
//   (-1, NO, {"code": "-1", "msg": "服务端异常"}) for one without, followed by the notification
//   "ZQNotification_Response_Data_Error" {"reqUrl"}; (-1, NO, {"code": "-1", "msg": "网络异常"})
//   for a transport failure (no connection, status outside 200 to 299, content type not
//   accepted, body not JSON).
// - tool_getURL() signs with the tools credentials (getToolPostDic) and sends a GET. Its
//   completion runs once, on the main thread: (integer "code", code == 200, answer); for an
//   answer without a body or a failure (HTTP status or 0, NO, dealErrorMessage()).
// - "code" is read from numbers and texts alike ("200", 200, "0200", "200.0" are all ok).
// - Signing needs the configuration's "sign_prefix", the two letters shared with the servers;
//   without it a request is signed with an empty prefix (which the servers refuse) after one
//   error line on the system log.
// - Log lines go through the SDK logger; the login token and the credentials of outside
//   identities are masked in them (RequestLogMask). Trace-server requests log their request and
//   answer lines only with trace logging on.
// Thread-safety: every operation may be called from any thread (the server selection signs on a
// global queue); the once-only state (the request manager, "app_id"/"app_secret") is made
// safely for concurrent first callers.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Value.h"
#include "platform/net/HttpClient.h"

class RequestData {
 public:
  using Completion = std::function<void(int32_t code, bool ok, const platform::Value& response)>;

  RequestData() = delete;

  // The request manager that carries every request: form-encoded parameters with the header
  // "Content-Type: application/x-www-form-urlencoded", JSON answers of the accepted types
  // "application/json", "text/html", "text/json", "text/javascript", "application/x-javascript".
  // Made once; its creation starts the reachability handler (networkingMinor).
  static const platform::HttpClient& shareManager();

  static void postURL(const std::string& url, const platform::Value& dic, Completion success);
  static void tool_getURL(const std::string& url, const platform::Value& dic, Completion success);

  // The caller's dictionary plus "app_id", "ip", "report_ip", "timestamp", "token" (each removed
  // when it has no value) and "sign"; an empty dictionary, unsigned, for anything else.
  static platform::Value getPostDic(const platform::Value& dic);
  // The same with "app_id" from "ip_app_id", "timestamp" and "sign" (the "ip_secret").
  static platform::Value getToolPostDic(const platform::Value& dic);

  // The answer with the entries of its "result" dictionary lifted to the top level, replacing
  // same-named ones, and "result" removed; unchanged when "result" is no dictionary.
  static platform::Value resultOutput(const platform::Value& answer);
  // The failure dictionary of a GET: the failure's entries, "msg" (the description, or the
  // answer body's "msg" when the body is JSON), "descript" when the failure was caused by one
  // that carried a body, and "code" (the HTTP status, 0 when none).
  static platform::Value dealErrorMessage(const platform::HttpFailure& error);

  // Posts "ZQNotification_Response_Data_Error" with {"reqUrl": url}, on the calling thread.
  static void sendResponseParseDataErrorNotification(const std::string& url);
  // Installs the reachability handler, which keeps the shared state's netType and
  // hasNetworkAuthority current, and starts monitoring.
  static void networkingMinor();
  // Called whenever a login token is saved: makes sure the request manager exists (the token
  // travels as a parameter, read at every signing).
  static void changeToken(const std::string& token);
};
