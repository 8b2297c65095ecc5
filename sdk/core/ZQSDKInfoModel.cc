/*
 * Keeps the SDK's shared state behind one mutex and a few atomics, and drives its clock.
 * Construction fills the state from the cache, the local time and the preferred language, then
 * hooks up a timer and an app-active observer that both call back into the object. Ticks and
 * activations end in the injected refresh callback, so the class never performs the address lookup
 * itself. A user id change is the one write that goes further, to the cache and the listeners.
 */
#include "sdk/core/ZQSDKInfoModel.h"

#include <algorithm>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"

namespace {

constexpr char kInfoUserIDKey[] = "kInfoUserIDKey";

}  // namespace

ZQSDKInfoModel& ZQSDKInfoModel::singleton() {
  // Never destroyed: its timer and observer run for the process.
  static platform::NoDestructor<ZQSDKInfoModel> instance(
      [] { return ZQSDKInfoModel([] { ZQDeviceBiz::getDeviceIP(true); }); });
  return *instance;
}

// The constructor is private, so std::make_unique could not reach it; the new expression here can.
std::unique_ptr<ZQSDKInfoModel> ZQSDKInfoModel::create(AddressRefresh refreshAddress) {
  return std::unique_ptr<ZQSDKInfoModel>(new ZQSDKInfoModel(std::move(refreshAddress)));
}

ZQSDKInfoModel::ZQSDKInfoModel(AddressRefresh refreshAddress)
    : refreshAddress_(std::move(refreshAddress)) {
  // Nothing here may log through the SDK logger: it reads this state, not made yet.
  const platform::Value cached = ZQCache::dataForKey(kInfoUserIDKey);
  // A cached value that is not text leaves the id "". No lock is taken, as no other thread can
  // hold the object yet.
  if (cached.isText()) userID_ = *cached.text();
  serverTime_.store(ZQHelper::getTimeStampLong());
  country_ = countryForLanguage(ZQDeviceBiz::getCurrentLanguage());
  // Timer and observer come last because their callbacks use this object: the clock must have its
  // start value before the first tick adds to it.
  timer_ = platform::MainLoop::main().addRepeatingTimer(1.0, [this] { autoPlusTime(); });
  becomeActiveObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::kApplicationDidBecomeActive,
      [this](const platform::Notification&) { listenAppBecomeActive(); });
}

// Both callbacks capture a bare this, so each must be unregistered before the members go.
ZQSDKInfoModel::~ZQSDKInfoModel() {
  platform::MainLoop::main().cancel(timer_);
  platform::NotificationCenter::defaultCenter().removeObserver(becomeActiveObserver_);
}

// In "zh-Hans-CN" the last dash is at index 7, so the text from index 8, "CN", is returned. A
// trailing dash, as in "en-", gives "" and not "US".
std::string ZQSDKInfoModel::countryForLanguage(const std::string& language) {
  const size_t dash = language.rfind('-');
  if (dash == std::string::npos) return "US";
  return language.substr(dash + 1);
}

// Returns a copy made under the lock, so a later set cannot change the text a caller holds. Each
// purchase field is locked by its own call; reading several in a row is not one atomic snapshot.
std::string ZQSDKInfoModel::pay_receipt() const {
  platform::MutexLock lock(mutex_);
  return payReceipt_;
}

void ZQSDKInfoModel::setPay_receipt(std::string receipt) {
  platform::MutexLock lock(mutex_);
  payReceipt_ = std::move(receipt);
}

platform::Value ZQSDKInfoModel::paymentCode() const {
  platform::MutexLock lock(mutex_);
  return paymentCode_;
}

void ZQSDKInfoModel::setPaymentCode(platform::Value code) {
  platform::MutexLock lock(mutex_);
  paymentCode_ = std::move(code);
}

platform::Value ZQSDKInfoModel::paymentPrice() const {
  platform::MutexLock lock(mutex_);
  return paymentPrice_;
}

void ZQSDKInfoModel::setPaymentPrice(platform::Value price) {
  platform::MutexLock lock(mutex_);
  paymentPrice_ = std::move(price);
}

std::string ZQSDKInfoModel::info_orderID() const {
  platform::MutexLock lock(mutex_);
  return infoOrderID_;
}

