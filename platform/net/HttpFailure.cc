/*
 * Gives a failure its readable text, preferring the stored description over one built from domain
 * and code.
 */
#include "platform/net/HttpFailure.h"

namespace platform {

std::string HttpFailure::localizedDescription() const {
  if (const std::string* text = userInfo[kHttpFailureDescriptionKey].text()) return *text;
  return "The operation couldn\xE2\x80\x99t be completed. (" + domain + " error " +
         std::to_string(code) + ".)";
}

}  // namespace platform
