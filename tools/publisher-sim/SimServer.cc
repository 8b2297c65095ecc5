/*
 * Turns HTTP requests into envelope answers. Routes added through post() and get() meet in
 * serve(), which asks the fault injector first, has answer() read the form text, check the
 * signature and call the endpoint, and then writes the result or spoils it. Admin routes skip all
 * of that and check only the client's address. Errors raised by the HTTP library itself get their
 * envelope from handlers set in the constructor. The owner adds routes, calls bind() and then
 * listen(), which blocks until stop() is called from another thread; the configuration and the
 * fault injector must outlive the server.
 */
#include "tools/publisher-sim/SimServer.h"

#include <cctype>
#include <utility>

#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "tools/publisher-sim/ConnectionDropper.h"
#include "tools/publisher-sim/FormBody.h"
#include "tools/publisher-sim/SignatureCheck.h"

namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The last form is how an IPv6 socket that also takes IPv4 reports the client 127.0.0.1.
bool isLoopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address == "::ffff:127.0.0.1";
}

// Compares the type without regard to case and lets parameters follow:
// "Application/X-WWW-Form-Urlencoded; charset=utf-8" passes, while a longer type that merely
// starts the same way fails on the character after the prefix. The cast matters because tolower is
// undefined for negative char values.
bool isFormType(const std::string& contentType) {
  const std::string_view type(kFormType);
  if (contentType.size() < type.size()) return false;
  for (size_t k = 0; k < type.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(contentType[k])) != type[k]) return false;
  }
  return contentType.size() == type.size() || contentType[type.size()] == ';';
}

// Cuts the query from the raw target, still percent-encoded, so that decoding is left to FormBody:
// "/a?x=1%262" gives "x=1%262".
std::string_view queryOf(const std::string& target) {
  const size_t mark = target.find('?');
  return mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1);
}

SimAnswer errorForStatus(const httplib::Request& request, int status) {
  switch (status) {
    case 404:
      return SimAnswer::failure(SimCode::kNoSuchPath,
                                "no such path: " + request.method + " " + request.path);
    case 413:
      return SimAnswer::failure(SimCode::kTooLarge, "request body larger than 1 MiB");
    case 400:
      return SimAnswer::failure(SimCode::kBadRequest, "malformed HTTP request");
    default:
      return SimAnswer::failure(status, "HTTP status " + std::to_string(status));
  }
}

}  // namespace

void writeAnswer(const SimAnswer& answer, httplib::Response& response) {
  response.status = answer.httpStatus;
  // Every value of an answer comes from JSON, form text or the simulator itself.
  response.set_content(platform::json::writeCompact(answer.body).value_or("{}"),
                       "application/json");
}

SimServer::SimServer(const SimConfig& config, FaultInjector& faults,
                     std::unique_ptr<httplib::Server> server)
    : config_(config), faults_(faults), server_(std::move(server)) {
  server_->set_payload_max_length(kMaxBodyBytes);
  server_->set_read_timeout(kIoTimeoutSeconds);
  server_->set_write_timeout(kIoTimeoutSeconds);
  server_->new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  // One request per connection: a kept-alive idle connection would hold a stop back.
  server_->set_keep_alive_max_count(1);
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& request, httplib::Response& response) {
        // The library calls this for statuses of 400 and above. A body already written, such as
        // the one admin() sends with its 403, is kept; a bare 404 for an unknown route gets an
        // envelope.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SimAnswer answer = errorForStatus(request, response.status);
        answer.httpStatus = response.status;
        writeAnswer(answer, response);
        return httplib::Server::HandlerResponse::Handled;
      }));
  // Reached by exceptions that leave a route, such as those of an admin handler. A std::exception
  // from a publisher endpoint is caught in answer() instead and goes out under HTTP 200.
  server_->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                    std::exception_ptr) {
    platform::systemLog("publisher-sim: request failed: " + request.method + " " + request.path);
    SimAnswer answer = SimAnswer::failure(SimCode::kInternal, "internal error");
    answer.httpStatus = 500;
    writeAnswer(answer, response);
  });
  server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
    // The path comes without its query string, so the parameters of a GET stay out of the log.
    platform::systemLog("publisher-sim: " + request.method + " " + request.path + " " +
                        std::to_string(response.status));
  });
}

