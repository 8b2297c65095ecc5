#pragma once
// Keeps the shared state's network type and network flag current from the platform's
// reachability monitor (the handler that RequestData::networkingMinor installs).
//
// Contract: install() replaces the monitor's handler and (re)starts monitoring. On each status,
// on the main thread:
//   Wi-Fi        netType "WiFi";
//   mobile data  netType from the radio access technology: GPRS, Edge, CDMA1x "2G"; WCDMA,
//                HSDPA, HSUPA, CDMA EV-DO 0/A/B, eHRPD "3G"; LTE "4G"; from system 14.1 on NR
//                non-standalone "5G NSA" and NR "5G"; anything else "未知网络"; unchanged when
//                the device cannot tell its technology;
//   unknown      netType "unknow";
//   each of these then sets hasNetworkAuthority and asks for a public-address refresh;
//   not reachable  hasNetworkAuthority off, netType "disconnect", a log line, and the refresh.
// Thread-safety: install() may be called from any thread.

class RequestReachability {
 public:
  RequestReachability() = delete;

  static void install();
};
