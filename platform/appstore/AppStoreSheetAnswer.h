#pragma once
// How the App Store's payment sheet answers one payment.
//
// Written in the device's settings (and in the saved state of a pending transaction) as:
//   "buy" | "cancel" | "fail" | "defer" | "disabled" | "hold"
//   {"answer": one of those, "code": error code for "fail" (default 0),
//    "after": clock seconds the sheet takes to answer (default 0),
//    "then": for "defer", the answer that ends the approval ("buy", "cancel" or "fail", in
//            either form; its "after" counts from the deferral); without it only a test ends it}
// "cancel" fails the transaction with code 2; "disabled" fails it with code 4 and, while it is
// the next answer, the device reports that it cannot make payments; "hold" leaves the sheet open:
// the transaction stays purchasing until a test answers it or the app launches again.
// Thread-safety: a plain value type.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/appstore/AppStoreError.h"
#include "platform/base/Value.h"

namespace platform {

struct AppStoreSheetAnswer {
  enum class Kind { kBuy, kCancel, kFail, kDefer, kDisabled, kHold };

  Kind kind = Kind::kBuy;
  int64_t code = AppStoreError::kUnknown;
  double afterSeconds = 0;
  std::shared_ptr<const AppStoreSheetAnswer> then;

  // nullopt, with the reason in `error`, for anything but the forms above.
  static std::optional<AppStoreSheetAnswer> fromValue(const Value& value,
                                                      std::string* error = nullptr);
  // The dictionary form.
  Value toValue() const;

  bool operator==(const AppStoreSheetAnswer& other) const;
};

}  // namespace platform
