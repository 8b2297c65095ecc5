#pragma once
// Makes the bridge's game-facing classes reachable by name in platform::Runtime:
//   ZQSDK_Unity_IOSPlugin  "achievePlatFormIOSWithMethodName:andParams:"  [name, params] -> none
//                          "callIOSFunCallbackMethod:andParam:"           [name, params] -> answer
//   ZQSDK_Template_Tool    "setVibrator:" milliseconds, "setShortVibrator"
// A name that is no text counts as empty. In place of [name, params], the bytes (data) of a call
// the host could not read as UTF-8 are logged and answered as an unknown operation.
// Called once at start-up (explicitly: a static library drops self-registering initialisers);
// calling it again changes nothing.
// Thread-safety: may be called from any thread.

void registerBridgeClasses();
