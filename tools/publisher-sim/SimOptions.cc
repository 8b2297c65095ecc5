#include "tools/publisher-sim/SimOptions.h"

#include "tools/publisher-sim/SimRequest.h"

std::string SimOptions::usage() {
  return "usage: publisher-sim --config FILE [--port N] [--state DIR] [--cert FILE --key FILE]\n"
         "                     [--store-key-file FILE]\n"
         "The receipt store key is read from --store-key-file or $SARVENDEL_STORE_KEY.\n";
}

std::variant<SimOptions, std::string> SimOptions::parse(const std::vector<std::string>& arguments) {
  SimOptions options;
  const struct {
    const char* name;
    std::string* target;
  } texts[] = {{"--config", &options.configPath},
               {"--state", &options.stateDir},
               {"--cert", &options.certPath},
               {"--key", &options.keyPath},
               {"--store-key-file", &options.storeKeyFile}};
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
    std::string* target = nullptr;
    for (const auto& text : texts) {
      if (argument == text.name) target = text.target;
    }
    if (target == nullptr && argument != "--port") return "unknown option " + argument;
    if (k + 1 >= arguments.size()) return "missing value after " + argument;
    const std::string& value = arguments[++k];
    if (target != nullptr) {
      *target = value;
      continue;
    }
    const std::optional<int64_t> port = parseWholeNumber(value);
    if (!port || *port < 0 || *port > 65535) return "--port needs a number from 0 to 65535";
    options.port = static_cast<int>(*port);
  }
  if (options.configPath.empty()) return std::string("--config is required");
  if (options.certPath.empty() != options.keyPath.empty()) {
    return std::string("--cert and --key go together");
  }
  return options;
}
