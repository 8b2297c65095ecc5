#pragma once
// A fresh application stand-in for one test: on making and on destroying it, the shared
// application is reset (no delegate, key window or records) and the main loop, bound to the
// test thread, drops what is left. It keeps the windows it shows alive until it goes.
//
//   TestApplication app;
//   auto root = std::make_shared<platform::ViewController>();
//   app.showWindow(root);                     // key window at the normal level
//   ... code under test presents something ...
//   EXPECT_EQ(app.records(platform::kRecordPresent).size(), 1u);
//
// Make it after the TestDevice (the safe area and the URL schemes read the current device).
// Not thread-safe: make, use and destroy it on the test thread.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class TestApplication {
 public:
  TestApplication();
  ~TestApplication();
  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;

  // A new window at `level` with `root` as its root controller, made key and visible.
  std::shared_ptr<platform::Window> showWindow(std::shared_ptr<platform::ViewController> root,
                                               double level = platform::kWindowLevelNormal);
  // The application's records of `kind`, in order.
  std::vector<platform::ApplicationRecord> records(std::string_view kind) const;
  // Runs what the main loop holds now (completions of presentations, opens and alerts).
  void runMainLoop() const;

 private:
  std::vector<std::shared_ptr<platform::Window>> windows_;
};
