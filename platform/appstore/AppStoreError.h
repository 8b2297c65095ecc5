#pragma once
// An error of the App Store stand-in: the store's error domain, a code and a localized text,
// as a failed transaction or a failed products request carries it.
// Thread-safety: a plain value type.

#include <cstdint>
#include <string>

namespace platform {

struct AppStoreError {
  // The store's error codes (the numbers apps compare with, 2 being the user's cancel).
  enum Code : int64_t {
    kUnknown = 0,
    kClientInvalid = 1,
    kPaymentCancelled = 2,
    kPaymentInvalid = 3,
    kPaymentNotAllowed = 4,
    kStoreProductNotAvailable = 5,
    kCloudServicePermissionDenied = 6,
    kCloudServiceNetworkConnectionFailed = 7,
    kCloudServiceRevoked = 8,
  };

  static constexpr const char* kDomain = "SKErrorDomain";

  // The error for `code` with the store's text for it (a general text for codes it has none for).
  static AppStoreError withCode(int64_t code);

  // The "%@" text of the error, as log lines and messages print it:
  // Error Domain=SKErrorDomain Code=2 "Payment cancelled." UserInfo={NSLocalizedDescription=Payment cancelled.}
  std::string description() const;

  int64_t code = kUnknown;
  std::string localizedDescription;

  bool operator==(const AppStoreError&) const = default;
};

}  // namespace platform
