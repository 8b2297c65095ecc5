// The app against a publisher simulator that speaks only TLS, as the servers of a real
// integrator do: trusted through the device's test CA setting its requests go through; a
// certificate for another host or from an unknown CA fails as a transport failure, and nothing
// of the request reaches the server.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Value.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Value;

constexpr char kGuestLogin[] =
    "{\"call\": \"f_login\", \"params\": {\"type\": \"1\"}}\n"
    "{\"waitFor\": 1000, \"timeout\": 15}\n";

// The first message of `type` the game received; absent when none.
Value messageOf(const std::vector<Value>& messages, int64_t type) {
  const auto found = std::find_if(messages.begin(), messages.end(),
                                  [type](const Value& message) { return message["type"].integerValue() == type; });
  return found != messages.end() ? *found : Value();
}

struct Case {
  const char* name;
  const char* certificateHost;  // the host the simulator's certificate names
  bool trustIt;                 // the device's CA setting names that certificate
  bool succeeds;
};

TEST(SarvendelHttpsTest, RequestsGoOverTlsOnlyToACertifiedTrustedServer) {
  const Case cases[] = {
      {"trusted certificate for 127.0.0.1", "127.0.0.1", true, true},
      {"certificate for another host", "other.example", true, false},
      {"certificate from an unknown CA", "127.0.0.1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = TestDevice::makeTemporaryFolder();
    const TestCertificate certificate(folder, c.certificateHost);
    PublisherSimOptions options = SarvendelAppRun::simOptions();
    options.tlsCertificatePath = certificate.certificatePath;
    options.tlsKeyPath = certificate.keyPath;
    PublisherSim sim(options);
    ASSERT_TRUE(sim.baseUrl().starts_with("https://")) << sim.baseUrl();
    SarvendelAppRun app(&sim);
    if (c.trustIt) app.setDeviceSetting("httpsCAFile", certificate.certificatePath);

    const AppRunResult result = app.play(app.writeScript("login.jsonl", kGuestLogin), 60);
    EXPECT_EQ(result.status, 0) << result.err << app.sdkLog();
    const Value login = messageOf(app.messages(), 1000);
    ASSERT_FALSE(login.isAbsent()) << app.sdkLog();
    EXPECT_EQ(login["success"].boolValue(), c.succeeds) << login.describe();
    if (!c.succeeds) {
      // A transport failure, not a refusal the server answered.
      EXPECT_EQ(login["service_code"].integerValue(), -1) << login.describe();
    }

    // What reached the simulator: a request it served is logged with its path.
    const std::string served = fileContents(sim.logPath());
    EXPECT_EQ(served.find("/api/user/account/guestLogin") != std::string::npos, c.succeeds) << served;
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
