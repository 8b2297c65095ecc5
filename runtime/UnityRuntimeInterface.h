#ifndef SARVENDEL_RUNTIME_UNITY_RUNTIME_INTERFACE_H_
#define SARVENDEL_RUNTIME_UNITY_RUNTIME_INTERFACE_H_
// The boundary between the host app and the Unity runtime stand-in, a shared library that the
// host opens with dlopen from its bundle. Plain C and function pointers only, so that the two
// sides share no C++ objects, allocators or statics (the library links no host code at all).
//
// Contract:
// - The library exports one symbol, UNITY_RUNTIME_INSTANCE_SYMBOL, a function answering the
//   runtime's one interface table (its principal class's instance getter). The table and
//   everything it points to live for the process.
// - The host hands its own table to runEmbedded(); it must live for the process too. Texts
//   cross the boundary as NUL-terminated UTF-8 and are only borrowed for the call: a callee
//   that keeps one copies it; answers come back through a UnityTextSink before the call returns.
// - Values cross as JSON texts (an absent value is "null").
// - The runtime runs the game on the host's main thread, one step per frame: scheduleFrame
//   has the host's main loop call it back, so that waits and time-outs are frames on the
//   host's clock, never blocking sleeps.
// Thread-safety: sendMessageToGameObject may be called from any thread; every other runtime
// operation belongs to the host's main thread. The host's functions may be called from any
// thread (the game's, the main thread, in practice); called off the main thread, they run the
// work on the host's main thread and return when it is done.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UNITY_RUNTIME_INTERFACE_VERSION 1
#define UNITY_RUNTIME_INSTANCE_SYMBOL "UnityFrameworkGetInstance"
// The runtime framework's own bundle identifier, which it also takes as its data bundle's.
#define UNITY_RUNTIME_BUNDLE_IDENTIFIER "com.unity3d.framework"

typedef void (*UnityTextSink)(void* sink, const char* text);
// A frame callback: gets back the data and ticket it was scheduled with.
typedef void (*UnityFrameFunction)(void* data, uint64_t ticket);

// The application events the runtime's application controller follows.
typedef enum UnityApplicationEvent {
  kUnityApplicationWillResignActive = 1,
  kUnityApplicationDidEnterBackground = 2,
  kUnityApplicationWillEnterForeground = 3,
  kUnityApplicationDidBecomeActive = 4,
  kUnityApplicationWillTerminate = 5,
} UnityApplicationEvent;

// What the host offers the runtime.
typedef struct UnityHostTable {
  void* context;
  // Runs the class operation `selector` of `className` (the host's by-name registry) with the
  // JSON argument; the answer's JSON goes to `answer` ("null" when the operation gives none or
  // does not exist). Returns 0 when the operation ran, -1 when the class does not respond to it.
  int (*callClassOperation)(void* context, const char* className, const char* selector,
                            const char* argumentJson, UnityTextSink answer, void* sink);
  // Asks the device for an event by name ("resignActive", "enterBackground", "enterForeground",
  // "becomeActive", "terminate", "openURL", "deviceToken", "tapNotification") with its JSON
  // argument object. Returns 0 when done, -1 for an unknown event or a refused argument (its
  // reason goes to `error`).
  int (*postDeviceEvent)(void* context, const char* name, const char* argumentJson,
                         UnityTextSink error, void* sink);
  // Makes the runtime's window (one per process); showWindow makes it key and visible.
  void (*createWindow)(void* context);
  void (*showWindow)(void* context);
  // One line in the host's system log.
  void (*log)(void* context, const char* line);
  // One line for the person running the app, on the standard error the process started with
  // (the SDK may have moved the standard streams to its log file since).
  void (*report)(void* context, const char* line);
  // Ends the app: 0 quits the main loop (the app then terminates in order and exits 0); any
  // other code ends the process with that code at once, after flushing the standard streams.
  void (*finish)(void* context, int exitCode);
  // Calls `frame(data, ticket)` once on the main thread: on a later turn of the main loop, not
  // before `delaySeconds` (0: the next turn) have passed on the host's clock.
  void (*scheduleFrame)(void* context, double delaySeconds, UnityFrameFunction frame, void* data,
                        uint64_t ticket);
} UnityHostTable;

// The host's listener for the runtime's quit (the game ended: its script ran out or asked to).
typedef struct UnityFrameworkListener {
  void* context;
  void (*unityDidQuit)(void* context);
} UnityFrameworkListener;

// What the runtime offers the host.
typedef struct UnityRuntimeInterface {
  uint32_t version;  // UNITY_RUNTIME_INTERFACE_VERSION
  // Nonzero once runEmbedded() made the application controller.
  int (*hasAppController)(void);
  // The host executable's image header, which the runtime needs before it starts.
  void (*setExecuteHeader)(const void* header);
  void (*setDataBundleId)(const char* bundleId);
  void (*registerFrameworkListener)(const UnityFrameworkListener* listener);
  void (*unregisterFrameworkListener)(const UnityFrameworkListener* listener);
  // Starts the runtime inside the host with the process arguments and the launch options (JSON
  // object or "null"); makes the application controller.
  void (*runEmbedded)(int argc, char** argv, const char* launchOptionsJson,
                      const UnityHostTable* host);
  void (*showUnityWindow)(void);
  // Delivers `message` to `method` of the game object `gameObject`.
  void (*sendMessageToGameObject)(const char* gameObject, const char* method, const char* message);
  // Tells the application controller of an application event.
  void (*applicationEvent)(UnityApplicationEvent event);
} UnityRuntimeInterface;

typedef const UnityRuntimeInterface* (*UnityFrameworkGetInstanceFunction)(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // SARVENDEL_RUNTIME_UNITY_RUNTIME_INTERFACE_H_
