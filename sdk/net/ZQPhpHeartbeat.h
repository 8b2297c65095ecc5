#pragma once
// Server selection: which set of publisher servers the SDK talks to.
//
// Contract:
// - The configuration holds, per environment, a server table: set name -> server set, a
//   dictionary with the bases "loginUrl", "payUrl", "toolUrl" and "traceUrl". initData() (once per
//   instance) loads the table, takes its first set as the default bases (the built-in bases when
//   that set lacks a login, pay or tools base), listens for answers without a body and starts a
//   run.
// - A run sends a heartbeat to the login base of every set at once. When every set has answered,
//   or 15 s after the run began if some have not, the first set whose heartbeat answered with
//   code 200 (in order of arrival) becomes the current bases and SDK step 10302 is reported; with
//   no such set the bases stay and 10301 is reported. A run holds the selection for exactly 15 s
//   from its start, however early it finishes: starts within that time are dropped, not queued.
//   Without a table no heartbeat is ever sent.
// - An answer without a body ("ZQNotification_Response_Data_Error") starts a run unless it came
//   from a heartbeat or trace address.
// - The environment (setNet_EnvirementType) is read only when initData() loads the table.
// Thread-safety: every member may be called from any thread. Runs start on the caller's thread;
// heartbeats are sent and the winner applied on the global queue; heartbeat answers and the 15 s
// timer run on the main thread. The bases, the table and the step reporter are guarded by one
// lock (a reader always gets a whole base; a selection changes all four at once), the two flags
// are atomic, and each run guards its winner list and semaphore with a lock of its own. Work in
// flight keeps its instance alive.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"

class ZQPhpHeartbeat : public std::enable_shared_from_this<ZQPhpHeartbeat> {
 public:
  // Receives the selection's SDK step reports (step number, extension text); called on the
  // global queue.
  using StepReporter = std::function<void(int64_t step, const std::string& extend)>;

  // The process's selection, the one whose bases the request addresses are built from.
  static ZQPhpHeartbeat& shareInstance();
  // A selection of its own, with no table and no bases until initData() (tests).
  static std::shared_ptr<ZQPhpHeartbeat> create();
  ~ZQPhpHeartbeat();
  ZQPhpHeartbeat(const ZQPhpHeartbeat&) = delete;
  ZQPhpHeartbeat& operator=(const ZQPhpHeartbeat&) = delete;

  // 1 the outside test servers, 2 the company test servers, anything else production (0 until
  // set).
  static void setNet_EnvirementType(int64_t type);

  void initData();
  // The server table of the current environment (absent when the configuration has no
  // dictionary there), logging the warning of a test environment.
  platform::Value getHttpUrlDicFromSDKPlist();
  void setDefaultSDKUrl();
  void setFixedDefaultSDKUrl();
  void startHeartBeatBySeviceApi();
  // Applies the first set of `winners`; an empty list changes nothing.
  void receiveHeartBeatResponse(const platform::Array& winners);
  void serviceResponseDataError(const platform::Notification& notification);

  platform::Value o_httpUrlDic() const;
  // The current bases; "" while a base is absent.
  std::string o_loginUrl() const;
  std::string o_payUrl() const;
  std::string o_toolUrl() const;
  std::string o_traceUrl() const;
  void setO_loginUrl(std::string base);
  void setO_payUrl(std::string base);
  void setO_toolUrl(std::string base);
  void setO_traceUrl(std::string base);
  bool o_isInit() const { return isInit_.load(); }
  bool o_isHeartbeat() const { return isHeartbeat_.load(); }

  // Where steps 10301 and 10302 go: the analytics component's SDK step report, unless replaced.
  void setStepReporter(StepReporter reporter);

  // Runs that sent their heartbeats, and heartbeat answers received, since creation.
  int64_t runCountForTesting() const { return runCount_.load(); }
  int64_t answerCountForTesting() const { return answerCount_.load(); }

 private:
  struct Run;

  ZQPhpHeartbeat();

  void sendHeartbeat(const std::shared_ptr<Run>& run, const platform::Value& set);
  void endRunWindow(Run& run);
  void chooseWinner(Run& run);
  // All four under one lock, so that no reader sees two sets mixed.
  void setBases(std::string login, std::string pay, std::string tool, std::string trace);
  void report(int64_t step, const std::string& extend) const;

  mutable platform::Mutex mutex_;
  platform::Value httpUrlDic_ GUARDED_BY(mutex_);
  std::string loginUrl_ GUARDED_BY(mutex_);
  std::string payUrl_ GUARDED_BY(mutex_);
  std::string toolUrl_ GUARDED_BY(mutex_);
  std::string traceUrl_ GUARDED_BY(mutex_);
  StepReporter stepReporter_ GUARDED_BY(mutex_);
  std::atomic<bool> isInit_{false};
  std::atomic<bool> isHeartbeat_{false};
  std::atomic<uint64_t> observerToken_{0};
  std::atomic<int64_t> runCount_{0};
  std::atomic<int64_t> answerCount_{0};
};
