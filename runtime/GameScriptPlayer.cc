#include "runtime/GameScriptPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/ScriptReference.h"

namespace runtime {
namespace {

void appendText(void* sink, const char* text) { *static_cast<std::string*>(sink) += text; }

std::string formatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

GameScriptPlayer::GameScriptPlayer(GameScript script, const UnityHostTable* host, GameInbox& inbox,
                                   Transcript& transcript, std::function<void()> ended)
    : script_(std::move(script)),
      host_(host),
      inbox_(inbox),
      transcript_(transcript),
      ended_(std::move(ended)) {}

GameScriptPlayer::~GameScriptPlayer() { stop(); }

void GameScriptPlayer::start() {
  if (stopping_ || thread_.joinable()) return;
  thread_ = std::thread([this] { play(); });
}

void GameScriptPlayer::stop() {
  stopping_ = true;
  inbox_.stop();
  if (thread_.joinable()) thread_.join();
}

void GameScriptPlayer::play() {
  for (const GameScriptStep& step : script_) {
    if (stopping_ || !run(step)) break;
  }
  if (!stopping_) ended_();
}

bool GameScriptPlayer::run(const GameScriptStep& step) {
  switch (step.kind) {
    case GameScriptStep::Kind::kCall:
    case GameScriptStep::Kind::kCallAtOnce:
      call(step);
      return true;
    case GameScriptStep::Kind::kWaitFor:
      if (inbox_.waitFor(step.type, step.seconds)) return true;
      if (stopping_) return false;
      host_->report(host_->context, ("game script line " + std::to_string(step.line) + ": no message of type " +
                                     std::to_string(step.type) + " within " + formatSeconds(step.seconds) + " s")
                                        .c_str());
      host_->finish(host_->context, 3);
      return false;
    case GameScriptStep::Kind::kWait:
      return inbox_.sleep(step.seconds);
    case GameScriptStep::Kind::kEvent: {
      std::string error;
      const std::string argument = writeJson(resolved(step));
      if (host_->postDeviceEvent(host_->context, step.name.c_str(), argument.c_str(), appendText, &error) != 0) {
        host_->log(host_->context, ("game script line " + std::to_string(step.line) + ": " + error).c_str());
      }
      return step.name != "terminate";
    }
  }
  return true;
}

JsonValue GameScriptPlayer::resolved(const GameScriptStep& step) {
  std::vector<std::string> unresolved;
  JsonValue params = resolveReferences(step.params, inbox_, unresolved);
  for (const std::string& reference : unresolved) {
    host_->log(host_->context, ("game script line " + std::to_string(step.line) + ": nothing received for " +
                                reference + ", passing \"\"")
                                   .c_str());
  }
  return params;
}

void GameScriptPlayer::call(const GameScriptStep& step) {
  const bool atOnce = step.kind == GameScriptStep::Kind::kCallAtOnce;
  const char* selector =
      atOnce ? "callIOSFunCallbackMethod:andParam:" : "achievePlatFormIOSWithMethodName:andParams:";
  const std::string argument = "[" + quoteJson(step.name) + "," + writeJson(resolved(step)) + "]";
  std::string answer;
  if (host_->callClassOperation(host_->context, "ZQSDK_Unity_IOSPlugin", selector, argument.c_str(),
                                appendText, &answer) != 0) {
    host_->log(host_->context, "game: the bridge class ZQSDK_Unity_IOSPlugin is missing");
  }
  if (atOnce) transcript_.atOnce(step.name, answer);
}

}  // namespace runtime
