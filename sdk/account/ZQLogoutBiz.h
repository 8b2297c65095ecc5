#pragma once
// The sign-out component: signs the player out of an outside identity (VK for type 3, Facebook
// for type 2) and, for every type, out of the analytics event tracker. The publisher login (login
// token and user id) stays.
//
// Contract: logoutThird() runs the sign-out steps, which give no outcome of their own, and then
// calls its handler, when given, once with YES and an empty dictionary.
// Thread-safety: main thread.

#include <cstdint>

#include "sdk/account/ZQSDK_CompletionHandler.h"

class ZQLogoutBiz {
 public:
  void logoutThird(int64_t type, const ZQSDK_CompletionHandler& handler);
  void facebookLogout();
};
