#include "sdk/net/ZQRequestAPI.h"

#include "platform/base/NoDestructor.h"

const ZQRequestAPI& ZQRequestAPI::singleton() {
  // Lives for the process.
  static const platform::NoDestructor<ZQRequestAPI> instance([] { return ZQRequestAPI(); });
  return *instance;
}
