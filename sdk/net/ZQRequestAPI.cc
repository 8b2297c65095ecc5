#include "sdk/net/ZQRequestAPI.h"

const ZQRequestAPI& ZQRequestAPI::singleton() {
  static const ZQRequestAPI* instance = new ZQRequestAPI;  // lives for the process
  return *instance;
}
