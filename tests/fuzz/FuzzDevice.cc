/*
 * Prepares what a fuzz target needs before its first input: a configuration with all server URLs
 * on one address, then a device whose bundle holds it as a plist, then the main loop on the
 * calling thread.
 */
#include "tests/fuzz/FuzzDevice.h"

#include "platform/task/MainLoop.h"
#include "tests/support/TestDevice.h"

namespace fuzz {

platform::Dictionary fuzzConfiguration(const std::string& serverBase) {
  const platform::Dictionary servers{
      {"loginUrl", serverBase}, {"payUrl", serverBase}, {"toolUrl", serverBase}, {"traceUrl", serverBase}};
  return {{"app_id", "fuzz-app"},
          {"app_secret", "fuzz-app-secret"},
          {"ip_app_id", "fuzz-tools"},
          {"ip_secret", "fuzz-tools-secret"},
          {"sign_prefix", "fz"},
          {"game_id", "g-1"},
          {"platform_id", "p-1"},
          {"HttpUrl", platform::Dictionary{{"main", servers}}},
          {"jgpush_app_token", "fuzz-push-key"},
          {"aihelp_apiKey", "fuzz-support-key"},
          {"aihelp_domain", "fuzz.help.test"},
          {"aihelp_appid", "fuzz-support"}};
}

// The device is a function-local static, so it is built on the first call and outlives every
// input.
void openFuzzDevice(const platform::Dictionary& configuration) {
  // Destroyed at exit, which removes the folders.
  static TestDevice device;
  device.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
  platform::MainLoop::main().bindToCurrentThread();
}

}  // namespace fuzz
