#pragma once
// Trace reports to the publisher's trace server, and the game's events handed to the analytics
// tracker, the attribution tracker, the Facebook app events and the Firebase and Adjust channels.
//
// Contract:
// - The class operations are fire-and-forget trace reports: they return at once, nothing waits
//   for an answer, nothing is retried or queued. The game reports answer whether they were sent.
// - activeReport() is sent until the trace server answers one with "code" 1; that answer sets the
//   persistent flag "firstActive_20211025" and no first-activation report is sent again.
// - SDKAnalyticsReport() sends a numbered SDK step. Its base record is built once; its "uid" is
//   the shared state's user id at the time of each report.
// - No report field and no tracker event carries the login token, a signing secret or a service
//   key (the HTTP client's own "token" request parameter aside).
// - The facade owns the one instance; it observes did-finish-launching while it lives.
// Thread-safety: every operation may be called from any thread (each runs on its caller's
// thread); the device record and the step base are each built once, safely for concurrent first
// callers.

#include <cstdint>
#include <string>

#include "platform/base/Value.h"

namespace platform {
class Application;
struct Notification;
}  // namespace platform

class ZQAnalyticsBiz {
 public:
  ZQAnalyticsBiz();
  ~ZQAnalyticsBiz();
  ZQAnalyticsBiz(const ZQAnalyticsBiz&) = delete;
  ZQAnalyticsBiz& operator=(const ZQAnalyticsBiz&) = delete;

  static void activeReport();
  static bool gameStepReport(const platform::Value& d);
  static bool gameErrReport(const platform::Value& d);
  static bool gameAdCashReport(const platform::Value& d);
  // The analytics device record, built on the first call and then handed out as copies.
  static platform::Dictionary getDeviceInfo();
  static void SDKAnalyticsReport(int64_t step, const platform::Value& extend);
  // Forgets the device record and the step base, as in a fresh process.
  static void resetForTesting();

  void didFinishLaunching(const platform::Notification& notification);
  // The launch hook: starts the analytics tracker and identifies the device to it.
  void application(platform::Application& application, const platform::Dictionary& options);
  void eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                              const platform::Value& info);
  void FaceBookPurchaseReport(double amount, const platform::Value& currency);
  std::string getAppsFlyerID();
  // Hands an opened URL to the attribution tracker; always true.
  bool handleURL(const platform::Url& url, platform::Application& application,
                 const platform::Dictionary& options);

 private:
  uint64_t launchObserver_ = 0;
};
