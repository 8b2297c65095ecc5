#include "kits/SupportKit.h"

#include <stdexcept>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kits {
namespace {

bool isBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

class SupportViewController : public platform::ViewController {
 public:
  explicit SupportViewController(std::string entranceId) : entranceId_(std::move(entranceId)) {}
  std::string className() const override { return "SupportViewController"; }

 protected:
  platform::Dictionary presentationDetails() const override {
    return {{"entranceId", entranceId_}};
  }

 private:
  const std::string entranceId_;
};

// The controller on top of the key window's presentations, as the kit presents its screens.
std::shared_ptr<platform::ViewController> topViewController() {
  const std::shared_ptr<platform::Window> window = platform::Application::shared().keyWindow();
  std::shared_ptr<platform::ViewController> top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

}  // namespace

SupportKit& SupportKit::shared() {
  static platform::NoDestructor<SupportKit> kit([] { return SupportKit(); });
  return *kit;
}

SupportKit::SupportKit() : recorder_("support"), queue_("kits.support") {}

void SupportKit::debugLog(const std::string& line) const {
  bool logging;
  {
    platform::MutexLock lock(mutex_);
    logging = logging_;
  }
  if (logging) platform::systemLog("SupportKit | " + line);
}

void SupportKit::init(const std::optional<std::string>& apiKey,
                      const std::optional<std::string>& domainName,
                      const std::optional<std::string>& appId) {
  const bool ready = !isBlank(apiKey) && !isBlank(domainName) && !isBlank(appId);
  {
    platform::MutexLock lock(mutex_);
    started_ = true;
    ready_ = ready;
    readyPending_ = ready;
  }
  recorder_.record("init", {{"apiKey", isBlank(apiKey) ? "" : "<hidden>"},
                            {"domain", domainName.value_or("")},
                            {"appId", appId.value_or("")},
                            {"ready", ready}});
  if (!ready) {
    platform::systemLog("SupportKit: init needs an API key, a domain and an app id; not ready");
    return;
  }
  queue_.async([this] { deliverReady(); });
}

void SupportKit::deliverReady() {
  SupportInitializedCallback callback;
  {
    platform::MutexLock lock(mutex_);
    if (!readyPending_ || onInitialized_ == nullptr) return;
    readyPending_ = false;
    callback = onInitialized_;
  }
  debugLog("ready");
  callback();
}

void SupportKit::setOnInitializedCallback(SupportInitializedCallback callback) {
  bool pending;
  {
    platform::MutexLock lock(mutex_);
    onInitialized_ = callback;
    pending = readyPending_;
  }
  if (pending) queue_.async([this] { deliverReady(); });
}

void SupportKit::enableLogging(bool enabled) {
  {
    platform::MutexLock lock(mutex_);
    logging_ = enabled;
  }
  recorder_.record("enableLogging", {{"enabled", enabled}});
}

void SupportKit::setOnSpecificUrlClickedCallback(SupportSpecificUrlCallback callback) {
  platform::MutexLock lock(mutex_);
  onSpecificUrl_ = callback;
}

void SupportKit::startUnreadMessageCountPolling(SupportUnreadCountCallback callback) {
  uint64_t run;
  {
    platform::MutexLock lock(mutex_);
    if (!ready_) return;
    onUnreadCount_ = callback;
    run = ++pollRun_;
  }
  recorder_.record("startUnreadMessageCountPolling");
  queue_.async([this, run] { poll(run); });
}

void SupportKit::poll(uint64_t run) {
  SupportUnreadCountCallback callback;
  {
    platform::MutexLock lock(mutex_);
    if (run != pollRun_) return;
    callback = onUnreadCount_;
  }
  const int count =
      static_cast<int>(platform::Device::current().setting("supportUnreadCount").integerValue());
  // Armed before the callback, so that whoever the callback tells can count on the next poll.
  queue_.asyncAfter(kUnreadPollSeconds, [this, run] { poll(run); });
  debugLog("unread messages: " + std::to_string(count));
  if (callback) callback(count);
}

void SupportKit::updateUserInfo(const SupportUserConfig& config) {
  platform::Dictionary arguments{
      {"userId", config.userId}, {"userName", config.userName}, {"serverId", config.serverId}};
  if (config.tags) arguments.set("tags", platform::Array(config.tags->begin(), config.tags->end()));
  recorder_.record("updateUserInfo", arguments);
  debugLog("user information updated");
}

void SupportKit::show(const SupportApiConfig& config) {
  {
    platform::MutexLock lock(mutex_);
    if (!started_) throw std::logic_error("SupportKit: show() before init()");
  }
  recorder_.record("show",
                   {{"entranceId", config.entranceId}, {"welcomeMessage", config.welcomeMessage}});
  debugLog("support screen of entrance " + config.entranceId);
  platform::MainLoop::main().post(
      [this, entranceId = config.entranceId] { presentScreen(entranceId); });
}

void SupportKit::presentScreen(const std::string& entranceId) {
  const std::shared_ptr<platform::ViewController> top = topViewController();
  if (!top) {
    platform::systemLog("SupportKit | no view controller to show the support screen from");
    return;
  }
  auto screen = std::make_shared<SupportViewController>(entranceId);
  top->present(screen, /*animated=*/true);
  const platform::Value tap = platform::Device::current().setting("supportLinkTap");
  if (!tap.isDictionary()) return;
  std::optional<std::string> url;
  if (const std::string* text = tap["url"].text()) url = *text;
  platform::MainLoop::main().postDelayed(tap["after"].doubleValue(), [this, screen, url] {
    if (screen->presentingViewController() == nullptr) return;  // closed meanwhile
    clickSpecificUrlForTesting(url);
    screen->dismiss(/*animated=*/true);
  });
}

void SupportKit::updateSDKLanguage(const std::string& language) {
  recorder_.record("updateSDKLanguage", {{"language", language}});
  debugLog("language " + language);
}

bool SupportKit::clickSpecificUrlForTesting(std::optional<std::string> url) {
  {
    platform::MutexLock lock(mutex_);
    if (onSpecificUrl_ == nullptr) return false;
  }
  platform::Dictionary arguments;
  if (url) arguments.set("url", *url);
  recorder_.record("specificUrlClicked", arguments);
  queue_.async([this, url = std::move(url)] {
    SupportSpecificUrlCallback callback;
    {
      platform::MutexLock lock(mutex_);
      callback = onSpecificUrl_;
    }
    if (callback) callback(url ? url->c_str() : nullptr);
  });
  return true;
}

std::thread::id SupportKit::callbackThreadForTesting() {
  std::thread::id id;
  queue_.sync([&id] { id = std::this_thread::get_id(); });
  return id;
}

void SupportKit::resetForTesting() {
  platform::MutexLock lock(mutex_);
  started_ = false;
  ready_ = false;
  readyPending_ = false;
  logging_ = true;
  pollRun_ = 0;
  onInitialized_ = nullptr;
  onSpecificUrl_ = nullptr;
  onUnreadCount_ = nullptr;
}

}  // namespace kits
