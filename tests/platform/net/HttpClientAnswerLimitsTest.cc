// What the HTTP client takes from a server it cannot trust to behave: compressed answers that
// expand beyond reason, answers beyond the size cap, and redirects that loop, leave https or
// would carry the request's body to another host. Each fails as a transfer, with no answer.

#include <zlib.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/task/MainLoop.h"
#include "tests/platform/net/HttpClientTestFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Pump.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

// `text` compressed with zlib: gzip framing when `gzip`, else zlib's (HTTP "deflate").
std::string compressed(const std::string& text, bool gzip) {
  // Zero-initialising leaves the allocator fields null, which makes zlib use its own default
  // allocator.
  z_stream stream{};
  // 15 is the window size as a power of two (32 KiB); adding 16 asks zlib for a gzip header and
  // trailer instead of its own framing.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 9,
                         Z_DEFAULT_STRATEGY),
            Z_OK);
  // deflateBound gives the largest size the result can have, so a single deflate call with
  // Z_FINISH is enough and must report the end of the stream. It has to follow the initialisation,
  // since the bound depends on the chosen parameters.
  std::string out(deflateBound(&stream, text.size()), '\0');
  // zlib declares its input pointer as non-const but does not write through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer from the upper bound down to the bytes actually produced.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

constexpr size_t kCap = 64 * 1024;

// A JSON answer of about `bytes` bytes.
std::string jsonOf(size_t bytes) { return R"({"code":200,"pad":")" + std::string(bytes, 'x') + "\"}"; }

// `body` must already be in the coding that `encoding` names; nothing is compressed here.
void answerEncoded(httplib::Response& res, const std::string& body, const char* encoding) {
  res.set_header("Content-Encoding", encoding);
  res.set_content(body, "application/json");
}

using HttpClientAnswerLimitsTest = HttpClientTestFixture;

// A failure without any HTTP answer, caused by the transfer failure `code`.
void expectTransferFailure(const HttpResult& result, int code) {
  // A fatal check leaves just this helper, not the calling test, but it does protect the
  // dereferences of `failure` further down.
  ASSERT_FALSE(result.succeeded());
  EXPECT_FALSE(result.response.has_value());
  EXPECT_TRUE(result.answer.isAbsent());
  ASSERT_NE(result.failure->underlying, nullptr);
  EXPECT_EQ(result.failure->underlying->domain, kTransferErrorDomain);
  EXPECT_EQ(result.failure->underlying->code, code) << result.failure->underlying->localizedDescription();
}

TEST_F(HttpClientAnswerLimitsTest, GzipAndDeflateOnlyAndNoAnswerBeyondTheCapOnceExpanded) {
  std::string acceptEncoding;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/gzip", [&](const httplib::Request& req, httplib::Response& res) {
      acceptEncoding = req.get_header_value("Accept-Encoding");
      answerEncoded(res, compressed(jsonOf(kCap / 2), true), "gzip");
    });
    s.Get("/deflate", [](const httplib::Request&, httplib::Response& res) {
      answerEncoded(res, compressed(jsonOf(kCap / 2), false), "deflate");
    });
    // A few KiB on the wire, 256 times the cap once expanded.
    s.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      // Expands to 16 MiB. A limit applied to the received bytes alone would let it through, so
      // the cap has to count the expanded ones.
      answerEncoded(res, compressed(jsonOf(256 * kCap), true), "gzip");
    });
    s.Get("/plain-large", [](const httplib::Request&, httplib::Response& res) {
      // Twice the cap without any compression, so the limit has to hold for plain answers too.
      res.set_content(jsonOf(2 * kCap), "application/json");
    });
  });
  HttpClientConfiguration configuration;
  // A small cap keeps the test quick; the last check of this test looks at the default one.
  configuration.maxAnswerBytes = kCap;
  const HttpClient client(configuration);

  for (const char* path : {"/gzip", "/deflate"}) {
    SCOPED_TRACE(path);
    const HttpResult result = send(client, false, server.url(path));
    // The streamed message is evaluated only if the assertion fails, so `failure` is not
    // dereferenced on success.
    ASSERT_TRUE(result.succeeded()) << result.failure->localizedDescription();
    // The padding length shows that the answer was expanded completely and not cut short.
    EXPECT_EQ(result.answer["pad"].textOr().size(), kCap / 2);
  }
  EXPECT_EQ(acceptEncoding, "gzip, deflate");
  for (const char* path : {"/bomb", "/plain-large"}) {
    SCOPED_TRACE(path);
    expectTransferFailure(send(client, false, server.url(path)), CURLE_FILESIZE_EXCEEDED);
  }
  // The default must itself be a real limit, below 100 MiB.
  EXPECT_LT(HttpClientConfiguration().maxAnswerBytes, size_t{100} * 1024 * 1024);
}

