#include "platform/appstore/AppStoreProductsRequest.h"

#include <deque>
#include <optional>

#include "platform/appstore/AppStoreCatalogue.h"
#include "platform/appstore/AppStoreDelivery.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

struct ScriptedFailures {
  Mutex mutex;
  std::deque<AppStoreError> errors GUARDED_BY(mutex);
};

ScriptedFailures& scriptedFailures() {
  static NoDestructor<ScriptedFailures> instance;
  return *instance;
}

// A scripted failure first, then the device's standing one.
std::optional<AppStoreError> failureForNextAnswer() {
  ScriptedFailures& scripted = scriptedFailures();
  {
    MutexLock lock(scripted.mutex);
    if (!scripted.errors.empty()) {
      AppStoreError error = scripted.errors.front();
      scripted.errors.pop_front();
      return error;
    }
  }
  const Value setting = Device::current().setting("appStoreProductsError");
  if (setting.isAbsent()) return std::nullopt;
  return AppStoreError::withCode(setting.integerValue());
}

}  // namespace

std::shared_ptr<AppStoreProductsRequest> AppStoreProductsRequest::create(
    std::set<std::string> productIdentifiers) {
  return std::shared_ptr<AppStoreProductsRequest>(
      new AppStoreProductsRequest(std::move(productIdentifiers)));
}

AppStoreProductsRequest::AppStoreProductsRequest(std::set<std::string> productIdentifiers)
    : productIdentifiers_(std::move(productIdentifiers)) {}

void AppStoreProductsRequest::setDelegate(AppStoreProductsRequestDelegate* delegate) {
  RecursiveMutexLock lock(mutex_);
  delegate_ = delegate;
}

void AppStoreProductsRequest::start() {
  {
    RecursiveMutexLock lock(mutex_);
    if (started_ || cancelled_) return;
    started_ = true;
  }
  AppStoreDelivery::shared().storeQueue().async(
      [self = shared_from_this()] { self->answer(); });
}

void AppStoreProductsRequest::cancel() {
  RecursiveMutexLock lock(mutex_);
  cancelled_ = true;
  delegate_ = nullptr;
}

void AppStoreProductsRequest::answer() {
  std::optional<AppStoreError> error = failureForNextAnswer();
  AppStoreProductsResponse response;
  if (!error) {
    const AppStoreCatalogue catalogue = AppStoreCatalogue::fromDevice();
    for (const AppStoreProduct& product : catalogue.products()) {
      if (productIdentifiers_.count(product.productIdentifier) != 0) {
        response.products.push_back(product);
      }
    }
    for (const std::string& identifier : productIdentifiers_) {
      if (catalogue.find(identifier) == nullptr) {
        response.invalidProductIdentifiers.push_back(identifier);
      }
    }
  }
  AppStoreDelivery& delivery = AppStoreDelivery::shared();
  delivery.deliver(delivery.storeQueue(), [self = shared_from_this(), error = std::move(error),
                                           response = std::move(response)] {
    RecursiveMutexLock lock(self->mutex_);
    if (self->cancelled_ || self->delegate_ == nullptr) return;
    if (error) {
      self->delegate_->request(*self, *error);
    } else {
      self->delegate_->productsRequest(*self, response);
    }
  });
}

void AppStoreProductsRequest::failNextForTesting(AppStoreError error) {
  ScriptedFailures& scripted = scriptedFailures();
  MutexLock lock(scripted.mutex);
  scripted.errors.push_back(std::move(error));
}

void AppStoreProductsRequest::resetForTesting() {
  ScriptedFailures& scripted = scriptedFailures();
  MutexLock lock(scripted.mutex);
  scripted.errors.clear();
}

}  // namespace platform
