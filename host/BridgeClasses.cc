/*
 * Registers two classes and their operations with the shared platform::Runtime, each operation a
 * small lambda that turns one platform::Value into a static call on the real class. Operations
 * taking a name and parameters go through unpack(), which fills gaps with defaults instead of
 * failing. An argument made of raw bytes leaves for unreadableCall() before any unpacking.
 */
#include "host/BridgeClasses.h"

#include <cstdint>

#include "host/ZQSDK_Template_Tool.h"
#include "host/ZQSDK_Unity_IOSPlugin.h"
#include "platform/base/Runtime.h"

namespace {

// The arguments of a two-keyword selector: [name, params].
struct NameAndParams {
  // Borrows the text held inside the argument, so it may be used only while that argument is
  // alive.
  std::string_view name;
  platform::Value params;
};

// Missing parts never fail: ["f_login"] gives the name "f_login" with absent params, and an
// argument that is no array gives an empty name with absent params. Elements past the second are
// ignored.
NameAndParams unpack(const platform::Value& argument) {
  static const platform::Value kAbsent;
  const platform::Array* arguments = argument.array();
  const platform::Value& name = arguments != nullptr && !arguments->empty() ? (*arguments)[0] : kAbsent;
  const platform::Value& params = arguments != nullptr && arguments->size() > 1 ? (*arguments)[1] : kAbsent;
  const std::string* text = name.text();
  return {text != nullptr ? std::string_view(*text) : std::string_view(), params};
}

}  // namespace

void registerBridgeClasses() {
  platform::Runtime& runtime = platform::Runtime::shared();

  const std::string plugin = "ZQSDK_Unity_IOSPlugin";
  runtime.registerClass(plugin);
  runtime.addClassOperation(plugin, "achievePlatFormIOSWithMethodName:andParams:",
                            [](const platform::Value& argument) {
                              // Must come before unpack(), which would see no array here and
                              // reduce the bytes to an empty name.
                              if (const platform::Data* bytes = argument.data()) {
                                return ZQSDK_Unity_IOSPlugin::unreadableCall(*bytes, false);
                              }
                              const NameAndParams call = unpack(argument);
                              ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(call.name,
                                                                                     call.params);
                              return platform::Value();
                            });
  runtime.addClassOperation(plugin, "callIOSFunCallbackMethod:andParam:",
                            [](const platform::Value& argument) {
                              // The flag is true here and false for the operation above, so
                              // unreadableCall() can tell which of the two was called.
                              if (const platform::Data* bytes = argument.data()) {
                                return ZQSDK_Unity_IOSPlugin::unreadableCall(*bytes, true);
                              }
                              const NameAndParams call = unpack(argument);
                              return ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod(call.name,
                                                                                    call.params);
                            });

  const std::string tool = "ZQSDK_Template_Tool";
  runtime.registerClass(tool);
  runtime.addClassOperation(tool, "setVibrator:", [](const platform::Value& milliseconds) {
    ZQSDK_Template_Tool::setVibrator(static_cast<int32_t>(milliseconds.integerValue()));
    return platform::Value();
  });
  runtime.addClassOperation(tool, "setShortVibrator", [](const platform::Value&) {
    ZQSDK_Template_Tool::setShortVibrator();
    return platform::Value();
  });
}
