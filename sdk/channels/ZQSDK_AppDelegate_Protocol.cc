#include "sdk/channels/ZQSDK_AppDelegate_Protocol.h"

#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"

ZQSDK_AppDelegate_Protocol::~ZQSDK_AppDelegate_Protocol() {
  ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(this);
}
