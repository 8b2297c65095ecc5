#include "tests/support/TestApplication.h"

#include "platform/task/MainLoop.h"

namespace {

void reset() {
  platform::MainLoop::main().bindToCurrentThread();
  platform::MainLoop::main().discardPendingForTesting();
  platform::Application::shared().resetForTesting();
}

}  // namespace

TestApplication::TestApplication() { reset(); }

TestApplication::~TestApplication() {
  windows_.clear();
  reset();
}

std::shared_ptr<platform::Window> TestApplication::showWindow(
    std::shared_ptr<platform::ViewController> root, double level) {
  auto window = std::make_shared<platform::Window>();
  window->setWindowLevel(level);
  window->setRootViewController(std::move(root));
  window->makeKeyAndVisible();
  windows_.push_back(window);
  return window;
}

std::vector<platform::ApplicationRecord> TestApplication::records(std::string_view kind) const {
  std::vector<platform::ApplicationRecord> found;
  for (platform::ApplicationRecord& record : platform::Application::shared().records()) {
    if (record.kind == kind) found.push_back(std::move(record));
  }
  return found;
}

void TestApplication::runMainLoop() const { platform::MainLoop::main().runUntilIdle(); }
