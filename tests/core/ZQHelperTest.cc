/*
 * Checks the SDK's helper functions: the log line and the function name in it, time stamps, the
 * search for the top view controller, and the log files that take over standard output. Times come
 * from a manual clock set to local wall-clock values, so the expected texts hold in any time zone.
 * Log lines are compared as captured from standard output, and only appear while the log switch is
 * on. Redirecting the streams would affect the whole test program, so those cases run in child
 * processes and are judged by the files they leave and their exit status.
 */
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQLogFunctionName.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/task/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "sdk/core/ZQLogFiles.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/support/Files.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestDevice.h"

namespace {

namespace fs = std::filesystem;

// Unix seconds of a local wall-clock time.
double localTime(int year, int month, int day, int hour, int minute, int second) {
  // The tm structure counts years from 1900 and months from 0. A negative tm_isdst leaves it to
  // the library to find out whether summer time applies.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<double>(std::mktime(&local));
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order; sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Turns the SDK's log switch on or off for one test.
class ScopedCanlog {
 public:
  // The old state is read before the body changes it, so that the destructor can put it back. The
  // switch sits in a singleton that all tests of the process share.
  explicit ScopedCanlog(bool on) : previous_(ZQSDKInfoModel::singleton().canlog()) {
    ZQSDKInfoModel::singleton().setCanlog(on);
  }
  ~ScopedCanlog() { ZQSDKInfoModel::singleton().setCanlog(previous_); }

 private:
  bool previous_;
};

// --- The log line --------------------------------------------------------------------------

class ZQHelperLogTest : public ::testing::Test {
 protected:
  // Shown in a log line as 07:30.123. The clock is declared before the override that refers to it,
  // and so outlives it.
  platform::ManualClock clock{localTime(2024, 3, 5, 14, 7, 30) + 0.123};
  platform::ScopedClockOverride clockOverride{clock};
};

int logFromHere(const std::string& message) {
  // Must stay directly above the logging line: the value is the number of the line that follows,
  // and anything put between the two makes the expected row wrong.
  const int line = __LINE__ + 1;
  ZQ_LOG(message);
  return line;
}

TEST_F(ZQHelperLogTest, LineIsPrintedExactlyWhileLoggingIsOn) {
  ScopedCanlog canlog(true);
  testing::internal::CaptureStdout();
  const int line = logFromHere("登录 %@ 100% done");
  // The message holds a percent sign and a placeholder on purpose: it must come out unchanged, not
  // be taken as a format string.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nZQPublicSDK 07:30.123 logFromHere row." + std::to_string(line) +
                ": 登录 %@ 100% done\n");
}

// A completion handed on, as the SDK's requests call theirs.
struct LoggingRequest {
  static void send(const std::function<void(bool)>& completion) { completion(true); }
  static int start() {
    int line = 0;
    send([&line](bool) {
      auto inner = [&line] {
        // As above, the logging call has to be on the very next line.
        line = __LINE__ + 1;
        ZQ_LOG("answered");
      };
      inner();
    });
    return line;
  }
};

TEST_F(ZQHelperLogTest, InsideACallbackTheLineNamesTheEnclosingFunction) {
  ScopedCanlog canlog(true);
  testing::internal::CaptureStdout();
  const int line = LoggingRequest::start();
  // The call is two lambdas deep, one in the callback and one inside it, yet the function's name
  // gets a single suffix.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nZQPublicSDK 07:30.123 start_block_invoke row." + std::to_string(line) + ": answered\n");
}

TEST(ZQLogFunctionNameTest, NamesTheFunctionOfASignature) {
  // Return type, enclosing scopes, parameters and template arguments are dropped, and a "[with
  // ...]" tail is ignored even when it mentions a lambda. The parentheses of operator() are part
  // of the name, not a parameter list. Any depth of lambdas gives one suffix, so
  // "A::m(...)::<lambda(bool)>::<lambda()>" becomes "m_block_invoke". A bracketed method name
  // passes through whole.
  const struct {
    const char* signature;
    const char* name;
  } cases[] = {
      {"logFromHere", "logFromHere"},
      {"-[ZQShareBiz init]", "-[ZQShareBiz init]"},
      {"static void ZQHelper::logFileSetup()", "logFileSetup"},
      {"static std::vector<std::__cxx11::basic_string<char> > A::m(int, std::function<void(bool)>)", "m"},
      {"bool A::operator==(const A&) const", "operator=="},
      {"void ZQPay::operator()(int)", "operator()"},
      {"ZQLoginBiz::ZQLoginBiz()", "ZQLoginBiz"},
      {"void t(T) [with T = std::function<void()>]", "t"},
      {"void run(F) [with F = main()::<lambda()>]", "run"},
      {"{anonymous}::anon(int)::<lambda()>", "anon_block_invoke"},
      {"A::m(int, std::function<void(bool)>)::<lambda(bool)>::<lambda()>", "m_block_invoke"},
      {"t<int>(int)::<lambda()>", "t_block_invoke"},
      {"<lambda()>", "_block_invoke"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQLogFunctionName(c.signature), c.name) << c.signature;
}

TEST_F(ZQHelperLogTest, NothingIsPrintedWhileLoggingIsOff) {
  ScopedCanlog canlog(false);
  testing::internal::CaptureStdout();
  logFromHere("hidden");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ZQHelperLogTest, TimeIsLocalMinutesSecondsAndMilliseconds) {
  ScopedCanlog canlog(true);
  // The hour is not shown, so 14:00:00 gives 00:00.000. Milliseconds always take three digits:
  // 0.05 s is 050.
  const struct {
    double at;
    const char* shown;
  } cases[] = {
      {localTime(2024, 3, 5, 14, 0, 0), "00:00.000"},
      {localTime(2024, 3, 5, 14, 59, 59) + 0.999, "59:59.999"},
      {localTime(2024, 12, 31, 23, 5, 9) + 0.05, "05:09.050"},
      {localTime(2024, 3, 5, 9, 30, 1) + 0.7, "30:01.700"},
  };
  for (const auto& c : cases) {
    clock.setNow(c.at);
    testing::internal::CaptureStdout();
    // Called directly rather than through the macro, which fixes the row and function name in the
    // expected line.
    ZQHelper::log("m", 1, "f");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\nZQPublicSDK ") + c.shown + " f row.1: m\n");
  }
}

TEST_F(ZQHelperLogTest, LinesOfSeveralThreadsAreEachWrittenWhole) {
  ScopedCanlog canlog(true);
  constexpr int kThreads = 8;
  constexpr int kLines = 50;
  testing::internal::CaptureStdout();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since the loop goes on changing its variable while
    // the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        ZQHelper::log("thread " + std::to_string(t) + " line " + std::to_string(i), i, "worker");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::string output = testing::internal::GetCapturedStdout();

  // The output must be whole lines only, one after the other.
  const std::string prefix = "\nZQPublicSDK 07:30.123 worker row.";
  std::set<std::pair<int, int>> seen;
  for (size_t at = 0; at < output.size();) {
    // Fatal, because the parsing below relies on standing at the start of a line.
    ASSERT_EQ(output.compare(at, prefix.size(), prefix), 0) << output.substr(at, 80);
    // Each entry begins with a newline of its own, so the search for the closing one starts one
    // character later.
    const size_t end = output.find('\n', at + 1);
    ASSERT_NE(end, std::string::npos);
    const std::string rest = output.substr(at + prefix.size(), end - at - prefix.size());
    int row = -1, thread = -1, index = -1;
    char extra = 0;
    // The fourth conversion catches anything left over: a whole line yields exactly 3, while text
    // mixed in from another thread would yield 4 or fail earlier.
    ASSERT_EQ(std::sscanf(rest.c_str(), "%d: thread %d line %d%c", &row, &thread, &index, &extra),
              3)
        << rest;
    EXPECT_EQ(row, index);
    seen.emplace(thread, index);
    // Steps past the closing newline, onto the opening newline of the next entry.
    at = end + 1;
  }
  // 8 threads with 50 lines each make 400 different pairs; a lost or repeated line would leave
  // fewer or fail above.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

// --- Time stamps ---------------------------------------------------------------------------

TEST(ZQHelperTimeTest, TimeStampsDropTheFraction) {
  // The fraction is close to a full second, so rounding would show as ...124 instead of ...123.
  platform::ManualClock clock(1700000123.987);
  platform::ScopedClockOverride clockOverride(clock);
  EXPECT_EQ(ZQHelper::getTimeStampLong(), 1700000123);
  EXPECT_EQ(ZQHelper::getTimeStampStr(), "1700000123");
}

TEST(ZQHelperTimeTest, ServerTimeIsTheSDKClock) {
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  const int64_t previous = info.serverTime();
  info.setServerTime(1812345678);
  EXPECT_EQ(ZQHelper::getServerTime(), "1812345678");
  // The singleton is shared with later tests. The check above does not end the test when it fails,
  // so this line is reached either way.
  info.setServerTime(previous);
}

TEST(ZQHelperTimeTest, SingletonIsOneInstance) {
  EXPECT_EQ(&ZQHelper::singleton(), &ZQHelper::singleton());
}

// --- Top view controller -----------------------------------------------------------------

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;
using Controller = std::shared_ptr<ViewController>;

Controller plain(const std::string& title) {
  auto controller = std::make_shared<ViewController>();
  controller->setTitle(title);
  return controller;
}

Controller tabs(std::vector<Controller> controllers, size_t selected) {
  auto tabBar = std::make_shared<TabBarController>();
  tabBar->setViewControllers(std::move(controllers));
  // The index refers to the list of controllers, so the list is set first.
  tabBar->setSelectedIndex(selected);
  return tabBar;
}

Controller navigation(std::vector<Controller> stack) {
  auto navigation = std::make_shared<NavigationController>();
  // Pushed in order, which leaves the last element on top.
  for (Controller& controller : stack) navigation->pushViewController(controller, false);
  return navigation;
}

Controller presenting(Controller presenter, Controller presented) {
  presenter->present(std::move(presented), false);
  // Handing back the presenter lets the cases nest these calls as expressions.
  return presenter;
}

class ZQHelperViewCtrlTest : public TestDeviceFixture {
 protected:
  // The application object is shared by the process; a key window left from another test would
  // change what is found.
  void SetUp() override { platform::Application::shared().resetForTesting(); }
  void TearDown() override { platform::Application::shared().resetForTesting(); }

  // The title of the controller found under a key window with `root`; "(none)" for none.
  static std::string topUnder(Controller root) {
    auto window = std::make_shared<platform::Window>();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    Controller top = ZQHelper::getViewCtrl();
    // The window lives only until this function returns, so the title is copied out while the tree
    // is certain to exist.
    return top ? top->title() : "(none)";
  }
};

TEST_F(ZQHelperViewCtrlTest, WalksToTheTopMostController) {
  // Each tree is built by a function, so it comes into being only in its own round. For the tab
  // case, index 1 selects the navigation controller, whose last pushed controller is y2.
  // Containers with nothing in them give no controller at all, not the container itself.
  const struct {
    const char* name;
    std::function<Controller()> root;
    const char* top;
  } cases[] = {
      {"plain root", [] { return plain("root"); }, "root"},
      {"navigation shows its top", [] { return navigation({plain("a"), plain("b")}); }, "b"},
      {"navigation shows what it presents",
       [] { return presenting(navigation({plain("a")}), plain("modal")); }, "modal"},
      {"selected tab, then its navigation",
       [] { return tabs({plain("x"), navigation({plain("y1"), plain("y2")})}, 1); }, "y2"},
      {"presentations are followed to the last",
       [] {
         Controller root = plain("root");
         Controller first = plain("m1");
         // The root presents m1, and m1 in turn presents m2, so following a single step would stop
         // too early.
         presenting(root, first);
         presenting(first, plain("m2"));
         return root;
       },
       "m2"},
      {"a tab that presents", [] { return tabs({presenting(plain("t"), plain("over"))}, 0); },
       "over"},
      {"navigation without controllers", [] { return navigation({}); }, "(none)"},
      {"tab bar without tabs", [] { return tabs({}, 0); }, "(none)"},
      {"no root", [] { return Controller(); }, "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(topUnder(c.root()), c.top);
  }
}

TEST_F(ZQHelperViewCtrlTest, NoneWithoutAKeyWindow) {
  auto window = std::make_shared<platform::Window>();
  // The window has a root but is never made key, and so must not be considered.
  window->setRootViewController(plain("not key"));
  EXPECT_EQ(ZQHelper::getViewCtrl(), nullptr);
}

// --- Log files -----------------------------------------------------------------------------

class ZQLogFilesTest : public TestDeviceFixture {
 protected:
  std::string folder() const { return testDevice.device().documentsPath() + "/zq_log"; }

  // Files named after `count` consecutive minutes of 2024-01-01 from 10:00 on.
  void makeMinuteFiles(int count) const {
    fs::create_directories(folder());
    for (int i = 0; i < count; ++i) {
      // The minute is padded to two digits, so number 7 becomes 202401011007.txt and all names
      // have equal length.
      std::ofstream(folder() + "/2024010110" + (i < 10 ? "0" : "") + std::to_string(i) + ".txt")
          << "old " << i;
    }
  }
};

TEST_F(ZQLogFilesTest, FolderIsCutToTheSixNewestBeforeTheNewFile) {
  // Cutting starts at ten entries: 12 or 10 are reduced to six, and the new file makes seven. Nine
  // are left alone and become ten.
  const struct {
    int existing;
    size_t remaining;
  } cases[] = {{12, 7}, {10, 7}, {9, 10}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.existing);
    // Files from the previous case would otherwise be counted as existing ones.
    fs::remove_all(folder());
    makeMinuteFiles(c.existing);
    const std::string path = ZQLogFiles::prepare(folder(), localTime(2024, 5, 6, 7, 8, 9));
    // The name goes down to the minute and drops the seconds: 07:08:09 gives 0708.
    EXPECT_EQ(path, folder() + "/202405060708.txt");
    EXPECT_TRUE(fs::is_regular_file(path));
    const std::vector<std::string> names = namesIn(folder());
    EXPECT_EQ(names.size(), c.remaining);
    if (c.existing >= 10) {
      // The newest six of the old files stay.
      for (int i = c.existing - 6; i < c.existing; ++i) {
        EXPECT_TRUE(fs::exists(folder() + "/2024010110" + (i < 10 ? "0" : "") +
                               std::to_string(i) + ".txt"))
            << i;
      }
    }
  }
}

TEST_F(ZQLogFilesTest, OrderIsByTheNumberTheNameBeginsWith) {
  // The folder counts as an entry: with the nine files below it makes ten, and nine alone would
  // not trigger the cut. It has no leading digits and so ranks among the oldest. The six highest
  // numbers stay, from 99 to 100000000000, while the folder, notes.txt, .hidden and 7 are removed.
  fs::create_directories(folder() + "/a_folder");
  // Numerically, not alphabetically: 99 is older than 100000000000; no leading digits count 0.
  for (const char* name : {"99.txt", "100000000000.txt", "notes.txt", ".hidden", "7", "200.txt",
                           "300.txt", "400.txt", "500.txt"}) {
    std::ofstream(folder() + "/" + name) << name;
  }
  ZQLogFiles::prepare(folder(), localTime(2024, 5, 6, 7, 8, 9));
  EXPECT_EQ(namesIn(folder()),
            (std::vector<std::string>{"100000000000.txt", "200.txt", "202405060708.txt", "300.txt",
                                      "400.txt", "500.txt", "99.txt"}));
}

TEST_F(ZQLogFilesTest, MissingFolderIsMadeWithItsParents) {
  // Several levels are missing here, not just the last one.
  const std::string deep = testDevice.device().folder() + "/Documents/x/y/zq_log";
  const std::string path = ZQLogFiles::prepare(deep, localTime(2030, 1, 2, 3, 4, 5));
  EXPECT_EQ(path, deep + "/203001020304.txt");
  EXPECT_TRUE(fs::is_regular_file(path));
}

// The whole setup as a launch runs it, each launch a child process with `outputFd` as its
// standard output and error, at the clock's time.
class ZQLogFileSetupTest : public ZQLogFilesTest {
 protected:
  platform::ManualClock clock{localTime(2024, 8, 9, 10, 11, 12)};
  platform::ScopedClockOverride clockOverride{clock};

  std::string logFile() const { return folder() + "/202408091011.txt"; }

  int launch(bool canlog, const std::string& printed, int outputFd) const {
    // Switch and streams are changed in the child alone, so the test program's own output stays
    // where it was and nothing has to be restored.
    return runInChildProcess(outputFd, [&] {
      ZQSDKInfoModel::singleton().setCanlog(canlog);
      ZQHelper::logFileSetup();
      std::printf("%s out\n", printed.c_str());
      // Standard output to a file is held in a buffer while standard error is written at once.
      // Without the flush the "out" line could land after the "err" line, and the exact
      // comparisons below would fail.
      std::fflush(stdout);
      std::fprintf(stderr, "%s err\n", printed.c_str());
      return 0;
    });
  }
};

TEST_F(ZQLogFileSetupTest, OutputAndErrorGoToTheMinutesFile) {
  ChildOutputFile output;
  ASSERT_EQ(launch(true, "first", output.fd()), 0);
  const std::string contents = fileContents(logFile());
  EXPECT_NE(contents.find("ZQPublicSDK 11:12.000 logFileSetup row."), std::string::npos) << contents;
  EXPECT_NE(contents.find(": start record logs\n"), std::string::npos) << contents;
  EXPECT_NE(contents.find("first out\n"), std::string::npos) << contents;
  EXPECT_NE(contents.find("first err\n"), std::string::npos) << contents;
  // Nothing may reach the output the child was started with, not even the start line, which shows
  // that redirection comes before logging.
  EXPECT_EQ(output.contents(), "");
}

TEST_F(ZQLogFileSetupTest, SecondStartInTheSameMinuteAppends) {
  ChildOutputFile output;
  ASSERT_EQ(launch(false, "first", output.fd()), 0);
  // From 10:11:12 to 10:11:52, still within the minute that names the file.
  clock.advance(40);
  ASSERT_EQ(launch(false, "second", output.fd()), 0);
  // The first launch's lines must survive, so the file is opened for appending and not emptied.
  EXPECT_EQ(fileContents(logFile()), "first out\nfirst err\nsecond out\nsecond err\n");
  EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"202408091011.txt"});
}

TEST_F(ZQLogFileSetupTest, WithLoggingOffTheStartLineIsLeftOut) {
  ChildOutputFile output;
  ASSERT_EQ(launch(false, "quiet", output.fd()), 0);
  const std::string contents = fileContents(logFile());
  EXPECT_EQ(contents.find("start record logs"), std::string::npos) << contents;
  EXPECT_EQ(contents, "quiet out\nquiet err\n");
}

TEST_F(ZQLogFileSetupTest, UnderATerminalNothingIsRedirected) {
  // A pseudo-terminal gives the child an output that isatty() recognises. O_NOCTTY keeps it from
  // becoming the controlling terminal of the test program.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    GTEST_SKIP() << "no pseudo-terminal on this machine";
  }
  const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const std::string logFolder = folder();
  const int status = runInChildProcess(terminal, [&] {
    ZQHelper::logFileSetup();
    // Checked inside the child, where the streams in question are; the outcome travels back as the
    // exit status, because the parent cannot see a check that fails there.
    return isatty(STDOUT_FILENO) && !fs::exists(logFolder) ? 0 : 1;
  });
  ::close(terminal);
  ::close(master);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ZQLogFileSetupTest, PathWithoutAnASCIIFormIsNotReopenedOn) {
  ChildOutputFile output;
  // The accented letter makes the path impossible to express in ASCII. The streams must then stay
  // as they are, and no file may be created.
  const std::string path = testDevice.device().documentsPath() + "/journal-é.txt";
  ASSERT_EQ(runInChildProcess(output.fd(), [&] {
              ZQLogFiles::redirectStandardStreams(path);
              std::printf("still here\n");
              return 0;
            }),
            0);
  // The line arriving in the original output proves that the streams were still usable after the
  // refused redirection.
  EXPECT_EQ(output.contents(), "still here\n");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
