#pragma once
// A request for App Store products by identifier, answered from the device's catalogue.
//
// Contract:
// - start() answers once, later and on the store's own serial queue (never inside start()):
//   productsRequest() with the catalogue's products among the identifiers, in catalogue order,
//   and the identifiers the store does not know; or request() with an error when the device's
//   "appStoreProductsError" setting holds an error code, or a test scripted a failure.
// - The request keeps itself alive until it has answered or was cancelled; the caller need not
//   hold it. The delegate is not owned: after cancel() (or setDelegate(nullptr)) returns, it is
//   not called any more, so an owner that goes away first cancels.
// - A second start() does nothing.
// Thread-safety: every member is safe to call from any thread, also from inside the callbacks.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreError.h"
#include "platform/appstore/AppStoreProduct.h"
#include "platform/base/Mutex.h"

namespace platform {

class AppStoreProductsRequest;

struct AppStoreProductsResponse {
  std::vector<AppStoreProduct> products;
  std::vector<std::string> invalidProductIdentifiers;
};

class AppStoreProductsRequestDelegate {
 public:
  virtual void productsRequest(AppStoreProductsRequest& request,
                               const AppStoreProductsResponse& response) = 0;
  virtual void request(AppStoreProductsRequest& request, const AppStoreError& error) = 0;

 protected:
  ~AppStoreProductsRequestDelegate() = default;
};

class AppStoreProductsRequest : public std::enable_shared_from_this<AppStoreProductsRequest> {
 public:
  static std::shared_ptr<AppStoreProductsRequest> create(std::set<std::string> productIdentifiers);

  const std::set<std::string>& productIdentifiers() const { return productIdentifiers_; }
  void setDelegate(AppStoreProductsRequestDelegate* delegate);
  void start();
  void cancel();

  // Scripting surface: the next request that answers fails with `error` instead.
  static void failNextForTesting(AppStoreError error);
  // Drops scripted failures not used yet.
  static void resetForTesting();

 private:
  explicit AppStoreProductsRequest(std::set<std::string> productIdentifiers);
  // On the store's queue: works out the answer and hands it to delivery.
  void answer();

  const std::set<std::string> productIdentifiers_;
  // Held while the delegate is called, so that cancel() waits for a call under way; recursive
  // because the delegate may cancel from inside its callback.
  RecursiveMutex mutex_;
  AppStoreProductsRequestDelegate* delegate_ GUARDED_BY(mutex_) = nullptr;
  bool started_ GUARDED_BY(mutex_) = false;
  bool cancelled_ GUARDED_BY(mutex_) = false;
};

}  // namespace platform
