#include "sdk/channels/ZQSDK_AppLifeCycle_Protocol.h"

#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"

ZQSDK_AppLifeCycle_Protocol::~ZQSDK_AppLifeCycle_Protocol() {
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(this);
}
