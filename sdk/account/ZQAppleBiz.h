#pragma once
// The purchase component, which also carries the Game Center sign-in. The purchase flow lives in
// sdk/pay/ZQAppleBiz*.cc, the Game Center path in ZQAppleBiz_GameCenter.cc.
//
// Contract (purchase flow):
// - One purchase at a time for the process: it is in progress while ZQSDKInfoModel's
//   info_orderID is a non-empty text. createOrderWithDic() refuses an order with "3" while one
//   is, with "1" for a missing required key and "2" without a callback key; otherwise it creates
//   the order on the pay server and, once that succeeds, buys the product it names. Outcomes and
//   progress go to the facade's sendMsg() as messages 3101-3107; every message but 3105 ends the
//   purchase.
// - Before a payment is added its order is committed to the payment ledger (ZQOrderModel), and
//   the new transaction's id noted there. A purchased transaction is verified with the order it
//   was paid for, whatever purchase is under way: the ledger's record, else its stored record
//   (a transaction delivered again), else the order snapshot when no noted payment claims it
//   (paid before the ledger existed), else a record of its receipt and transaction id alone.
// - A purchased transaction is finished only once its record is committed among the unverified
//   orders; when that write fails it stays unfinished (logged) and the next launch delivers it
//   again. Payment start finishes the other ended transactions, not the purchased ones.
// - Only a pay-server verdict (a dictionary answer whose "code" is not 200) counts as a failed
//   verification; a transport failure, an answer without body or one that is no dictionary
//   keeps the record and its count. The sixth verdict drops a record that has an order id.
// - One verification per stored order at a time: a request for an order whose answer is
//   awaited sends nothing and that answer stands for it.
// - An answer, and a failed transaction of another order's payment, end the purchase in
//   progress only when they are its own (same SDK order id); an answer replaces the order
//   snapshot with an empty record only when the snapshot is the answered order's.
// - The instance observes the default payment queue from construction to destruction (transactions
//   left unfinished by earlier launches are delivered to it) and cancels its products requests
//   when it goes; answers of requests that arrive later do nothing.
// Thread-safety: make, use and destroy it on the main thread, where the payment queue, the HTTP
// completions and the re-verification call it; products answers arrive on the App Store's own
// queue and touch only the shared state, which is thread-safe, the cache and the payment queue.
//
// Contract (Game Center):
// - getGameCenterUserID() sets the local player's authentication handler to one that does
//   nothing and at once, without waiting for the authentication, runs
//   getGameCenterAuthDataAndLogin() with the local player.
// - getGameCenterAuthDataAndLogin() asks the player for an identity-verification signature.
//   A signature error reaches the handler as a failure (flag clear, whatever the error's code)
//   with {"result": {"GKServerStatusCode", "msg", "code"}} (entries the error lacks left out).
//   A signature is posted to the login server's "/api/user/account/gameCenterLogin" with
//   "shortUserID" (the player id less its first two characters; only for ids of three or more
//   characters), "playerID", "publicKeyUrl", "signature" and "salt" (Base64, one line) and
//   "gc_timestamp"; the handler gets the HTTP client's flag and the answer as received.
//   Without a handler nothing is posted. No step is reported, nothing is logged.
// Thread-safety: main thread; the handler runs there.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/appstore/AppStorePaymentQueue.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "sdk/pay/ZQOrderModel.h"

namespace platform {
class LocalPlayer;
}

class ZQAppleBiz final : public platform::AppStorePaymentTransactionObserver,
                         public platform::AppStoreProductsRequestDelegate {
 public:
  ZQAppleBiz();
  ~ZQAppleBiz();
  ZQAppleBiz(const ZQAppleBiz&) = delete;
  ZQAppleBiz& operator=(const ZQAppleBiz&) = delete;

  void createOrderWithDic(const platform::Dictionary& dic, bool subscribe,
                          const ZQSDK_CompletionHandler& handle);
  // True when the App Store product request was started.
  bool startPayWithProductID(const std::string& productID);
  void productsRequest(platform::AppStoreProductsRequest& request,
                       const platform::AppStoreProductsResponse& response) override;
  void request(platform::AppStoreProductsRequest& request,
               const platform::AppStoreError& error) override;
  void paymentQueue(platform::AppStorePaymentQueue& queue,
                    const std::vector<platform::AppStoreTransaction>& transactions) override;
  // The order record of a purchased transaction, with the receipt and the transaction id; set
  // in the purchase state when it is the purchase in progress's.
  ZQOrderModel getReceipt(const platform::AppStoreTransaction& transaction);
  // Stores the record and sends its verification; true when the request was sent.
  bool verifyAppleOrder(const ZQOrderModel& order);
  // Ends the purchase in progress unless `type` is 3105, then hands the message to the facade.
  void sendMsg(const platform::Dictionary& m, int64_t type);
  // The stored unverified orders without their receipts, newest first.
  platform::Array getUnFinishOrders();
  // "DELETE" forgets the order; any other action verifies it again ("" verifies every stored
  // order whose receipt is longer than ten characters).
  void dealFinishOrders(const std::string& orderID, const std::string& action);

  void getGameCenterUserID(const ZQSDK_CompletionHandler& handler);
  void getGameCenterAuthDataAndLogin(platform::LocalPlayer& player,
                                     const ZQSDK_CompletionHandler& handler);

 private:
  // Completions hold the component weakly through this: it is reset when the component goes.
  const std::shared_ptr<ZQAppleBiz*> self_;
  platform::Mutex requestsMutex_;
  // Products requests that may still answer.
  std::vector<std::weak_ptr<platform::AppStoreProductsRequest>> requests_
      GUARDED_BY(requestsMutex_);
  // Store keys of the orders whose verification answer is awaited; main thread.
  std::set<std::string> verifying_;
};
