#pragma once
// The device's telephony information: the radio access technology of the current data
// connection, the carrier's codes and whether the user restricted the app's cellular data.
//
// Contract: every answer is read from the current device's settings at the call:
//   "radioTechnology"          one of the kRadioAccessTechnology... names below (default "LTE");
//                              "" means the device cannot tell (no radio)
//   "carrierMCC", "carrierMNC" the carrier's mobile country and network codes (default "460"
//                              and "01"); "" means none (no SIM)
//   "cellularDataRestriction"  "notRestricted" (default) | "restricted" | "unknown"
// Thread-safety: stateless; callable from any thread.

#include <optional>
#include <string>

namespace platform {

inline constexpr char kRadioAccessTechnologyGPRS[] = "GPRS";
inline constexpr char kRadioAccessTechnologyEdge[] = "Edge";
inline constexpr char kRadioAccessTechnologyCDMA1x[] = "CDMA1x";
inline constexpr char kRadioAccessTechnologyWCDMA[] = "WCDMA";
inline constexpr char kRadioAccessTechnologyHSDPA[] = "HSDPA";
inline constexpr char kRadioAccessTechnologyHSUPA[] = "HSUPA";
inline constexpr char kRadioAccessTechnologyCDMAEVDORev0[] = "CDMAEVDORev0";
inline constexpr char kRadioAccessTechnologyCDMAEVDORevA[] = "CDMAEVDORevA";
inline constexpr char kRadioAccessTechnologyCDMAEVDORevB[] = "CDMAEVDORevB";
inline constexpr char kRadioAccessTechnologyeHRPD[] = "eHRPD";
inline constexpr char kRadioAccessTechnologyLTE[] = "LTE";
inline constexpr char kRadioAccessTechnologyNRNSA[] = "NRNSA";
inline constexpr char kRadioAccessTechnologyNR[] = "NR";

enum class CellularDataRestriction { kUnknown, kRestricted, kNotRestricted };

class Telephony {
 public:
  Telephony() = delete;

  // nullopt when the device cannot tell.
  static std::optional<std::string> currentRadioAccessTechnology();
  // nullopt when there is no carrier or it has no such code.
  static std::optional<std::string> mobileCountryCode();
  static std::optional<std::string> mobileNetworkCode();
  static CellularDataRestriction cellularDataRestriction();
};

}  // namespace platform