void ZQSDKInfoModel::setInfo_orderID(std::string orderID) {
  platform::MutexLock lock(mutex_);
  infoOrderID_ = std::move(orderID);
}

std::string ZQSDKInfoModel::app_order_id() const {
  platform::MutexLock lock(mutex_);
  return appOrderID_;
}

void ZQSDKInfoModel::setApp_order_id(std::string orderID) {
  platform::MutexLock lock(mutex_);
  appOrderID_ = std::move(orderID);
}

std::string ZQSDKInfoModel::tranction_id() const {
  platform::MutexLock lock(mutex_);
  return tranctionID_;
}

void ZQSDKInfoModel::setTranction_id(std::string transactionID) {
  platform::MutexLock lock(mutex_);
  tranctionID_ = std::move(transactionID);
}

std::string ZQSDKInfoModel::productIdentifier() const {
  platform::MutexLock lock(mutex_);
  return productIdentifier_;
}

void ZQSDKInfoModel::setProductIdentifier(std::string identifier) {
  platform::MutexLock lock(mutex_);
  productIdentifier_ = std::move(identifier);
}

platform::Value ZQSDKInfoModel::lastOrder() const {
  platform::MutexLock lock(mutex_);
  return lastOrder_;
}

void ZQSDKInfoModel::setLastOrder(platform::Value order) {
  platform::MutexLock lock(mutex_);
  lastOrder_ = std::move(order);
}

std::string ZQSDKInfoModel::userID() const {
  platform::MutexLock lock(mutex_);
  return userID_;
}

void ZQSDKInfoModel::setUserID(const std::string& userID) {
  std::vector<ZQInfoModelNotify*> listeners;
  {
    platform::MutexLock lock(mutex_);
    userID_ = userID;
    // Copied in the same locked block as the id, so the walk below uses a fixed list even if
    // listeners are added or removed meanwhile.
    listeners = listenerAry_userID_;
  }
  ZQCache::saveData(userID, kInfoUserIDKey);
  // Runs with mutex_ released, so a listener may call userID() or removeLintener() from its
  // callback without meeting a lock held by this walk.
  for (ZQInfoModelNotify* listener : listeners) listener->notifyUserIDChange(userID);
}

platform::Value ZQSDKInfoModel::netType() const {
  platform::MutexLock lock(mutex_);
  return netType_;
}

// Takes a text, so once a type has been set, this setter cannot make the value absent again.
void ZQSDKInfoModel::setNetType(std::string type) {
  platform::MutexLock lock(mutex_);
  netType_ = std::move(type);
}

std::string ZQSDKInfoModel::country() const {
  platform::MutexLock lock(mutex_);
  return country_;
}

void ZQSDKInfoModel::setCountry(std::string country) {
  platform::MutexLock lock(mutex_);
  country_ = std::move(country);
}

std::string ZQSDKInfoModel::localIP() const {
  platform::MutexLock lock(mutex_);
  return localIP_;
}

void ZQSDKInfoModel::setLocalIP(std::string ip) {
  platform::MutexLock lock(mutex_);
  localIP_ = std::move(ip);
}

// The pointer is stored unchecked and later dereferenced, so it must not be null.
void ZQSDKInfoModel::addListenerForUserID(ZQInfoModelNotify* listener) {
  platform::MutexLock lock(mutex_);
  listenerAry_userID_.push_back(listener);
}

void ZQSDKInfoModel::removeLintener(ZQInfoModelNotify* listener) {
  platform::MutexLock lock(mutex_);
  std::erase(listenerAry_userID_, listener);
}

void ZQSDKInfoModel::autoPlusTime() {
  // fetch_add returns the value before the addition, so the extra 1 gives this tick's own time
  // without a second load.
  const int64_t now = serverTime_.fetch_add(1) + 1;
  // From 1200 the tick gives 1201, and 1201 % 600 is 1, so a refresh starts; the next is due at
  // 1801. If the clock is set from 1700 to 1900, the tick at 1801 never comes and the next refresh
  // is at 2401. Calling an empty std::function would throw, hence the second test.
  if (now % 600 == 1 && refreshAddress_) refreshAddress_();
}

void ZQSDKInfoModel::listenAppBecomeActive() {
  if (refreshAddress_) refreshAddress_();
}
