/*
 * Keeps the one game window in a function-local pointer that create() fills once and show() and
 * window() read.
 */
#include "host/UnityRuntimeWindow.h"

namespace {

std::shared_ptr<platform::Window>& runtimeWindow() {
  // Never deleted, so no static destructor takes the window down at exit.
  static auto* const window = new std::shared_ptr<platform::Window>();
  return *window;
}

}  // namespace

void UnityRuntimeWindow::create() {
  if (runtimeWindow() != nullptr) return;
  auto window = std::make_shared<platform::Window>();
  auto game = std::make_shared<UnityGameViewController>();
  // The controller's view becomes the window's first subview.
  window->setRootViewController(game);
  // Stored last, once its root controller is set.
  runtimeWindow() = std::move(window);
}

void UnityRuntimeWindow::show() {
  if (runtimeWindow() != nullptr) runtimeWindow()->makeKeyAndVisible();
}

std::shared_ptr<platform::Window> UnityRuntimeWindow::window() { return runtimeWindow(); }
