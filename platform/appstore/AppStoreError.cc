/*
 * Pairs a store error code with a fixed English text and prints the two in the platform's error
 * format.
 */
#include "platform/appstore/AppStoreError.h"

namespace platform {

AppStoreError AppStoreError::withCode(int64_t code) {
  // This text stays for kUnknown and for numbers the switch does not list; the code itself is
  // kept, so 42 gives the general text with code 42.
  const char* text = "The App Store could not complete the request.";
  switch (code) {
    case kClientInvalid: text = "This client may not make the request."; break;
    case kPaymentCancelled: text = "Payment cancelled."; break;
    case kPaymentInvalid: text = "The payment is invalid."; break;
    case kPaymentNotAllowed: text = "This device may not make payments."; break;
    case kStoreProductNotAvailable: text = "The product is not available in this storefront."; break;
    case kCloudServicePermissionDenied: text = "Access to the cloud service was denied."; break;
    case kCloudServiceNetworkConnectionFailed: text = "Could not connect to the network."; break;
    case kCloudServiceRevoked: text = "Access to the cloud service was revoked."; break;
    default: break;
  }
  return AppStoreError{code, text};
}

// The localized text appears twice, once quoted and once under UserInfo, and is inserted without
// escaping.
std::string AppStoreError::description() const {
  return std::string("Error Domain=") + kDomain + " Code=" + std::to_string(code) + " \"" +
         localizedDescription + "\" UserInfo={NSLocalizedDescription=" + localizedDescription + "}";
}

}  // namespace platform
