/*
 * Runs a scripted game inside a host process and relays between the two through C function tables.
 * The host sets the executable header and bundle identifier, then calls runEmbedded(), which
 * checks them, loads the script and builds the player; the activation event then starts it.
 * Incoming messages go to the transcript, then the inbox, and then the player is notified.
 * appController_ is set last in start-up and gates messages and events, so whatever passes the
 * gate finds host_ and player_ in place. When the script ends, gameEnded() calls the listeners and
 * asks the host to finish.
 */
#include "runtime/UnityRuntime.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/base/NoDestructor.h"
#include "runtime/GameScript.h"
#include "runtime/RuntimeOptions.h"

namespace runtime {
namespace {

constexpr char kGameObject[] = "CorvathSDK";
constexpr char kGameMethod[] = "UnityLogMethod";

bool isElfImage(const void* header) {
  // The literal is split because E is a hex digit and would otherwise join the \x7f escape.
  return header != nullptr && std::memcmp(header, "\x7f" "ELF", 4) == 0;
}

// The whole script text, or nullopt when the file cannot be read.
std::optional<std::string> readScript(const std::string& path) {
  if (path.empty()) {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail state of the string stream here, but str() still gives an empty
  // string, so the file counts as read.
  text << file.rdbuf();
  return text.str();
}

const char* eventName(UnityApplicationEvent event) {
  switch (event) {
    case kUnityApplicationWillResignActive: return "applicationWillResignActive";
    case kUnityApplicationDidEnterBackground: return "applicationDidEnterBackground";
    case kUnityApplicationWillEnterForeground: return "applicationWillEnterForeground";
    case kUnityApplicationDidBecomeActive: return "applicationDidBecomeActive";
    case kUnityApplicationWillTerminate: return "applicationWillTerminate";
  }
  return "unknown application event";
}

}  // namespace

UnityRuntime& UnityRuntime::shared() {
  // The class holds a mutex and cannot be moved, so the lambda returns a temporary that is built
  // in place; being inside a member, it may use the private constructor.
  static platform::NoDestructor<UnityRuntime> instance([] { return UnityRuntime(); });
  return *instance;
}

bool UnityRuntime::hasAppController() const { return appController_; }

void UnityRuntime::setExecuteHeader(const void* header) { executeHeader_ = header; }

void UnityRuntime::setDataBundleId(const char* bundleId) { dataBundleId_ = bundleId != nullptr ? bundleId : ""; }

void UnityRuntime::registerFrameworkListener(const UnityFrameworkListener* listener) {
  if (listener == nullptr) return;
  std::lock_guard lock(listenersMutex_);
  // A listener is known by its address, and the pointer is kept rather than a copy, so it must
  // outlive its registration. Registering it twice still gives one quit callback.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void UnityRuntime::unregisterFrameworkListener(const UnityFrameworkListener* listener) {
  std::lock_guard lock(listenersMutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void UnityRuntime::log(const std::string& line) const {
  if (host_ != nullptr) host_->log(host_->context, line.c_str());
}

void UnityRuntime::runEmbedded(int argc, char** argv, const char*, const UnityHostTable* host) {
  if (appController_ || host == nullptr) return;
  // Set before the checks because log() and refuseToStart() reach the host through it.
  host_ = host;
  if (!isElfImage(executeHeader_)) {
    log("UnityFramework: no executable header, the player does not start");
    return;
  }
  if (dataBundleId_ != UNITY_RUNTIME_BUNDLE_IDENTIFIER) {
    log("UnityFramework: no player data in bundle \"" + dataBundleId_ + "\", the player does not start");
    return;
  }

  const RuntimeOptions options = readRuntimeOptions(argc, argv);
  std::string error;
  if (!options.transcript.empty() && !transcript_.open(options.transcript, &error)) {
    refuseToStart(error);
    return;
  }
  const std::optional<std::string> text = readScript(options.gameScript);
  if (!text) {
    refuseToStart("cannot read the game script " + options.gameScript);
    return;
  }
  std::variant<GameScript, GameScriptError> script = parseGameScript(*text);
  if (const GameScriptError* malformed = std::get_if<GameScriptError>(&script)) {
    refuseToStart(malformed->message());
    return;
  }
  player_ = std::make_unique<GameScriptPlayer>(std::move(std::get<GameScript>(script)), host_, inbox_,
                                               transcript_, [this] { gameEnded(); });
  host_->createWindow(host_->context);
  // Published last: sendMessage() may run on another thread and uses player_ as soon as it sees
  // true.
  appController_ = true;
}

void UnityRuntime::refuseToStart(const std::string& reason) {
  host_->report(host_->context, reason.c_str());
  host_->finish(host_->context, 2);
}

void UnityRuntime::showUnityWindow() {
  if (host_ != nullptr) host_->showWindow(host_->context);
}

void UnityRuntime::sendMessage(const char* gameObject, const char* method, const char* message) {
  if (!appController_) return;
  if (std::strcmp(gameObject, kGameObject) != 0 || std::strcmp(method, kGameMethod) != 0) {
    log(std::string("SendMessage: object ") + gameObject + " with method " + method + " not found!");
    return;
  }
  // Recorded before parsing, so a text the inbox never gets, such as malformed JSON, still shows
  // in the transcript.
  transcript_.message(gameObject, method, message);
  const std::optional<JsonValue> json = parseJson(message);
  const JsonValue* type = json ? json->find("type") : nullptr;
  if (type == nullptr || !type->isNumber()) return;
  const JsonValue* result = json->find("result");
  // The inbox must hold the message before the player hears of it. A result that is missing or not
  // text is passed on as "".
  inbox_.received(std::strtoll(type->text().c_str(), nullptr, 10),
                  result != nullptr && result->isString() ? result->text() : "");
  player_->messageArrived();
}

void UnityRuntime::applicationEvent(UnityApplicationEvent event) {
  if (!appController_) return;
  log(std::string("UnityAppController ") + eventName(event));
  if (event == kUnityApplicationDidBecomeActive) player_->start();
  if (event == kUnityApplicationWillTerminate) player_->stop();
}

void UnityRuntime::gameEnded() {
  std::vector<const UnityFrameworkListener*> listeners;
  {
    // Callbacks run on a copy with the mutex released; a listener that unregisters itself from its
    // callback would otherwise lock the same mutex again and hang.
    std::lock_guard lock(listenersMutex_);
    listeners = listeners_;
  }
  for (const UnityFrameworkListener* listener : listeners) listener->unityDidQuit(listener->context);
  host_->finish(host_->context, 0);
}

const UnityRuntimeInterface* UnityRuntime::interface() {
  // Lambdas without captures convert to the C function pointers the table needs, so each finds the
  // instance through shared(). The initializers must keep the order in which the struct declares
  // its fields.
  static const UnityRuntimeInterface kInterface = {
      .version = UNITY_RUNTIME_INTERFACE_VERSION,
      .hasAppController = [] { return UnityRuntime::shared().hasAppController() ? 1 : 0; },
      .setExecuteHeader = [](const void* header) { UnityRuntime::shared().setExecuteHeader(header); },
      .setDataBundleId = [](const char* bundleId) { UnityRuntime::shared().setDataBundleId(bundleId); },
      .registerFrameworkListener =
          [](const UnityFrameworkListener* listener) { UnityRuntime::shared().registerFrameworkListener(listener); },
      .unregisterFrameworkListener =
          [](const UnityFrameworkListener* listener) { UnityRuntime::shared().unregisterFrameworkListener(listener); },
      .runEmbedded =
          [](int argc, char** argv, const char* options, const UnityHostTable* host) {
            UnityRuntime::shared().runEmbedded(argc, argv, options, host);
          },
      .showUnityWindow = [] { UnityRuntime::shared().showUnityWindow(); },
      .sendMessageToGameObject =
          [](const char* gameObject, const char* method, const char* message) {
            UnityRuntime::shared().sendMessage(gameObject, method, message);
          },
      .applicationEvent = [](UnityApplicationEvent event) { UnityRuntime::shared().applicationEvent(event); },
  };
  return &kInterface;
}

}  // namespace runtime
