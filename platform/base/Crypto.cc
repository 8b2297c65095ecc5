#include "platform/base/Crypto.h"

#include <openssl/crypto.h>

#include <mutex>

namespace platform {

void ensureCryptoLibraryInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

}  // namespace platform
