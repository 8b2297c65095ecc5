#pragma once
// The SDK's shared state: the values many components read (user id, SDK clock, public address,
// country, network type, permission flags, log switches) and the fields of the one purchase in
// progress; and the SDK clock that moves it.
//
// Contract:
// - The user id starts as the cached "kInfoUserIDKey" (a non-empty text, else ""). Every
//   setUserID() stores the id in the cache and then tells every listener, in the order they
//   were added, also when the id did not change; a listener added twice is told twice.
//   Listeners are not owned: a listener removes itself before it goes.
// - The SDK clock (serverTime, whole Unix seconds) starts at the local time and gains one second
//   per tick of a one-second main-loop timer; the tick that makes it 600 × k + 1 asks for a
//   public-address refresh. Each did-become-active asks for one too. The address lookup may set
//   the clock to the server's time, which moves the next refresh with it.
// - The country starts as the region of the first preferred language (countryForLanguage()).
// - localIP starts as "0.0.0.0"; netType, paymentCode, paymentPrice and lastOrder start absent;
//   the flags start off; the other texts start "".
// - singleton() is the process's state and lives for the process, its timer and observer with
//   it. create() makes a state of its own (tests): its timer and observer go with it.
// Thread-safety: every getter and setter may be called from any thread (request signing reads
// the clock and the address from a global queue); texts and values are guarded by one mutex,
// flags and the clock are atomic. The listener walk runs outside the lock on a copy of the
// list. The timer and the did-become-active observer run on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

struct ZQInfoModelNotify {
  virtual ~ZQInfoModelNotify() = default;
  virtual void notifyUserIDChange(const std::string& userID) = 0;
};

class ZQSDKInfoModel {
 public:
  // Starts a public-address lookup (or does nothing while one is in flight).
  using AddressRefresh = std::function<void()>;

  static ZQSDKInfoModel& singleton();
  // A state whose refreshes go to `refreshAddress` instead of the device facts' lookup.
  static std::unique_ptr<ZQSDKInfoModel> create(AddressRefresh refreshAddress);
  ~ZQSDKInfoModel();
  ZQSDKInfoModel(const ZQSDKInfoModel&) = delete;
  ZQSDKInfoModel& operator=(const ZQSDKInfoModel&) = delete;

  // The last "-"-separated part of `language` when it has two or more parts, else "US":
  // "zh-Hans-CN" gives "CN", "zh-Hans" gives "Hans", "en" gives "US".
  static std::string countryForLanguage(const std::string& language);

  bool canlog() const { return canlog_.load(); }
  void setCanlog(bool on) { canlog_.store(on); }
  bool canTrace_log() const { return canTraceLog_.load(); }
  void setCanTrace_log(bool on) { canTraceLog_.store(on); }
  bool hasNetworkAuthority() const { return hasNetworkAuthority_.load(); }
  void setHasNetworkAuthority(bool on) { hasNetworkAuthority_.store(on); }
  bool hasPushAuthority() const { return hasPushAuthority_.load(); }
  void setHasPushAuthority(bool on) { hasPushAuthority_.store(on); }

  // The purchase in progress; "" in info_orderID means none is running.
  std::string pay_receipt() const;
  void setPay_receipt(std::string receipt);
  platform::Value paymentCode() const;  // text or absent
  void setPaymentCode(platform::Value code);
  platform::Value paymentPrice() const;  // decimal or absent
  void setPaymentPrice(platform::Value price);
  std::string info_orderID() const;
  void setInfo_orderID(std::string orderID);
  std::string app_order_id() const;
  void setApp_order_id(std::string orderID);
  std::string tranction_id() const;
  void setTranction_id(std::string transactionID);
  std::string productIdentifier() const;
  void setProductIdentifier(std::string identifier);
  platform::Value lastOrder() const;  // record or absent
  void setLastOrder(platform::Value order);

  std::string userID() const;
  void setUserID(const std::string& userID);

  platform::Value netType() const;  // text or absent
  void setNetType(std::string type);
  std::string country() const;
  void setCountry(std::string country);
  int64_t serverTime() const { return serverTime_.load(); }
  void setServerTime(int64_t seconds) { serverTime_.store(seconds); }
  std::string localIP() const;
  void setLocalIP(std::string ip);

  void addListenerForUserID(ZQInfoModelNotify* listener);
  // Removes every entry of `listener`.
  void removeLintener(ZQInfoModelNotify* listener);

  // The clock tick.
  void autoPlusTime();
  void listenAppBecomeActive();

 private:
  explicit ZQSDKInfoModel(AddressRefresh refreshAddress);

  const AddressRefresh refreshAddress_;

  std::atomic<bool> canlog_{false};
  std::atomic<bool> canTraceLog_{false};
  std::atomic<bool> hasNetworkAuthority_{false};
  std::atomic<bool> hasPushAuthority_{false};
  std::atomic<int64_t> serverTime_{0};

  mutable platform::Mutex mutex_;
  std::string payReceipt_ GUARDED_BY(mutex_);  // like all below
  platform::Value paymentCode_;
  platform::Value paymentPrice_;
  std::string infoOrderID_;
  std::string appOrderID_;
  std::string tranctionID_;
  std::string productIdentifier_;
  platform::Value lastOrder_;
  std::string userID_;
  platform::Value netType_;
  std::string country_;
  std::string localIP_ = "0.0.0.0";
  std::vector<ZQInfoModelNotify*> listenerAry_userID_;

  uint64_t timer_ = 0;
  uint64_t becomeActiveObserver_ = 0;
};