void SimServer::post(const std::string& path, Signer signer, Endpoint endpoint) {
  // The body is read here rather than by the HTTP library, which refuses form bodies above
  // 8 KiB on its own.
  server_->Post(path, [this, signer, endpoint = std::move(endpoint)](
                          const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& reader) {
    std::string body;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, size_t length) {
      // Testing the sum before appending keeps the body within the bound even when no length was
      // declared: with 1,048,000 bytes held, a chunk of 576 still fits and one of 577 is refused.
      if (body.size() + length > kMaxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (!complete) {
      // The library marks a declared length above the bound 413 before reading anything.
      const bool overBound = tooLarge || response.status == 413;
      SimAnswer refused =
          overBound ? errorForStatus(request, 413)
                    : SimAnswer::failure(SimCode::kBadRequest, "the body could not be read");
      refused.httpStatus = overBound ? 413 : 400;
      // Part of the body may still be unread, and must not be taken for the start of another
      // request on this connection.
      response.set_header("Connection", "close");
      writeAnswer(refused, response);
      return;
    }
    // The request is const and arrives without its body here, so a copy carries the body into the
    // path shared with GET.
    httplib::Request withBody = request;
    withBody.body = std::move(body);
    serve(withBody, response, signer, endpoint);
  });
}

void SimServer::get(const std::string& path, Signer signer, Endpoint endpoint) {
  server_->Get(path, [this, signer, endpoint = std::move(endpoint)](const httplib::Request& request,
                                                                    httplib::Response& response) {
    serve(request, response, signer, endpoint);
  });
}

void SimServer::admin(const std::string& method, const std::string& path, AdminHandler handler) {
  auto guarded = [handler = std::move(handler)](const httplib::Request& request,
                                                httplib::Response& response) {
    if (!isLoopback(request.remote_addr)) {
      SimAnswer refused = SimAnswer::failure(403, "admin paths answer loopback clients only");
      refused.httpStatus = 403;
      writeAnswer(refused, response);
      return;
    }
    writeAnswer(handler(request), response);
  };
  if (method == "GET") {
    server_->Get(path, guarded);
  } else if (method == "POST") {
    server_->Post(path, guarded);
  } else {
    server_->Delete(path, guarded);
  }
}

int SimServer::bind(int port) {
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool SimServer::listen() { return server_->listen_after_bind(); }

void SimServer::stop() {
  // listen() returns only after the workers have finished, and one of them may be inside
  // faults_.delay(), so the injector is told before the server.
  faults_.shutdown();
  server_->stop();
}

bool SimServer::isRunning() const { return server_->is_running(); }

void SimServer::serve(const httplib::Request& request, httplib::Response& response, Signer signer,
                      const Endpoint& endpoint) {
  // Faults are looked up before any parsing or signature check, so one that is not `handled` also
  // strikes malformed and unsigned requests.
  std::optional<Fault> fault = faults_.take(request.path);
  if (fault && fault->mode == FaultMode::kDelay) {
    faults_.delay(fault->delayMs);
    fault.reset();
  }
  if (fault && !fault->handled) {
    spoil(*fault, request, response);
    return;
  }
  // With a `handled` fault the endpoint still runs and its effects stay; only the answer is
  // replaced. A client can thus meet a change that was made but never confirmed to it.
  const SimAnswer result = answer(request, signer, endpoint);
  if (fault) {
    spoil(*fault, request, response);
    return;
  }
  writeAnswer(result, response);
}

SimAnswer SimServer::answer(const httplib::Request& request, Signer signer,
                            const Endpoint& endpoint) {
  std::string_view raw;
  if (request.method == "POST") {
    if (!request.body.empty() && !isFormType(request.get_header_value("Content-Type"))) {
      return SimAnswer::failure(SimCode::kBadRequest, std::string("the body must be ") + kFormType);
    }
    raw = request.body;
  } else {
    raw = queryOf(request.target);
  }
  FormBody::Result parsed = FormBody::parse(raw);
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    return SimAnswer::failure(SimCode::kBadRequest, "malformed parameters: " + *reason);
  }
  SimRequest simRequest{request.path, std::move(std::get<platform::Dictionary>(parsed)),
                        request.remote_addr};
  const SigningCredentials& credentials = signer == Signer::kApp ? config_.app : config_.tools;
  // The signature comes before any look at single values, so a badly signed request with a bad
  // timestamp is answered with code 401, not 400.
  if (auto refusal = SignatureCheck::refusal(simRequest.params, credentials, config_.signPrefix)) {
    return SimAnswer::failure(SimCode::kBadSignature, *refusal);
  }
  if (simRequest.has("timestamp") && !parseWholeNumber(simRequest.text("timestamp"))) {
    return SimAnswer::failure(SimCode::kBadRequest, "\"timestamp\" must be a whole number");
  }
  try {
    return endpoint(simRequest);
  } catch (const std::exception& error) {
    // The cause goes to the log alone; the client sees code 500 with a general message.
    platform::systemLog("publisher-sim: " + request.path + " failed: " + error.what());
    return SimAnswer::failure(SimCode::kInternal, "internal error");
  }
}

void SimServer::spoil(const Fault& fault, const httplib::Request& request,
                      httplib::Response& response) {
  switch (fault.mode) {
    case FaultMode::kNoBody:
      // A status below 400 keeps the error handler from filling the empty body with an envelope.
      response.status = 200;
      response.set_content("", "application/json");
      return;
    case FaultMode::kCode:
      writeAnswer(SimAnswer::failure(static_cast<int>(fault.code), "injected fault"), response);
      return;
    case FaultMode::kHttp500: {
      SimAnswer answer = SimAnswer::failure(SimCode::kInternal, "injected fault");
      answer.httpStatus = 500;
      writeAnswer(answer, response);
      return;
    }
    case FaultMode::kDrop:
      ConnectionDropper::drop(request);
      response.status = 200;
      return;
    case FaultMode::kDelay:
      return;  // delays never spoil an answer
  }
}
