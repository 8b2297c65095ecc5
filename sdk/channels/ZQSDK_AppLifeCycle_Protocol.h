#pragma once
// What an SDK component can follow of the application's lifecycle through
// ZQSDK_AppLifeCycle_Listener. Every operation is optional: a component overrides the ones it
// handles and names exactly those in answers(), and only the notifications of answered
// operations are observed for it. Each operation gets the notification it answers.
//
// Contract: destroying the object stops its lifecycle observation (as
// ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener would); destroy it on the thread that
// posts the notifications (the main thread), or unregister it first.
// Thread-safety: the operations run on the posting thread.

#include "platform/base/NotificationCenter.h"

class ZQSDK_AppLifeCycle_Protocol {
 public:
  enum class Operation {
    kDidFinishLaunching,
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kWillTerminate,
  };

  virtual ~ZQSDK_AppLifeCycle_Protocol();

  // True for each operation this object answers.
  virtual bool answers(Operation operation) const = 0;

  virtual void didFinishLaunching(const platform::Notification& /*notification*/) {}
  virtual void didBecomeActive(const platform::Notification& /*notification*/) {}
  virtual void willResignActive(const platform::Notification& /*notification*/) {}
  virtual void didEnterBackground(const platform::Notification& /*notification*/) {}
  virtual void willEnterForeground(const platform::Notification& /*notification*/) {}
  virtual void willTerminate(const platform::Notification& /*notification*/) {}
};
