#pragma once
// The program entry of the host app: hands the process arguments to the runtime loader through
// the user defaults ("argc" a number, "argv" the vector's address as "%p" text; each written
// and synchronised) and runs the application with ZQSDK_Unity_AppController as its delegate.
// The simulated device must be open before (the user defaults live on it).
// Thread-safety: main() runs on the thread that becomes the main thread.

class ZQSDK_Entry {
 public:
  ZQSDK_Entry() = delete;

  // The application's result.
  static int main(int argc, char** argv);
  // The first half of main(): the arguments into the user defaults (and ZQSDK_ProcessArguments).
  static void storeArguments(int argc, char** argv);
  // Makes the bridge and adapter classes reachable by name and the delegate class makeable by
  // name.
  static void registerClasses();
};
