// The library's one exported symbol: the runtime framework class's instance getter.

#include "runtime/UnityRuntime.h"

extern "C" __attribute__((visibility("default"))) const UnityRuntimeInterface* UnityFrameworkGetInstance() {
  return runtime::UnityRuntime::interface();
}
