#pragma once
// The configuration values that signing needs: the account servers' "app_id"/"app_secret", the
// public tools' "ip_app_id"/"ip_secret", and "sign_prefix", the two letters that the SDK and the
// servers put before the inner digest.
//
// Contract:
// - app(): "app_id" and "app_secret" as the configuration held them at the first call that found
//   an "app_id"; kept for the process (read again only while "app_id" is missing).
// - tools(): "ip_app_id" and "ip_secret", read at every call.
// - signPrefix(): read at every call; when the configuration has none, "" after one error line on
//   the system log (the servers refuse such a signature, so the line says why).
// - A missing secret counts as "". The secrets go into no log line.
// Thread-safety: callable from any thread; the kept values are guarded by a mutex.

#include <string>

#include "platform/base/Value.h"

class RequestCredentials {
 public:
  struct Pair {
    platform::Value appId;  // absent when the configuration has none
    std::string secret;
  };

  RequestCredentials() = delete;

  static Pair app();
  static Pair tools();
  static std::string signPrefix();

  // Forgets the kept "app_id"/"app_secret" (tests that change the configuration).
  static void resetForTesting();
};
