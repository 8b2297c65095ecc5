#pragma once
// MD5 digest (RFC 1321) computed in place. Request signing hashes a few short texts during
// launch; OpenSSL's digests would first build its algorithm tables, which costs more than the
// launch's other work on the main thread. MD5 is used for signatures the servers expect, never
// for security.
// Thread-safety: stateless.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest md5(std::string_view bytes);

}  // namespace platform
