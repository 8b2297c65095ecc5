#pragma once
// The shared application of the simulated device: its delegate, lifecycle events and their
// notifications, windows, URL opening, the icon badge and remote-notification registration.
//
// Contract:
// - The lifecycle events (launch() ... terminate()) are what the device does to the app: run()
//   delivers the launch and the first activation, tests and the device script the others. Each
//   calls the delegate's operation first, then posts the matching notification of
//   NotificationCenter.h on the default centre (the launch with its options as user info).
// - What would be shown or done on the device is recorded, in order, by records(), and each
//   record is also one system-log line "Application <kind>: key=value, ...": windows made key
//   (kRecordWindowShown), presentations (kRecordPresent, kRecordAlert), dismissals
//   (kRecordDismiss), every URL opened, whether or not it could be (kRecordOpenURL), and
//   remote-notification registrations (kRecordRegisterForRemoteNotifications).
// - canOpenURL() is true for the schemes every device has (http, https and the settings page's
//   "app-settings") and for those of the device setting "installedApps" (an array of scheme
//   texts); schemes compare without case. Opening a URL succeeds exactly when it can be opened;
//   open()'s completion runs later on the main loop, never inside the call.
// - The device token reaches the delegate only after the app registered for remote
//   notifications (deliverDeviceToken() answers whether it did).
// - windows() are the live windows in the order they were made; the application holds them
//   weakly, their makers own them. keyWindow() is the one made key last while it lives.
// Thread-safety: canOpenURL, open, openURL, the badge, registration, records and reset may be
// called from any thread; delegate, lifecycle events and windows belong to the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "platform/ui/ApplicationDelegate.h"

namespace platform {

class Window;

// The URL of the app's own page in the Settings app.
inline constexpr char kOpenSettingsURLString[] = "app-settings:";

inline constexpr char kRecordWindowShown[] = "window";
inline constexpr char kRecordPresent[] = "present";
inline constexpr char kRecordAlert[] = "alert";
inline constexpr char kRecordDismiss[] = "dismiss";
inline constexpr char kRecordOpenURL[] = "openURL";
inline constexpr char kRecordRegisterForRemoteNotifications[] = "registerForRemoteNotifications";

struct ApplicationRecord {
  std::string kind;
  Dictionary details;
};

class Application {
 public:
  enum class State { kNotRunning, kInactive, kActive, kBackground };

  static Application& shared();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
  std::shared_ptr<ApplicationDelegate> delegate() const;

  // Runs the app with `delegate`: launch() with the device's launch options, activate(), the
  // main loop until it is quit, then terminate(). Returns 0.
  int run(std::shared_ptr<ApplicationDelegate> delegate);

  // Lifecycle events; each leaves applicationState() as the event says.
  bool launch(const Dictionary& launchOptions);  // the delegate's answer; inactive
  void activate();                               // active
  void resignActive();                           // inactive
  void enterBackground();                        // background
  void enterForeground();                        // inactive
  void terminate();                              // not running
  // Another app or the system hands the app a URL: the delegate's answer (false without one).
  bool openURLFromOutside(const Url& url, const Dictionary& options);
  bool continueUserActivity(const Dictionary& activity);
  bool deliverDeviceToken(const Data& token);
  State applicationState() const;

  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const;

  bool canOpenURL(const Url& url) const;
  void open(const Url& url, const Dictionary& options, std::function<void(bool)> completion);
  // The older, synchronous open call.
  bool openURL(const Url& url);

  int64_t applicationIconBadgeNumber() const;
  void setApplicationIconBadgeNumber(int64_t number);

  void registerForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const;

  // Records `kind` with `details` and writes its log line (see the contract).
  void addRecord(std::string kind, Dictionary details);
  std::vector<ApplicationRecord> records() const;

  // Back to a fresh process: no delegate, key window, records, badge or registration; not
  // running. Windows that are still alive stay listed.
  void resetForTesting();

 private:
  friend class Window;

  Application() = default;
  void addWindow(Window* window);
  void removeWindow(Window* window);
  void makeKey(const std::shared_ptr<Window>& window);
  void setState(State state);
  bool recordOpen(const Url& url);

  mutable Mutex mutex_;
  std::shared_ptr<ApplicationDelegate> delegate_ GUARDED_BY(mutex_);
  State state_ GUARDED_BY(mutex_) = State::kNotRunning;
  std::vector<Window*> windows_ GUARDED_BY(mutex_);
  std::weak_ptr<Window> keyWindow_ GUARDED_BY(mutex_);
  int64_t badge_ GUARDED_BY(mutex_) = 0;
  bool registeredForRemoteNotifications_ GUARDED_BY(mutex_) = false;
  std::vector<ApplicationRecord> records_ GUARDED_BY(mutex_);
};

}  // namespace platform
