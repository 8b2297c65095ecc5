/*
 * Registers the classes, records the arguments and then hands control to the application. Both
 * steps must come before applicationMain(): the delegate is made there by its registered name, and
 * its launch starts the runtime, which reads the stored arguments.
 */
#include "host/ZQSDK_Entry.h"

#include <cstdio>

#include "host/AdapterClass.h"
#include "host/BridgeClasses.h"
#include "host/ZQSDK_ProcessArguments.h"
#include "host/ZQSDK_Unity_AppController.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/ApplicationMain.h"

namespace {
constexpr char kDelegateClass[] = "ZQSDK_Unity_AppController";
}  // namespace

void ZQSDK_Entry::storeArguments(int argc, char** argv) {
  ZQSDK_ProcessArguments::set(argc, argv);
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  defaults.set("argc", platform::Value(argc));
  defaults.synchronize();
  char address[32];
  // Stores the address and not the strings. ZQSDK_ProcessArguments::vectorFromText() reads it back
  // with the same "%p", so the two formats must change together.
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(argv));
  defaults.set("argv", platform::Value(address));
  defaults.synchronize();
}

void ZQSDK_Entry::registerClasses() {
  registerBridgeClasses();
  registerAdapterClass();
  platform::registerApplicationDelegateClass(
      kDelegateClass, [] { return std::make_shared<ZQSDK_Unity_AppController>(); });
}

int ZQSDK_Entry::main(int argc, char** argv) {
  registerClasses();
  storeArguments(argc, argv);
  return platform::applicationMain(argc, argv, "", kDelegateClass);
}
