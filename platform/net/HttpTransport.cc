#include "platform/net/HttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Crypto.h"
#include "platform/base/NoDestructor.h"

namespace platform {
namespace {

struct Job {
  HttpTransfer transfer;
  HttpTransport::Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Data body;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Job() {
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
  }
};

size_t appendBody(char* data, size_t size, size_t count, void* userdata) {
  auto* job = static_cast<Job*>(userdata);
  job->body.insert(job->body.end(), data, data + size * count);
  return size * count;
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
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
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

HttpTransferOutcome outcomeOf(Job& job, CURLcode result) {
  HttpTransferOutcome outcome;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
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

}  // namespace

struct HttpTransport::Worker {
  std::mutex mutex;
  CURLM* multi = nullptr;  // written once by the worker under mutex; others read it under mutex
  std::vector<std::unique_ptr<Job>> pending;  // guarded by mutex
  std::vector<std::unique_ptr<Job>> running;  // worker thread only

  // OpenSSL's and libcurl's set-up take a millisecond or more: done here, they keep the first
  // caller (the launch's first request) from waiting for them.
  void run() {
    ensureCryptoLibraryInitialised();  // before libcurl initialises OpenSSL its own way
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* const created = curl_multi_init();
    {
      std::lock_guard lock(mutex);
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
      std::lock_guard lock(mutex);
      jobs.swap(pending);
    }
    for (auto& job : jobs) {
      job->easy = curl_easy_init();
      configure(*job);
      curl_multi_add_handle(multi, job->easy);
      running.push_back(std::move(job));
    }
  }

  void finish(CURL* easy, CURLcode result) {
    auto it = std::find_if(running.begin(), running.end(),
                           [easy](const auto& job) { return job->easy == easy; });
    if (it == running.end()) return;
    std::unique_ptr<Job> job = std::move(*it);
    running.erase(it);
    curl_multi_remove_handle(multi, easy);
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
  std::thread([worker = worker_] { worker->run(); }).detach();
}

void HttpTransport::start(HttpTransfer transfer, Done done) {
  auto job = std::make_unique<Job>();
  job->transfer = std::move(transfer);
  job->done = std::move(done);
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->pending.push_back(std::move(job));
    multi = worker_->multi;
  }
  // Before its set-up ends the worker has not polled yet: it takes the transfer when it does.
  if (multi != nullptr) curl_multi_wakeup(multi);
}

}  // namespace platform
