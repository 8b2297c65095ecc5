#include "tools/publisher-sim/AdminEndpoints.h"

#include <variant>

#include "platform/codec/Json.h"

namespace {

SimAnswer badRequest(std::string msg) {
  return SimAnswer::failure(SimCode::kBadRequest, std::move(msg));
}

// A whole number given as a JSON integer or as its text; `fallback` when absent.
std::variant<int64_t, SimAnswer> wholeNumber(const platform::Dictionary& body, std::string_view key,
                                             int64_t fallback) {
  const platform::Value& value = body.get(key);
  if (value.isAbsent()) return fallback;
  if (const int64_t* integer = value.integer()) return *integer;
  if (const std::string* text = value.text()) {
    if (std::optional<int64_t> parsed = parseWholeNumber(*text)) return *parsed;
  }
  return badRequest("\"" + std::string(key) + "\" must be a whole number");
}

platform::Dictionary describe(const SimOrder& order) {
  return {{"order_id", order.orderId},     {"kind", order.kind},
          {"user_id", order.userId},       {"product_id", order.productId},
          {"sku_id", order.skuId},         {"app_order_id", order.appOrderId},
          {"created_at", order.createdAt}, {"verify_count", order.verifyCount},
          {"verified", order.verified},    {"transaction_id", order.transactionId},
          {"params", order.params}};
}

}  // namespace

void AdminEndpoints::registerOn(SimServer& server) {
  server.admin("POST", "/_sim/faults", [this](const httplib::Request& r) { return armFault(r); });
  server.admin("GET", "/_sim/faults", [this](const httplib::Request&) {
    return SimAnswer::ok({{"faults", faults_.describe()}});
  });
  server.admin("DELETE", "/_sim/faults",
               [this](const httplib::Request& r) { return clearFaults(r); });
  server.admin("GET", "/_sim/traces", [this](const httplib::Request& r) { return traces(r); });
  server.admin("GET", "/_sim/orders", [this](const httplib::Request& r) { return orders(r); });
}

SimAnswer AdminEndpoints::armFault(const httplib::Request& request) {
  const platform::Value parsed = platform::json::parse(request.body);
  const platform::Dictionary* body = parsed.dictionary();
  if (body == nullptr) return badRequest("the body must be a JSON object");
  const std::string* path = body->get("path").text();
  if (path == nullptr || path->empty() || path->front() != '/') {
    return badRequest("\"path\" must be an endpoint path");
  }
  const std::string* modeName = body->get("mode").text();
  const std::optional<FaultMode> mode =
      modeName ? FaultInjector::modeNamed(*modeName) : std::nullopt;
  if (!mode) return badRequest("\"mode\" must be no_body, code, http_500, delay or drop");

  Fault fault;
  fault.mode = *mode;
  const struct {
    const char* key;
    int64_t* target;
    int64_t fallback;
  } numbers[] = {
      {"count", &fault.count, 1}, {"code", &fault.code, 0}, {"delay_ms", &fault.delayMs, 0}};
  for (const auto& number : numbers) {
    auto value = wholeNumber(*body, number.key, number.fallback);
    if (auto* refusal = std::get_if<SimAnswer>(&value)) return *refusal;
    *number.target = std::get<int64_t>(value);
  }
  if (fault.count < 1) return badRequest("\"count\" must be at least 1");
  if (fault.delayMs < 0 || fault.delayMs > kMaxDelayMs) {
    return badRequest("\"delay_ms\" must lie between 0 and 60000");
  }
  if (fault.mode == FaultMode::kCode && !body->contains("code")) {
    return badRequest("mode \"code\" needs a \"code\"");
  }
  const platform::Value& handled = body->get("handled");
  if (!handled.isAbsent() && !handled.isBoolean())
    return badRequest("\"handled\" must be true or false");
  fault.handled = handled.isBoolean() && *handled.boolean();
  faults_.arm(*path, fault);
  return SimAnswer::ok({{"faults", faults_.describe()}});
}

SimAnswer AdminEndpoints::clearFaults(const httplib::Request& request) {
  if (request.has_param("path")) {
    faults_.clear(request.get_param_value("path"));
  } else {
    faults_.clear();
  }
  return SimAnswer::ok({{"faults", faults_.describe()}});
}

SimAnswer AdminEndpoints::traces(const httplib::Request& request) {
  std::optional<std::string> path;
  if (request.has_param("path")) path = request.get_param_value("path");
  platform::Array reports;
  for (const SimTraceReport& report : store_.traces(path)) {
    reports.emplace_back(platform::Dictionary{
        {"path", report.path}, {"params", report.params}, {"received_at", report.receivedAt}});
  }
  return SimAnswer::ok({{"reports", std::move(reports)}});
}

SimAnswer AdminEndpoints::orders(const httplib::Request& request) {
  platform::Array list;
  if (request.has_param("order_id")) {
    if (std::optional<SimOrder> order = store_.order(request.get_param_value("order_id"))) {
      list.emplace_back(describe(*order));
    }
    return SimAnswer::ok({{"orders", std::move(list)}});
  }
  auto number = [&](const char* name, int64_t fallback) -> std::optional<int64_t> {
    if (!request.has_param(name)) return fallback;
    return parseWholeNumber(request.get_param_value(name));
  };
  const std::optional<int64_t> offset = number("offset", 0);
  const std::optional<int64_t> limit = number("limit", kOrdersPage);
  if (!offset || !limit || *offset < 0 || *limit < 1 || *limit > kOrdersPage) {
    return SimAnswer::failure(SimCode::kBadRequest, "\"offset\" must be a whole number from 0 and "
                              "\"limit\" one from 1 to " + std::to_string(kOrdersPage));
  }
  // One more than asked tells whether another page follows.
  std::vector<SimOrder> page = store_.orders(*offset, *limit + 1);
  const bool more = static_cast<int64_t>(page.size()) > *limit;
  if (more) page.pop_back();
  for (const SimOrder& order : page) list.emplace_back(describe(order));
  platform::Dictionary result{{"orders", std::move(list)}};
  if (more) result.set("next_offset", *offset + *limit);
  return SimAnswer::ok(std::move(result));
}
