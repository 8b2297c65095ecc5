#pragma once
// The runtime's window as a game engine hands it to its host: its root view controller is the
// game's view controller, whose view (the game's view) is the window's first subview, so the
// responder walk from that view finds the game's controller, and whatever the SDK presents goes
// on top of the game.
//
// Contract:
// - create() makes the window once per process (later calls keep it); show() makes it key and
//   visible, and does nothing before create().
// - The window and its controller live for the process, like the runtime.
// Thread-safety: main thread only.

#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// The game's own controller: it holds the game's view and presents nothing by itself.
class UnityGameViewController : public platform::ViewController {
 public:
  std::string className() const override { return "UnityGameViewController"; }
};

class UnityRuntimeWindow {
 public:
  UnityRuntimeWindow() = delete;

  static void create();
  static void show();
  // None before create().
  static std::shared_ptr<platform::Window> window();
};
