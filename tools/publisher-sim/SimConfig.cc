#include "tools/publisher-sim/SimConfig.h"

#include "platform/codec/PropertyList.h"

std::variant<SimConfig, std::string> SimConfig::load(const std::string& path) {
  std::string error;
  const platform::Value file = platform::plist::readFile(path, &error);
  const platform::Dictionary* values = file.dictionary();
  if (values == nullptr) {
    return "cannot read the configuration " + path + (error.empty() ? "" : ": " + error);
  }
  SimConfig config;
  const struct {
    const char* key;
    std::string* target;
  } required[] = {{"app_id", &config.app.appId},
                  {"app_secret", &config.app.secret},
                  {"ip_app_id", &config.tools.appId},
                  {"ip_secret", &config.tools.secret},
                  {"sign_prefix", &config.signPrefix}};
  for (const auto& entry : required) {
    const std::string* text = values->get(entry.key).text();
    if (text == nullptr || text->empty()) {
      return std::string("the configuration has no text \"") + entry.key + "\"";
    }
    *entry.target = *text;
  }
  if (const platform::Value& products = values->get("sim_products"); !products.isAbsent()) {
    if (!products.isArray()) return std::string("\"sim_products\" must be an array");
    for (const platform::Value& product : *products.array()) {
      if (!product["pay_product_id"].isText()) {
        return std::string("every \"sim_products\" entry needs a text \"pay_product_id\"");
      }
    }
    config.products = *products.array();
  }
  config.bundleId = values->get("sim_bundle_id").textOr("");
  config.city = values->get("sim_city").textOr("US");
  config.partnerToken = values->get("tavrin_access_token").textOr("");
  return config;
}
