#include "platform/ui/Application.h"

#include <algorithm>
#include <utility>

#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/net/UrlString.h"
#include "platform/notifications/RemoteNotificationLaunch.h"
#include "platform/task/LaunchPhase.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// One line for a record's value: texts quoted, collections inline.
std::string recordText(const Value& value) {
  if (const std::string* text = value.text()) return "\"" + *text + "\"";
  if (const Array* array = value.array()) {
    std::string out = "[";
    for (size_t i = 0; i < array->size(); ++i) out += (i ? ", " : "") + recordText((*array)[i]);
    return out + "]";
  }
  if (const Dictionary* dictionary = value.dictionary()) {
    std::string out = "{";
    for (const auto& [key, item] : *dictionary) {
      out += (out.size() > 1 ? ", " : "") + key + "=" + recordText(item);
    }
    return out + "}";
  }
  if (const Url* url = value.url()) return url->text;
  return value.describe();
}

bool isBuiltInScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "app-settings";
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

Application& Application::shared() {
  static NoDestructor<Application> application([] { return Application(); });
  return *application;
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
  MutexLock lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const {
  MutexLock lock(mutex_);
  return delegate_;
}

int Application::run(std::shared_ptr<ApplicationDelegate> delegate) {
  MainLoop::main().bindToCurrentThread();
  setDelegate(std::move(delegate));
  LaunchPhase::begin();
  launch(remoteNotificationLaunchOptions(Device::current()));
  activate();
  // The launch ends with the first turn of the main loop: the tasks the launch queued.
  MainLoop::main().post([] { LaunchPhase::end(); });
  MainLoop::main().run();
  LaunchPhase::end();
  terminate();
  return 0;
}

bool Application::launch(const Dictionary& launchOptions) {
  setState(State::kInactive);
  std::shared_ptr<ApplicationDelegate> target = delegate();
  const bool answer = target ? target->didFinishLaunching(launchOptions) : true;
  NotificationCenter::defaultCenter().post(kApplicationDidFinishLaunching, {}, launchOptions);
  return answer;
}

void Application::activate() {
  setState(State::kActive);
  if (auto target = delegate()) target->applicationDidBecomeActive();
  NotificationCenter::defaultCenter().post(kApplicationDidBecomeActive);
}

void Application::resignActive() {
  setState(State::kInactive);
  if (auto target = delegate()) target->applicationWillResignActive();
  NotificationCenter::defaultCenter().post(kApplicationWillResignActive);
}

void Application::enterBackground() {
  setState(State::kBackground);
  if (auto target = delegate()) target->applicationDidEnterBackground();
  NotificationCenter::defaultCenter().post(kApplicationDidEnterBackground);
}

void Application::enterForeground() {
  setState(State::kInactive);
  if (auto target = delegate()) target->applicationWillEnterForeground();
  NotificationCenter::defaultCenter().post(kApplicationWillEnterForeground);
}

void Application::terminate() {
  if (auto target = delegate()) target->applicationWillTerminate();
  NotificationCenter::defaultCenter().post(kApplicationWillTerminate);
  setState(State::kNotRunning);
}

bool Application::openURLFromOutside(const Url& url, const Dictionary& options) {
  auto target = delegate();
  return target && target->openURL(url, options);
}

bool Application::continueUserActivity(const Dictionary& activity) {
  auto target = delegate();
  return target && target->continueUserActivity(activity);
}

bool Application::deliverDeviceToken(const Data& token) {
  std::shared_ptr<ApplicationDelegate> target;
  {
    MutexLock lock(mutex_);
    if (!registeredForRemoteNotifications_) return false;
    target = delegate_;
  }
  if (target) target->didRegisterForRemoteNotificationsWithDeviceToken(token);
  return true;
}

Application::State Application::applicationState() const {
  MutexLock lock(mutex_);
  return state_;
}

void Application::setState(State state) {
  MutexLock lock(mutex_);
  state_ = state;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  MutexLock lock(mutex_);
  std::vector<std::shared_ptr<Window>> live;
  for (Window* window : windows_) {
    // A window under construction or destruction has no owner to share yet (or any more).
    if (auto shared = std::static_pointer_cast<Window>(window->weak_from_this().lock())) {
      live.push_back(std::move(shared));
    }
  }
  return live;
}

std::shared_ptr<Window> Application::keyWindow() const {
  MutexLock lock(mutex_);
  return keyWindow_.lock();
}

void Application::addWindow(Window* window) {
  MutexLock lock(mutex_);
  windows_.push_back(window);
}

void Application::removeWindow(Window* window) {
  MutexLock lock(mutex_);
  std::erase(windows_, window);
}

void Application::makeKey(const std::shared_ptr<Window>& window) {
  MutexLock lock(mutex_);
  keyWindow_ = window;
}

bool Application::canOpenURL(const Url& url) const {
  const std::string scheme = urlScheme(url);
  if (scheme.empty()) return false;
  if (isBuiltInScheme(scheme)) return true;
  const Value installed = Device::current().setting("installedApps");
  if (const Array* schemes = installed.array()) {
    for (const Value& item : *schemes) {
      if (item.isText() && lowered(*item.text()) == scheme) return true;
    }
  }
  return false;
}

bool Application::recordOpen(const Url& url) {
  const bool opened = canOpenURL(url);
  addRecord(kRecordOpenURL, {{"url", url.text}, {"success", opened}});
  return opened;
}

void Application::open(const Url& url, const Dictionary& /*options*/,
                       std::function<void(bool)> completion) {
  const bool opened = recordOpen(url);
  if (completion) MainLoop::main().post([completion = std::move(completion), opened] { completion(opened); });
}

bool Application::openURL(const Url& url) { return recordOpen(url); }

int64_t Application::applicationIconBadgeNumber() const {
  MutexLock lock(mutex_);
  return badge_;
}

void Application::setApplicationIconBadgeNumber(int64_t number) {
  MutexLock lock(mutex_);
  badge_ = number;
}

void Application::registerForRemoteNotifications() {
  {
    MutexLock lock(mutex_);
    registeredForRemoteNotifications_ = true;
  }
  addRecord(kRecordRegisterForRemoteNotifications, {});
}

bool Application::isRegisteredForRemoteNotifications() const {
  MutexLock lock(mutex_);
  return registeredForRemoteNotifications_;
}

void Application::addRecord(std::string kind, Dictionary details) {
  std::string line = "Application " + kind;
  if (!details.empty()) {
    line += ":";
    bool first = true;
    for (const auto& [key, value] : details) {
      line += (first ? " " : ", ") + key + "=" + recordText(value);
      first = false;
    }
  }
  {
    MutexLock lock(mutex_);
    records_.push_back({std::move(kind), std::move(details)});
  }
  systemLog(line);
}

std::vector<ApplicationRecord> Application::records() const {
  MutexLock lock(mutex_);
  return records_;
}

void Application::resetForTesting() {
  std::shared_ptr<ApplicationDelegate> oldDelegate;  // released outside the lock
  {
    MutexLock lock(mutex_);
    oldDelegate = std::move(delegate_);
    state_ = State::kNotRunning;
    keyWindow_.reset();
    badge_ = 0;
    registeredForRemoteNotifications_ = false;
    records_.clear();
  }
}

}  // namespace platform
