#pragma once
// The command line of publisher-sim:
//   --config FILE        configuration property list (required)
//   --port N             port on 127.0.0.1, 0 (the default) for any free one
//   --state DIR          keep the state in DIR/publisher-sim.sqlite (else in memory)
//   --cert FILE --key FILE   serve HTTPS with this certificate and private key (PEM)
//   --store-key-file FILE    the App Store receipt key (else $SARVENDEL_STORE_KEY)
// Thread-safety: plain value.

#include <string>
#include <variant>
#include <vector>

struct SimOptions {
  std::string configPath;
  int port = 0;
  std::string stateDir;
  std::string certPath;
  std::string keyPath;
  std::string storeKeyFile;
  bool help = false;

  static std::string usage();
  // The options, or why the command line is wrong.
  static std::variant<SimOptions, std::string> parse(const std::vector<std::string>& arguments);
};