TEST_F(HttpClientAnswerLimitsTest, RedirectsAreFollowedAFewTimesAndNeverCarryTheBodyToAnotherHost) {
  // Listens as a server of its own, so it counts as another origin. It is created first because
  // the other server's redirects need its address.
  LocalHttpServer other([](httplib::Server& s) {
    auto answer = [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":200,"at":"other"})", "application/json");
    };
    s.Get("/landing", answer);
    s.Post("/landing", answer);
  });
  const std::string otherLanding = other.url("/landing");
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    s.Get("/hops/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      // Counts down through the path: /hops/2 leads to /hops/1, then /hops/0, which answers.
      // Starting at N therefore takes exactly N redirects.
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content(R"({"code":200,"at":"end"})", "application/json");
      } else {
        res.set_redirect("/hops/" + std::to_string(left - 1), 301);
      }
    });
    // 307 and 308 demand that method and body be repeated at the new place, whereas clients
    // customarily turn a POST into a GET on 302.
    s.Post("/keep", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/same", 307); });
    s.Post("/same", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(R"({"code":200,"body":")" + req.body + "\"}", "application/json");
    });
    s.Post("/away-307", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherLanding, 307); });
    s.Post("/away-308", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherLanding, 308); });
    s.Post("/away-302", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherLanding, 302); });
  });
  const HttpClient client;
  const Dictionary form{{"sign", "secret-signed-value"}};

  // A few hops are followed; a loop ends after kMaxRedirects of them.
  const HttpResult hops = send(client, false, server.url("/hops/" + std::to_string(kMaxRedirects)));
  // Starting at kMaxRedirects tests the limit from inside: that many hops must still succeed.
  ASSERT_TRUE(hops.succeeded()) << hops.failure->localizedDescription();
  EXPECT_EQ(hops.answer["at"], Value("end"));
  expectTransferFailure(send(client, false, server.url("/loop")), CURLE_TOO_MANY_REDIRECTS);
  size_t loops = 0;
  for (const ReceivedRequest& request : server.requests()) loops += request.path == "/loop";
  // The first request plus one for each redirect followed; the redirect after that is refused
  // without another request.
  EXPECT_EQ(loops, static_cast<size_t>(kMaxRedirects) + 1);

  // The body goes again to the same origin only; 302 turns the POST into a bodiless GET.
  const HttpResult kept = send(client, true, server.url("/keep"), form);
  ASSERT_TRUE(kept.succeeded()) << kept.failure->localizedDescription();
  // The server echoes what it received, so this proves that the form arrived again after the
  // redirect and not just that the request was repeated.
  EXPECT_EQ(kept.answer["body"], Value("sign=secret-signed-value"));
  for (const char* path : {"/away-307", "/away-308"}) {
    SCOPED_TRACE(path);
    expectTransferFailure(send(client, true, server.url(path), form), CURLE_UNSUPPORTED_PROTOCOL);
  }
  // Has to come before the 302 case, which does reach this server. It shows that the refusal
  // happens before anything is sent there.
  EXPECT_TRUE(other.requests().empty());
  const HttpResult moved = send(client, true, server.url("/away-302"), form);
  ASSERT_TRUE(moved.succeeded()) << moved.failure->localizedDescription();
  EXPECT_EQ(moved.answer["at"], Value("other"));
  // Fatal, since the checks below index the first request.
  ASSERT_EQ(other.requests().size(), 1u);
  EXPECT_EQ(other.requests()[0].method, "GET");
  EXPECT_EQ(other.requests()[0].body, "");
}

TEST_F(HttpClientAnswerLimitsTest, ARedirectFromHttpsToHttpIsRefused) {
  LocalHttpServer plain([](httplib::Server& s) {
    s.Get("/landing", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":200})", "application/json");
    });
  });
  const std::string folder = TestDevice::makeTemporaryFolder();
  // The certificate and key are files in this folder, so it is removed at the very end.
  const TestCertificate certificate(folder);
  const std::string plainLanding = plain.url("/landing");
  LocalHttpServer secure(
      [&](httplib::Server& s) {
        s.Get("/down", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plainLanding, 302); });
      },
      certificate.certificatePath, certificate.keyPath);
  // Makes the client accept the test server's certificate. Otherwise the transfer would already
  // fail in the TLS handshake, with a different code, and the redirect would not be reached.
  testDevice.device().setSettingForTesting("httpsCAFile", certificate.certificatePath);
  const HttpClient client;
  expectTransferFailure(send(client, false, secure.url("/down")), CURLE_UNSUPPORTED_PROTOCOL);
  // The error code alone does not show when the client stopped; this proves that no plain-text
  // request went out.
  EXPECT_TRUE(plain.requests().empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
