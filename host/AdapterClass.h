#pragma once
// Makes the bridge adapter reachable by name in platform::Runtime: the class "ZQSDKAdapter" with
// one class operation "<name>:" per game-callable operation ("f_login:", "f_getDeviceIP:" ...),
// each taking the parameter dictionary and answering none. The dispatcher
// (ZQSDK_Unity_IOSPlugin) looks them up there.
// Called once at start-up, next to registerBridgeClasses(); calling it again changes nothing.
// Thread-safety: may be called from any thread.

void registerAdapterClass();
