#pragma once
// A device and a main loop bound to the test thread, for tests of the HTTP client against a
// real local server; send() waits for one request's completion.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/task/MainLoop.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace platform {

class HttpClientTestFixture : public TestDeviceFixture {
 protected:
  HttpClientTestFixture() { MainLoop::main().bindToCurrentThread(); }
  ~HttpClientTestFixture() override { MainLoop::main().discardPendingForTesting(); }

  // Sends one request and pumps the main loop until its completion has run.
  HttpResult send(const HttpClient& client, bool isPost, const std::string& url,
                  const Dictionary& parameters = {}) {
    std::optional<HttpResult> result;
    auto completion = [&](const HttpResult& r) { result = r; };
    if (isPost) {
      client.post(url, parameters, completion);
    } else {
      client.get(url, parameters, completion);
    }
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResult{});
  }
};

}  // namespace platform
