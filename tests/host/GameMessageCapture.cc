/*
 * Swaps the runtime held by the ZQSDK_UnityFramework singleton for a fake whose send-message entry
 * appends to one process-wide vector, and puts the previous runtime back on destruction. The
 * entries of the fake table are captureless lambdas, so the recording lives in file-level state
 * and not in the capture object. Each access to that vector takes capturedMutex.
 */
#include "tests/host/GameMessageCapture.h"

#include <mutex>

#include "host/UnityRuntimeFramework.h"
#include "host/ZQSDK_UnityFramework.h"
#include "platform/base/NoDestructor.h"
#include "platform/codec/Json.h"

namespace {

std::mutex capturedMutex;
std::vector<GameMessage>& captured() {  // guarded by capturedMutex
  static platform::NoDestructor<std::vector<GameMessage>> messages;
  return *messages;
}

const UnityRuntimeInterface kFakeRuntime = {
    UNITY_RUNTIME_INTERFACE_VERSION,
    [] { return 1; },
    [](const void*) {},
    [](const char*) {},
    [](const UnityFrameworkListener*) {},
    [](const UnityFrameworkListener*) {},
    [](int, char**, const char*, const UnityHostTable*) {},
    [] {},
    [](const char* gameObject, const char* method, const char* message) {
      std::lock_guard lock(capturedMutex);
      captured().push_back({gameObject, method, message});
    },
    [](UnityApplicationEvent) {},
};

}  // namespace

// previous_ must be read before setUfw() replaces the instance, which the initializer list
// guarantees.
GameMessageCapture::GameMessageCapture() : previous_(ZQSDK_UnityFramework::ShareInstance().ufw()) {
  clear();
  ZQSDK_UnityFramework::ShareInstance().setUfw(std::make_shared<UnityRuntimeFramework>(&kFakeRuntime));
}

GameMessageCapture::~GameMessageCapture() {
  ZQSDK_UnityFramework::ShareInstance().setUfw(previous_);
  clear();
}

std::vector<GameMessage> GameMessageCapture::messages() const {
  std::lock_guard lock(capturedMutex);
  return captured();
}

std::vector<platform::Value> GameMessageCapture::parsed() const {
  std::vector<platform::Value> values;
  // Loops over the copy that messages() returns, so the mutex is not held while parsing.
  for (const GameMessage& message : messages()) values.push_back(platform::json::parse(message.text));
  return values;
}

void GameMessageCapture::clear() {
  std::lock_guard lock(capturedMutex);
  captured().clear();
}
