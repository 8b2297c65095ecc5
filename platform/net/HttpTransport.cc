#include "platform/net/HttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Crypto.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/net/UrlOrigin.h"
#include "platform/task/LaunchPhase.h"

namespace platform {
namespace {

struct Job {
  HttpTransfer transfer;
  HttpTransport::Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Data body;
  bool bodyTooLarge = false;
  int redirects = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Job() { release(); }

  // Frees the handle of the previous hop, so that the job can be configured again.
  void release() {
    curl_slist_free_all(headers);
    headers = nullptr;
    curl_easy_cleanup(easy);
    easy = nullptr;
    body.clear();
    errorBuffer[0] = '\0';
  }
};

size_t appendBody(char* data, size_t size, size_t count, void* userdata) {
  auto* job = static_cast<Job*>(userdata);
  const size_t bytes = size * count;
  if (job->body.size() + bytes > job->transfer.maxBodyBytes) {
    job->bodyTooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  job->body.insert(job->body.end(), data, data + bytes);
  return bytes;
}

// Adds the transfer's extra trust anchors to the store that libcurl filled from the system's.
CURLcode addExtraCaFile(CURL*, void* sslContext, void* userdata) {
  const auto* job = static_cast<const Job*>(userdata);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (X509_STORE_load_locations(store, job->transfer.extraCaFile.c_str(), nullptr) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

void configure(Job& job) {
  const HttpTransfer& transfer = job.transfer;
  CURL* easy = job.easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed by the worker, which checks each hop (followRedirect()).
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  // A stated length over the cap fails before any byte is read.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(transfer.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  // No "Expect: 100-continue" round trip for larger bodies.
  job.headers = curl_slist_append(job.headers, "Expect:");
  for (const std::string& header : transfer.headers) {
    job.headers = curl_slist_append(job.headers, header.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headers);
  if (transfer.isPost) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
  }
  if (!transfer.extraCaFile.empty()) {
    // The extra anchors must not reach the shared certificate cache nor pooled connections
    // that other transfers would reuse.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, addExtraCaFile);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &job);
  }
}

HttpTransferOutcome transferFailure(CURLcode code, std::string text) {
  HttpTransferOutcome outcome;
  outcome.transferError = code;
  outcome.errorText = std::move(text);
  return outcome;
}

// The next hop of a redirect answer; nullopt when the answer is no redirect to follow, else
// either the job's next transfer or the failure that ends it.
std::optional<std::variant<HttpTransfer, HttpTransferOutcome>> redirectOf(const Job& job,
                                                                           long status) {
  char* location = nullptr;
  if (status < 300 || status > 399 ||
      curl_easy_getinfo(job.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
      location == nullptr) {
    return std::nullopt;
  }
  if (job.redirects >= kMaxRedirects) {
    return transferFailure(CURLE_TOO_MANY_REDIRECTS,
                           "more than " + std::to_string(kMaxRedirects) + " redirects");
  }
  const std::optional<UrlOrigin> from = UrlOrigin::of(Url{job.transfer.url});
  const std::optional<UrlOrigin> to = UrlOrigin::of(Url{location});
  if (!from || !to || (to->scheme != "http" && to->scheme != "https")) {
    return transferFailure(CURLE_UNSUPPORTED_PROTOCOL,
                           std::string("redirect to an unsupported address: ") + location);
  }
  if (from->scheme == "https" && to->scheme != "https") {
    return transferFailure(CURLE_UNSUPPORTED_PROTOCOL,
                           std::string("redirect from https to http refused: ") + location);
  }
  HttpTransfer next = job.transfer;
  next.url = location;
  const bool keepsMethod = status == 307 || status == 308;
  if (next.isPost && keepsMethod && !(*from == *to)) {
    return transferFailure(CURLE_UNSUPPORTED_PROTOCOL,
                           std::string("redirect would send the request body to another host: ") +
                               location);
  }
  if (next.isPost && !keepsMethod) {
    next.isPost = false;
    next.body.clear();
  }
  return next;
}

bool isHttpAddress(const std::string& url) {
  CURLU* handle = curl_url();
  const bool parsed = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  bool http = false;
  if (parsed && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
    const std::string_view text(scheme);
    http = text == "http" || text == "https";
    curl_free(scheme);
  }
  curl_url_cleanup(handle);
  return http;
}

HttpTransferOutcome outcomeOf(Job& job, CURLcode result) {
  HttpTransferOutcome outcome;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  if (job.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    return transferFailure(CURLE_FILESIZE_EXCEEDED,
                           "the answer is larger than " +
                               std::to_string(job.transfer.maxBodyBytes) + " bytes");
  }
  if (result != CURLE_OK || status == 0) {
    outcome.transferError = result;
    outcome.errorText = job.errorBuffer[0] != '\0' ? job.errorBuffer : curl_easy_strerror(result);
    return outcome;
  }
  outcome.answered = true;
  outcome.statusCode = status;
  char* contentType = nullptr;
  curl_easy_getinfo(job.easy, CURLINFO_CONTENT_TYPE, &contentType);
  if (contentType != nullptr) outcome.contentType = contentType;
  char* url = nullptr;
  curl_easy_getinfo(job.easy, CURLINFO_EFFECTIVE_URL, &url);
  outcome.url = url != nullptr ? url : job.transfer.url;
  outcome.body = std::move(job.body);
  return outcome;
}

// The worker's set-up opens libcurl, which runs the constructors of its libraries, and sets up
// OpenSSL: an exit meanwhile would tear those down under it. An exit waits for a set-up under
// way and keeps a later one from starting.
struct SetUp {
  Mutex mutex;
  bool exiting GUARDED_BY(mutex) = false;
};

SetUp& theSetUp() {
  static auto* const setUp = new SetUp();
  return *setUp;
}

void endSetUpsAtExit() {
  SetUp& setUp = theSetUp();
  MutexLock lock(setUp.mutex);
  setUp.exiting = true;
}

}  // namespace

struct HttpTransport::Worker {
  Mutex mutex;
  CURLM* multi = nullptr;  // written once by the worker under mutex; others read it under mutex
  std::vector<std::unique_ptr<Job>> pending GUARDED_BY(mutex);
  std::vector<std::unique_ptr<Job>> running;  // worker thread only

  // OpenSSL's and libcurl's set-up take a millisecond or more: done here, they keep the first
  // caller (the launch's first request) from waiting for them.
  void run() {
    LaunchPhase::waitUntilEnded();
    CURLM* created = nullptr;
    {
      SetUp& setUp = theSetUp();
      MutexLock lock(setUp.mutex);
      if (setUp.exiting) return;
      ensureCryptoLibraryInitialised();  // before libcurl initialises OpenSSL its own way
      curl_global_init(CURL_GLOBAL_DEFAULT);
      created = curl_multi_init();
    }
    {
      MutexLock lock(mutex);
      multi = created;
    }
    for (;;) {
      addPending();
      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void addPending() {
    std::vector<std::unique_ptr<Job>> jobs;
    {
      MutexLock lock(mutex);
      jobs.swap(pending);
    }
    for (auto& job : jobs) {
      // Checked here, not by the caller: libcurl opens on the worker (CurlLibrary.cc).
      if (!isHttpAddress(job->transfer.url)) {
        HttpTransferOutcome refused;
        refused.transferError = CURLE_URL_MALFORMAT;
        refused.errorText = "not an http or https address";
        job->done(std::move(refused));
        continue;
      }
      job->easy = curl_easy_init();
      configure(*job);
      curl_multi_add_handle(multi, job->easy);
      running.push_back(std::move(job));
    }
  }

  // Starts the next hop when the job's answer is a redirect to follow; otherwise false, and a
  // refused redirect has become the job's outcome.
  bool followRedirect(std::unique_ptr<Job>& job, CURLcode result) {
    long status = 0;
    if (result != CURLE_OK) return false;
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    auto hop = redirectOf(*job, status);
    if (!hop) return false;
    if (auto* failure = std::get_if<HttpTransferOutcome>(&*hop)) {
      HttpTransport::Done done = std::move(job->done);
      HttpTransferOutcome outcome = std::move(*failure);
      job.reset();
      done(std::move(outcome));
      return true;
    }
    job->release();
    job->transfer = std::move(std::get<HttpTransfer>(*hop));
    ++job->redirects;
    job->easy = curl_easy_init();
    configure(*job);
    curl_multi_add_handle(multi, job->easy);
    running.push_back(std::move(job));
    return true;
  }

  void finish(CURL* easy, CURLcode result) {
    auto it = std::find_if(running.begin(), running.end(),
                           [easy](const auto& job) { return job->easy == easy; });
    if (it == running.end()) return;
    std::unique_ptr<Job> job = std::move(*it);
    running.erase(it);
    curl_multi_remove_handle(multi, easy);
    if (followRedirect(job, result)) return;
    HttpTransferOutcome outcome = outcomeOf(*job, result);
    HttpTransport::Done done = std::move(job->done);
    job.reset();
    done(std::move(outcome));
  }
};

HttpTransport& HttpTransport::shared() {
  // Lives for the process.
  static NoDestructor<HttpTransport> transport([] { return HttpTransport(); });
  return *transport;
}

HttpTransport::HttpTransport() : worker_(new Worker) {
  std::atexit(endSetUpsAtExit);
  std::thread([worker = worker_] { worker->run(); }).detach();
}

void HttpTransport::start(HttpTransfer transfer, Done done) {
  auto job = std::make_unique<Job>();
  job->transfer = std::move(transfer);
  job->done = std::move(done);
  CURLM* multi = nullptr;
  {
    MutexLock lock(worker_->mutex);
    worker_->pending.push_back(std::move(job));
    multi = worker_->multi;
  }
  // Before its set-up ends the worker has not polled yet: it takes the transfer when it does.
  if (multi != nullptr) curl_multi_wakeup(multi);
}

}  // namespace platform
