#pragma once
// The Unity runtime stand-in: one per process, started embedded in the host. In place of a game
// it plays a game script (GameScript.h), records what the game receives in a transcript, and
// reaches the host only through the host table handed to runEmbedded().
//
// Contract:
// - runEmbedded() needs the host's executable header (an ELF image) and the runtime's own data
//   bundle identifier; without them it logs why and does not start (no application
//   controller). It reads the game script (the --game-script file, else all of standard input)
//   and checks it whole: an unreadable or malformed script, or a transcript that cannot be
//   made, is reported to the person running the app and ends the process with code 2 before
//   any step runs. It also makes the runtime's window.
//   A second runEmbedded() does nothing.
// - The game starts when the application first becomes active and quits when its script ends
//   (the listeners' quit callback, then the host's orderly finish). It runs on the host's main
//   thread, one script step per frame of the host's main loop. The application's
//   will-terminate stops it.
// - Messages for the game object "CorvathSDK", method "UnityLogMethod" reach the game (the
//   transcript and the script's waitFor); others are logged as not found and dropped.
// Thread-safety: sendMessage may be called from any thread; the rest on the host's main thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/GameInbox.h"
#include "runtime/GameScriptPlayer.h"
#include "runtime/Transcript.h"
#include "runtime/UnityRuntimeInterface.h"

namespace runtime {

class UnityRuntime {
 public:
  static UnityRuntime& shared();
  // The C table over shared().
  static const UnityRuntimeInterface* interface();

  bool hasAppController() const;
  void setExecuteHeader(const void* header);
  void setDataBundleId(const char* bundleId);
  void registerFrameworkListener(const UnityFrameworkListener* listener);
  void unregisterFrameworkListener(const UnityFrameworkListener* listener);
  void runEmbedded(int argc, char** argv, const char* launchOptionsJson, const UnityHostTable* host);
  void showUnityWindow();
  void sendMessage(const char* gameObject, const char* method, const char* message);
  void applicationEvent(UnityApplicationEvent event);

 private:
  UnityRuntime() = default;
  void log(const std::string& line) const;
  // Reports `reason` and ends the process with code 2.
  void refuseToStart(const std::string& reason);
  // The game's script ran out: tell the listeners, then let the host end in order.
  void gameEnded();

  const void* executeHeader_ = nullptr;
  std::string dataBundleId_;
  const UnityHostTable* host_ = nullptr;
  std::atomic<bool> appController_{false};
  std::mutex listenersMutex_;
  std::vector<const UnityFrameworkListener*> listeners_;  // guarded by listenersMutex_
  GameInbox inbox_;
  Transcript transcript_;
  std::unique_ptr<GameScriptPlayer> player_;
};

}  // namespace runtime
