/*
 * Prints the SDK's log lines, sends them to a file when no terminal is attached, and supplies time
 * stamps and the view controller currently on top. log() asks the shared ZQSDKInfoModel whether to
 * print before it formats anything. Its line time and the local stamps come from the device clock,
 * whereas getServerTime() reads the shared model.
 */
#include "sdk/core/ZQHelper.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/task/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "sdk/core/ZQLogFiles.h"
#include "sdk/core/ZQLogFunctionName.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool_File.h"

namespace {

// Formats Unix times as local "mm:ss.SSS". The time zone is read once, when the formatter is
// made; formatting keeps no state, so any thread may use it.
class LogTimeFormatter {
 public:
  // localtime_r() is not required to read the time zone settings itself, so they are loaded here
  // once.
  LogTimeFormatter() { tzset(); }

  std::string format(double unixSeconds) const {
    // Whole milliseconds first, so that a time like x.123 (not exact in binary) shows 123.
    const auto milliseconds = static_cast<int64_t>(std::llround(unixSeconds * 1000));
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    int fraction = static_cast<int>(milliseconds % 1000);
    // Division truncates toward zero, so times before 1970 leave a negative remainder. For -0.25
    // s, -250 ms gives 0 s and -250, which becomes second -1 and fraction 750.
    if (fraction < 0) {
      fraction += 1000;
      --seconds;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.%03d", local.tm_min, local.tm_sec, fraction);
    return text;
  }
};

const LogTimeFormatter& logTimeFormatter() {
  static const platform::NoDestructor<LogTimeFormatter> formatter;
  return *formatter;
}

}  // namespace

ZQHelper& ZQHelper::singleton() {
  // The constructor is private, so the instance is made by a lambda, which has this member's
  // access.
  static platform::NoDestructor<ZQHelper> instance([] { return ZQHelper(); });
  return *instance;
}

void ZQHelper::log(const std::string& message, int line, const char* func) {
  if (!ZQSDKInfoModel::singleton().canlog()) return;
  // A null `func` is turned into an empty text first, since a string_view must not be built from
  // null.
  const std::string text = platform::format(
      "\nZQPublicSDK %@ %s row.%d: %@\n",
      logTimeFormatter().format(platform::Clock::current().now()),
      ZQLogFunctionName(func ? func : ""), line, message);
  // One write per line, so that the lines of different threads do not mix.
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Output to a file is normally buffered in blocks; without the flush the last lines before a
  // crash would be lost.
  std::fflush(stdout);
}

void ZQHelper::logFileSetup() {
  if (isatty(STDOUT_FILENO)) return;
  const std::string folder = platform::format("%@/zq_log", ZQSDK_Tool_File::getDocumentsPath());
  // The file is prepared before the streams move to it, and the log call comes last so that its
  // line lands in the new file.
  ZQLogFiles::redirectStandardStreams(
      ZQLogFiles::prepare(folder, platform::Clock::current().now()));
  ZQ_LOG("start record logs");
}

int64_t ZQHelper::getTimeStampLong() {
  return static_cast<int64_t>(platform::Clock::current().now());
}

std::string ZQHelper::getTimeStampStr() {
  return platform::format("%lld", getTimeStampLong());
}

std::string ZQHelper::getServerTime() {
  return platform::format("%lld", ZQSDKInfoModel::singleton().serverTime());
}

std::shared_ptr<platform::ViewController> ZQHelper::getViewCtrl() {
  const std::shared_ptr<platform::Window> window = platform::Application::shared().keyWindow();
  std::shared_ptr<platform::ViewController> controller =
      window ? window->rootViewController() : nullptr;
  // Each pass steps to the controller shown by the current one. A tab bar whose selected
  // navigation controller shows a page presenting a sheet goes tab bar, navigation, page, sheet,
  // and returns the sheet.
  while (controller) {
    if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(controller)) {
      controller = navigation->visibleViewController();
    } else if (auto tabBar = std::dynamic_pointer_cast<platform::TabBarController>(controller)) {
      controller = tabBar->selectedViewController();
    } else if (auto presented = controller->presentedViewController()) {
      controller = presented;
    } else {
      return controller;
    }
  }
  return nullptr;
}
