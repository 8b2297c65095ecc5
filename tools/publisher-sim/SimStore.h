#pragma once
// Everything the simulated publisher servers remember: accounts and their identities, account
// tokens and login tokens, account-deletion requests, orders with their verification, and every
// trace report. In SQLite, in a file (kept across restarts) or in memory.
//
// Tokens are kept only as SHA-256 digests, so the state file holds no usable credential; the
// clear token exists only in the answer that issues it. Parameter sets are stored without their
// "token" and "sign".
// Thread-safety: every operation is serialised by one mutex; each change is one transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "tools/publisher-sim/SimDatabase.h"

struct SimLogin {
  std::string userId;
  std::string token;
};

struct SimOrderDraft {
  std::string kind;  // "purchase" or "subscription"
  std::string userId;
  std::string productId;
  std::string skuId;
  std::string appOrderId;
  platform::Dictionary params;
};

struct SimOrder {
  std::string orderId;
  std::string kind;
  std::string userId;
  std::string productId;
  std::string skuId;
  std::string appOrderId;
  platform::Dictionary params;
  int64_t createdAt = 0;
  int64_t verifyCount = 0;
  bool verified = false;
  std::string transactionId;    // the credited App Store transaction, once verified
  platform::Dictionary answer;  // the verification answer, once verified
};

struct SimTraceReport {
  std::string path;
  platform::Dictionary params;
  int64_t receivedAt = 0;
};

class SimStore {
 public:
  // `path` ":memory:" for a store that ends with the process. Throws SimDatabaseError.
  explicit SimStore(const std::string& path);

  // Accounts. An identity (login kind plus the credential's identity) is one account; its
  // account token is fresh at every exchange and stays valid.
  std::string issueAccountToken(std::string_view kind, std::string_view identity);
  // The account's user (made at its first login) and a fresh login token; nullopt for an
  // unknown account token.
  std::optional<SimLogin> login(std::string_view accountToken);
  // The user a login token belongs to; nullopt for an unknown or empty one.
  std::optional<std::string> userForToken(std::string_view loginToken);

  enum class BindOutcome { kDone, kUnknownAccountToken, kBoundElsewhere, kNotBound, kOwnIdentity };
  // Binding makes the identity log in as `userId`; refused when it belongs to another user.
  BindOutcome bind(std::string_view userId, std::string_view accountToken);
  // Unbinding frees an identity bound to `userId`; the identity that made the user stays.
  BindOutcome unbind(std::string_view userId, std::string_view accountToken);

  // Both answer whether the deletion state changed.
  bool requestDeletion(std::string_view userId);
  bool cancelDeletion(std::string_view userId);

  // Orders.
  std::string createOrder(const SimOrderDraft& draft);
  std::optional<SimOrder> order(std::string_view orderId);
  // At most `limit` orders in the order they were made, the first `offset` left out.
  std::vector<SimOrder> orders(int64_t offset, int64_t limit);
  // Counts one verification request of the order; nullopt for an unknown order.
  std::optional<SimOrder> countVerification(std::string_view orderId);

  enum class CreditOutcome { kCredited, kAlreadyVerified, kTransactionUsed };
  // Marks the order verified with `transactionId`, unless it is verified already or the
  // transaction has been credited before (to any order). `answer` is what the order answers
  // from then on; on kAlreadyVerified `answer` is replaced by the stored one.
  CreditOutcome credit(std::string_view orderId, std::string_view transactionId,
                       platform::Dictionary& answer);

  // Trace reports.
  void recordTrace(std::string_view path, const platform::Dictionary& params);
  // Every report in arrival order, or those of one path.
  std::vector<SimTraceReport> traces(std::optional<std::string_view> path = std::nullopt);

  // Without the parameters no server keeps: "token" and "sign".
  static platform::Dictionary storable(const platform::Dictionary& params);

 private:
  struct Account {
    int64_t id = 0;
    std::optional<int64_t> userId;
    bool origin = false;
  };

  std::optional<Account> accountForToken(std::string_view accountToken) REQUIRES(mutex_);
  static std::optional<int64_t> parseUserId(std::string_view userId);
  static SimOrder readOrder(const SimDatabase::Row& row);
  std::string newToken();

  platform::Mutex mutex_;
  SimDatabase db_ GUARDED_BY(mutex_);
};
