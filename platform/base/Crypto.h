#pragma once
// OpenSSL set-up shared by every user of the library (digests, HMAC, libcurl's TLS).
// OpenSSL normally frees its global state from an atexit handler; a worker thread that is
// still signing a request while the process exits would then use freed locks. Initialising it
// first with that handler switched off leaves the state to the end of the process.
// Thread-safety: safe to call from any thread, any number of times.

namespace platform {

void ensureCryptoLibraryInitialised();

}  // namespace platform
