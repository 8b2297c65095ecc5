/*
 * Runs the script as a state machine driven by host frames. Each scheduled frame carries a ticket,
 * and frame() compares it with the current state to tell a due step, a message wake-up and a
 * time-out from frames that no longer matter. Messages may arrive on other threads, so they touch
 * only the flags under wakeMutex_ and ask for a frame; the step position and state change on the
 * main thread.
 */
#include "runtime/GameScriptPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/ScriptReference.h"

namespace runtime {
namespace {

// Matches the host's text callback: sink is the std::string that collects the answer or error.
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

void GameScriptPlayer::start() {
  if (state_ != State::kNotStarted) return;
  state_ = State::kStepping;
  scheduleFrame(0, kStepTicket);
}

void GameScriptPlayer::stop() {
  {
    // Shares the lock with messageArrived, which schedules while holding it. Once this block is
    // left, no other thread can be inside a host call from there or begin one.
    std::lock_guard lock(wakeMutex_);
    stopped_ = true;
    wakeOnMessage_ = false;
  }
  state_ = State::kEnded;
}

void GameScriptPlayer::messageArrived() {
  std::lock_guard lock(wakeMutex_);
  if (!wakeOnMessage_ || stopped_) return;
  // Cleared so that a burst of messages asks for one frame only, until the flag is armed again.
  wakeOnMessage_ = false;
  scheduleFrame(0, kMessageTicket);
}

void GameScriptPlayer::onFrame(void* player, uint64_t ticket) {
  static_cast<GameScriptPlayer*>(player)->frame(ticket);
}

void GameScriptPlayer::scheduleFrame(double delaySeconds, uint64_t ticket) {
  host_->scheduleFrame(host_->context, delaySeconds, onFrame, this, ticket);
}

void GameScriptPlayer::frame(uint64_t ticket) {
  switch (state_) {
    case State::kStepping:
      if (ticket == kStepTicket) runStep();
      return;
    case State::kWaiting:
      if (ticket == waitTicket_) nextStep();
      return;
    case State::kWaitingForMessage:
      // Time-out frames are not cancelled, so they can come late. If a first wait had ticket 2 and
      // the current one has 3, the frame with 2 is ignored.
      if (ticket != kMessageTicket && ticket != waitTicket_) return;  // an earlier wait's
      if (ticket == kMessageTicket) armMessageWake();
      // Looked at on a time-out too, so a message that arrived just before it still counts. After
      // a wake-up for another type the step keeps waiting, with its first time-out still pending.
      if (inbox_.take(script_[next_].type)) {
        nextStep();
      } else if (ticket == waitTicket_) {
        waitTimedOut();
      }
      return;
    case State::kNotStarted:
    case State::kEnded:
      return;
  }
}

// Armed before the inbox is looked at, so that no message falls between the look and the flag.
void GameScriptPlayer::armMessageWake() {
  std::lock_guard lock(wakeMutex_);
  wakeOnMessage_ = !stopped_;
}

void GameScriptPlayer::nextStep() {
  {
    std::lock_guard lock(wakeMutex_);
    wakeOnMessage_ = false;
  }
  ++next_;
  state_ = State::kStepping;
  scheduleFrame(0, kStepTicket);
}

void GameScriptPlayer::runStep() {
  if (next_ == script_.size()) {
    state_ = State::kEnded;
    ended_();
    return;
  }
  const GameScriptStep& step = script_[next_];
  switch (step.kind) {
    case GameScriptStep::Kind::kCall:
    case GameScriptStep::Kind::kCallAtOnce:
      call(step);
      break;
    case GameScriptStep::Kind::kEvent:
      event(step);
      // Ends without calling ended_(), unlike running off the end of the script.
      if (step.name == "terminate") {
        state_ = State::kEnded;
        return;
      }
      break;
    case GameScriptStep::Kind::kWait:
      state_ = State::kWaiting;
      // The counter starts at kMessageTicket, so the first wait gets 2 and no wait shares a ticket
      // with a step or a message.
      scheduleFrame(step.seconds, ++waitTicket_);
      return;
    case GameScriptStep::Kind::kWaitFor: {
      if (inbox_.take(step.type)) break;
      state_ = State::kWaitingForMessage;
      armMessageWake();
      // Catches a message that came after the first look but before the flag was armed, for which
      // no wake-up was scheduled.
      if (inbox_.take(step.type)) break;
      scheduleFrame(step.seconds, ++waitTicket_);
      return;
    }
  }
  // stop() may have run during the call or event; nextStep() would otherwise set the state back to
  // stepping.
  if (state_ != State::kEnded) nextStep();
}

void GameScriptPlayer::waitTimedOut() {
  const GameScriptStep& step = script_[next_];
  state_ = State::kEnded;
  host_->report(host_->context, ("game script line " + std::to_string(step.line) + ": no message of type " +
                                 std::to_string(step.type) + " within " + formatSeconds(step.seconds) + " s")
                                    .c_str());
  host_->finish(host_->context, 3);
}

JsonValue GameScriptPlayer::resolved(const GameScriptStep& step) {
  std::vector<std::string> unresolved;
  JsonValue params = resolveReferences(step.params, inbox_, unresolved);
  for (const std::string& reference : unresolved) {
    // An unresolved reference is logged, not fatal; the step still runs.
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
  // Both arguments travel as one JSON array: a step "login" with {"a":1} gives ["login",{"a":1}].
  const std::string argument = "[" + quoteJson(step.name) + "," + writeJson(resolved(step)) + "]";
  std::string answer;
  if (host_->callClassOperation(host_->context, "ZQSDK_Unity_IOSPlugin", selector, argument.c_str(),
                                appendText, &answer) != 0) {
    host_->log(host_->context, "game: the bridge class ZQSDK_Unity_IOSPlugin is missing");
  }
  if (atOnce) transcript_.atOnce(step.name, answer);
}

void GameScriptPlayer::event(const GameScriptStep& step) {
  std::string error;
  const std::string argument = writeJson(resolved(step));
  if (host_->postDeviceEvent(host_->context, step.name.c_str(), argument.c_str(), appendText, &error) != 0) {
    host_->log(host_->context, ("game script line " + std::to_string(step.line) + ": " + error).c_str());
  }
}

}  // namespace runtime
