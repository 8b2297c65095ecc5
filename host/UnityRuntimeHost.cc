/*
 * Implements the C callbacks through which the Unity runtime reaches the host, and gathers them in
 * one static table. Class operations, device events and window calls go through onMainThread(),
 * which makes the caller wait for the result, while frames are only queued. Results and refusals
 * travel back as text through a sink function, with 0 or -1 as the status. Standard exceptions
 * from operations and events are caught inside the main-thread work, so they do not unwind into
 * the C caller.
 */
#include "host/UnityRuntimeHost.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <string>

#include "host/SarvendelConsole.h"
#include "host/UnityRuntimeWindow.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Runtime.h"
#include "platform/base/SystemLog.h"
#include "platform/base/Utf8.h"
#include "platform/codec/Json.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"

namespace {

// Runs `work` on the main thread and hands back its result: at once on the main thread, else
// through the main loop, waiting for it.
template <typename Work>
auto onMainThread(Work work) -> decltype(work()) {
  platform::MainLoop& loop = platform::MainLoop::main();
  // Needed for more than speed: posting to the loop from its own thread and then waiting would
  // block for ever.
  if (loop.isMainThread()) return work();
  // A packaged_task can only be moved; holding it by shared pointer gives a lambda that can be
  // copied.
  auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
  auto done = task->get_future();
  loop.post([task] { (*task)(); });
  // Blocks until the task has run, and rethrows here whatever exception `work` let out.
  return done.get();
}

// Always gives valid JSON text: an absent answer and one that cannot be written both become
// "null", the latter with a log entry.
std::string answerJson(const platform::Value& answer) {
  if (answer.isAbsent()) return "null";
  std::string error;
  if (std::optional<std::string> text = platform::json::writeCompact(answer, &error)) return *text;
  platform::systemLog("Unity host: an answer JSON cannot hold: " + error);
  return "null";
}

// Returns 0 when the operation exists and -1 when it does not. An operation that throws still
// counts as found: the caller gets 0 with "null", and the reason goes to the log.
int callClassOperation(void*, const char* className, const char* selector, const char* argumentJson,
                       UnityTextSink answer, void* sink) {
  // Text that is no UTF-8 cannot be JSON; the class gets its bytes and refuses the call itself.
  const std::string_view text(argumentJson);
  // Bytes wrapped as Data are what the operations registered in registerBridgeClasses() test for
  // before unpacking their arguments.
  const platform::Value argument = platform::isValidUtf8(text)
                                       ? platform::json::parse(text)
                                       : platform::Value(platform::Data(text.begin(), text.end()));
  const std::string name = className, operation = selector;
  struct Outcome {
    bool found = false;
    std::string json = "null";
  };
  // Capturing locals by reference is sound because onMainThread() does not return before the work
  // has run.
  const Outcome outcome = onMainThread([&] {
    Outcome result;
    const platform::Runtime& runtime = platform::Runtime::shared();
    // Leaves the defaults in place, so an unknown operation yields "null" and -1.
    if (!runtime.respondsTo(name, operation)) return result;
    result.found = true;
    try {
      result.json = answerJson(runtime.call(name, operation, argument));
    } catch (const std::exception& exception) {
      platform::systemLog("Unity host: " + name + " " + operation + " failed: " + exception.what());
    }
    return result;
  });
  // Runs on the calling thread, not the main one, and also after a failed lookup. The text lasts
  // only for this call, so the sink must copy what it wants to keep.
  answer(sink, outcome.json.c_str());
  return outcome.found ? 0 : -1;
}

// "0a1B" -> bytes; nullopt for odd length or a non-hex digit.
std::optional<platform::Data> decodeHex(const std::string& hex) {
  // Even length also guarantees that hex[i + 1] exists in the loop. An empty text passes and gives
  // zero bytes, not nullopt.
  if (hex.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  platform::Data bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "1B" the digits are 1 and 11, so the byte is 1 * 16 + 11 = 27.
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

// Runs the device event on the main thread; "" when done, else the reason it was refused.
std::string deviceEvent(const std::string& name, const platform::Value& argument) {
  // Must run on the main thread; postDeviceEvent() sees to that. An empty return means success, so
  // a refusal needs a non-empty text.
  platform::Application& application = platform::Application::shared();
  if (name == "resignActive") {
    application.resignActive();
  } else if (name == "enterBackground") {
    application.enterBackground();
  } else if (name == "enterForeground") {
    application.enterForeground();
  } else if (name == "becomeActive") {
    application.activate();
  } else if (name == "terminate") {
    platform::MainLoop::main().quit();
  } else if (name == "openURL") {
    const std::string* url = argument["url"].text();
    if (url == nullptr) return "openURL needs a \"url\" text";
    application.openURLFromOutside(platform::Url{*url}, platform::Dictionary());
  } else if (name == "deviceToken") {
    const std::string* hex = argument["hex"].text();
    // A missing text and malformed hex both end as nullopt and share one refusal.
    const std::optional<platform::Data> token = hex != nullptr ? decodeHex(*hex) : std::nullopt;
    if (!token) return "deviceToken needs a \"hex\" text of hexadecimal digits";
    if (!application.deliverDeviceToken(*token)) {
      return "deviceToken: the app has not registered for remote notifications";
    }
  } else if (name == "tapNotification") {
    const std::string* id = argument["id"].text();
    if (id == nullptr) return "tapNotification needs an \"id\" text";
    if (!platform::UserNotificationCenter::current().simulateTap(*id)) {
      return "tapNotification: no delivered notification \"" + *id + "\"";
    }
  } else {
    return "unknown event \"" + name + "\"";
  }
  return "";
}

// Unlike callClassOperation(), this calls its sink only on failure, and an exception becomes the
// refusal text instead of a log entry.
int postDeviceEvent(void*, const char* name, const char* argumentJson, UnityTextSink error, void* sink) {
  const platform::Value argument = platform::json::parse(argumentJson);
  const std::string event = name;
  const std::string refusal = onMainThread([&]() -> std::string {
    // The catch sits inside the posted work; otherwise the exception would come out of the future
    // and into the C caller.
    try {
      return deviceEvent(event, argument);
    } catch (const std::exception& exception) {
      return event + " failed: " + exception.what();
    }
  });
  if (refusal.empty()) return 0;
  error(sink, refusal.c_str());
  return -1;
}

void createWindow(void*) { onMainThread([] { UnityRuntimeWindow::create(); }); }

void showWindow(void*) { onMainThread([] { UnityRuntimeWindow::show(); }); }

void log(void*, const char* line) { platform::systemLog(line); }

void report(void*, const char* line) { SarvendelConsole::report(line); }

// Zero ends the main loop so that the app can shut down in order. Other codes end the process on
// the spot, without running static destructors or atexit handlers.
void finish(void*, int exitCode) {
  if (exitCode == 0) {
    platform::MainLoop::main().quit();
    return;
  }
  // _Exit() need not write out buffered output, so the open streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

// Does not wait: the frame runs later as a main-loop task even when this is called on the main
// thread. `data` must therefore stay valid until then; `ticket` is handed back unchanged.
void scheduleFrame(void*, double delaySeconds, UnityFrameFunction frame, void* data, uint64_t ticket) {
  platform::MainLoop& loop = platform::MainLoop::main();
  // Zero, negative and NaN delays fail this test and are queued without a delay.
  if (delaySeconds > 0) {
    loop.postDelayed(delaySeconds, [frame, data, ticket] { frame(data, ticket); });
  } else {
    loop.post([frame, data, ticket] { frame(data, ticket); });
  }
}

}  // namespace

const UnityHostTable* UnityRuntimeHost::table() {
  // The context is null because the callbacks ignore their first parameter and work on shared
  // objects instead.
  static const UnityHostTable kTable = {
      .context = nullptr,
      .callClassOperation = callClassOperation,
      .postDeviceEvent = postDeviceEvent,
      .createWindow = createWindow,
      .showWindow = showWindow,
      .log = log,
      .report = report,
      .finish = finish,
      .scheduleFrame = scheduleFrame,
  };
  return &kTable;
}
