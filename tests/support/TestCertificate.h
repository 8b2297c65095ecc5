#pragma once
// A fresh self-signed certificate for 127.0.0.1 (or another host), for tests over TLS: the server
// serves it, and a client trusts it only when told to (it is in no system trust store).
// Not thread-safe: make it on one thread; the files stay until the folder is removed.

#include <string>

struct TestCertificate {
  // Writes <folder>/cert.pem and <folder>/key.pem, the certificate naming `host` (an IPv4
  // address or a DNS name); throws std::runtime_error on failure.
  explicit TestCertificate(const std::string& folder, const std::string& host = "127.0.0.1");

  std::string certificatePath;
  std::string keyPath;
};
