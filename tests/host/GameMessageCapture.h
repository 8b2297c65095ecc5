#pragma once
// Stands in for the running Unity runtime behind ZQSDK_UnityFramework, so a test sees exactly
// what the loader hands the game: while a capture exists, the loader's runtime instance is a
// fake whose send-message operation records (game object, method, message text). The previous
// instance comes back afterwards. One capture at a time.
// Thread-safety: messages may arrive on any thread; read them on the test thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

class UnityRuntimeFramework;

struct GameMessage {
  std::string gameObject;
  std::string method;
  std::string text;
};

class GameMessageCapture {
 public:
  GameMessageCapture();
  ~GameMessageCapture();
  GameMessageCapture(const GameMessageCapture&) = delete;
  GameMessageCapture& operator=(const GameMessageCapture&) = delete;

  std::vector<GameMessage> messages() const;
  // The texts, each parsed back into a dictionary (absent for text that is no JSON).
  std::vector<platform::Value> parsed() const;
  void clear();

 private:
  std::shared_ptr<UnityRuntimeFramework> previous_;
};
