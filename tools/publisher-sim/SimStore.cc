/*
 * Keeps the simulator's state in SQLite. An exchanged identity becomes an account with an account
 * token; login() turns that token into a user and a login token, which userForToken() resolves
 * later, while bind() and unbind() attach an identity to a user or free it. Orders go from
 * createOrder() through countVerification() to credit(), which ties a transaction to an order. The
 * public operations on the database take mutex_ themselves, and accountForToken() relies on its
 * caller holding it. Steps that must succeed or fail together share one transaction, and parameter
 * sets and answers are stored as JSON text.
 */
#include "tools/publisher-sim/SimStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdio>

#include "platform/base/Hex.h"
#include "platform/base/Mutex.h"
#include "platform/codec/Json.h"
#include "platform/task/Clock.h"

namespace {

// Run in this order at every start, so each statement must do no harm on a file that already has
// the tables. SQLite creates sqlite_sequence along with the first AUTOINCREMENT table, so users
// has to come before the insert that sets its counter. That insert is skipped when a counter
// exists; otherwise reopening a file would add a second row for users.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " created_at INTEGER NOT NULL, deletion_requested INTEGER NOT NULL DEFAULT 0)",
    // User ids start at 100001.
    "INSERT INTO sqlite_sequence (name, seq) SELECT 'users', 100000"
    " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'users')",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
    " identity TEXT NOT NULL, user_id INTEGER REFERENCES users(id), origin INTEGER NOT NULL"
    " DEFAULT 0, UNIQUE (kind, identity))",
    "CREATE TABLE IF NOT EXISTS account_tokens (token_hash TEXT PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id))",
    "CREATE TABLE IF NOT EXISTS login_tokens (token_hash TEXT PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users(id), issued_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS orders (id INTEGER PRIMARY KEY AUTOINCREMENT, order_id TEXT"
    " UNIQUE, kind TEXT NOT NULL, user_id TEXT NOT NULL, product_id TEXT NOT NULL, sku_id TEXT"
    " NOT NULL, app_order_id TEXT NOT NULL, params TEXT NOT NULL, created_at INTEGER NOT NULL,"
    " verify_count INTEGER NOT NULL DEFAULT 0, verified INTEGER NOT NULL DEFAULT 0,"
    " transaction_id TEXT, answer TEXT)",
    "CREATE TABLE IF NOT EXISTS credited_transactions (transaction_id TEXT PRIMARY KEY,"
    " order_id TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS traces (id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL,"
    " params TEXT NOT NULL, received_at INTEGER NOT NULL)",
};

// readOrder() picks columns by position, so a change in this order must be made there too.
constexpr const char* kOrderColumns =
    "order_id, kind, user_id, product_id, sku_id, app_order_id, params, created_at,"
    " verify_count, verified, transaction_id, answer";

int64_t now() { return static_cast<int64_t>(platform::Clock::current().now()); }

// The same token must give the same digest, since tokens are found again by comparing digests. The
// 32 bytes of SHA-256 become 64 hex characters.
std::string digest(std::string_view token) {
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(token.data(), token.size(), bytes, &length, EVP_sha256(), nullptr);
  return platform::hexEncode(bytes, length);
}

// NULL and text that is not a number both read as 0, so a caller that must tell NULL from 0 checks
// the column first, as accountForToken() does for user_id.
int64_t toInteger(const std::optional<std::string>& column) {
  int64_t value = 0;
  if (column) std::from_chars(column->data(), column->data() + column->size(), value);
  return value;
}

// NULL, as in the answer column of an unverified order, and JSON that is not an object both give
// an empty dictionary.
platform::Dictionary toDictionary(const std::optional<std::string>& column) {
  if (!column) return {};
  platform::Value parsed = platform::json::parse(*column);
  return parsed.isDictionary() ? std::move(*parsed.dictionary()) : platform::Dictionary{};
}

// The stored JSON of a parameter set; every value in it came from JSON or form text, so it
// always has a JSON form.
std::string toJson(const platform::Dictionary& params) {
  return platform::json::writeCompact(params).value_or("{}");
}

}  // namespace

SimStore::SimStore(const std::string& path) : db_(path) {
  db_.execute("PRAGMA foreign_keys = ON");
  if (path != ":memory:") db_.query("PRAGMA journal_mode = WAL");
  // The constructor has the store to itself.
  db_.transaction([&]() NO_THREAD_SAFETY_ANALYSIS {
    for (const char* statement : kSchema) db_.execute(statement);
  });
}

platform::Dictionary SimStore::storable(const platform::Dictionary& params) {
  platform::Dictionary kept = params;
  kept.erase("token");
  kept.erase("sign");
  return kept;
}

// 16 random bytes give a token of 32 hex characters. A failing generator throws, so no guessable
// token is ever issued.
std::string SimStore::newToken() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw SimDatabaseError("no random bytes for a token");
  return platform::hexEncode(bytes, sizeof bytes);
}

// The whole text must be a number: "100001" parses, while "", "100001x" and a value beyond 64 bits
// give nullopt.
std::optional<int64_t> SimStore::parseUserId(std::string_view userId) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(userId.data(), userId.data() + userId.size(), value);
  if (error != std::errc() || end != userId.data() + userId.size()) return std::nullopt;
  return value;
}

std::string SimStore::issueAccountToken(std::string_view kind, std::string_view identity) {
  platform::MutexLock lock(mutex_);
  const std::string token = newToken();
  db_.transaction([&]() REQUIRES(mutex_) {
    // For a known identity the UNIQUE pair makes this a no-op. The next statement therefore looks
    // the account up by kind and identity rather than by the last insert id, which would be wrong
    // when nothing was inserted.
    db_.execute("INSERT OR IGNORE INTO accounts (kind, identity) VALUES (?, ?)",
                {std::string(kind), std::string(identity)});
    db_.execute(
        "INSERT INTO account_tokens (token_hash, account_id)"
        " SELECT ?, id FROM accounts WHERE kind = ? AND identity = ?",
        {digest(token), std::string(kind), std::string(identity)});
  });
  return token;
}

std::optional<SimStore::Account> SimStore::accountForToken(std::string_view accountToken) {
  if (accountToken.empty()) return std::nullopt;
  const auto rows = db_.query(
      "SELECT a.id, a.user_id, a.origin FROM account_tokens t JOIN accounts a"
      " ON a.id = t.account_id WHERE t.token_hash = ?",
      {digest(accountToken)});
  if (rows.empty()) return std::nullopt;
  Account account;
  account.id = toInteger(rows[0][0]);
  // userId stays empty for an account that has not logged in yet or has been unbound; login(),
  // bind() and unbind() all decide by that.
  if (rows[0][1]) account.userId = toInteger(rows[0][1]);
  account.origin = toInteger(rows[0][2]) != 0;
  return account;
}

std::optional<SimLogin> SimStore::login(std::string_view accountToken) {
  platform::MutexLock lock(mutex_);
  return db_.transaction([&]() REQUIRES(mutex_) -> std::optional<SimLogin> {
    std::optional<Account> account = accountForToken(accountToken);
    if (!account) return std::nullopt;
    // An account without a user gets a new one and is marked as its origin, which later stops
    // unbind() from freeing it. A bound account already has a user and logs in as that one, so no
    // user is made.
    if (!account->userId) {
      db_.execute("INSERT INTO users (created_at) VALUES (?)", {now()});
      account->userId = db_.lastInsertId();
      db_.execute("UPDATE accounts SET user_id = ?, origin = 1 WHERE id = ?",
                  {*account->userId, account->id});
    }
    const std::string token = newToken();
    db_.execute("INSERT INTO login_tokens (token_hash, user_id, issued_at) VALUES (?, ?, ?)",
                {digest(token), *account->userId, now()});
    return SimLogin{std::to_string(*account->userId), token};
  });
}

std::optional<std::string> SimStore::userForToken(std::string_view loginToken) {
  if (loginToken.empty()) return std::nullopt;
  platform::MutexLock lock(mutex_);
  const auto rows =
      db_.query("SELECT user_id FROM login_tokens WHERE token_hash = ?", {digest(loginToken)});
  // The id is handed back as text, the form in which login() gave it out.
  if (rows.empty() || !rows[0][0]) return std::nullopt;
  return *rows[0][0];
}

SimStore::BindOutcome SimStore::bind(std::string_view userId, std::string_view accountToken) {
  const std::optional<int64_t> user = parseUserId(userId);
  platform::MutexLock lock(mutex_);
  std::optional<Account> account = accountForToken(accountToken);
  // A user id that is not a number is answered like an unknown account token.
  if (!account || !user) return BindOutcome::kUnknownAccountToken;
  if (account->userId) {
    // Binding again to the same user succeeds without a write, so a client may repeat the request.
    return *account->userId == *user ? BindOutcome::kDone : BindOutcome::kBoundElsewhere;
  }
  // origin = 0 records that this identity joined an existing user, which is what allows unbind()
  // to free it. The foreign key refuses an id that has no users row.
  db_.execute("UPDATE accounts SET user_id = ?, origin = 0 WHERE id = ?", {*user, account->id});
  return BindOutcome::kDone;
}

SimStore::BindOutcome SimStore::unbind(std::string_view userId, std::string_view accountToken) {
  const std::optional<int64_t> user = parseUserId(userId);
  platform::MutexLock lock(mutex_);
  std::optional<Account> account = accountForToken(accountToken);
  if (!account || !user) return BindOutcome::kUnknownAccountToken;
  // Here `user` holds a value, so an account with no user compares unequal and counts as not
  // bound, just like one that belongs to somebody else.
  if (account->userId != user) return BindOutcome::kNotBound;
  if (account->origin) return BindOutcome::kOwnIdentity;
  // The account and its tokens remain. With user_id NULL, its next login creates a new user and
  // makes this identity the origin of it.
  db_.execute("UPDATE accounts SET user_id = NULL WHERE id = ?", {account->id});
  return BindOutcome::kDone;
}

bool SimStore::requestDeletion(std::string_view userId) {
  platform::MutexLock lock(mutex_);
  // The current state is part of the condition, so the number of changed rows tells whether
  // anything changed: a second request in a row returns false. Text that is not a number becomes
  // id 0, which matches no user because ids start at 100001.
  return db_.execute(
             "UPDATE users SET deletion_requested = 1 WHERE id = ? AND"
             " deletion_requested = 0",
             {parseUserId(userId).value_or(0)}) > 0;
}

bool SimStore::cancelDeletion(std::string_view userId) {
  platform::MutexLock lock(mutex_);
  return db_.execute(
             "UPDATE users SET deletion_requested = 0 WHERE id = ? AND"
             " deletion_requested = 1",
             {parseUserId(userId).value_or(0)}) > 0;
}

std::string SimStore::createOrder(const SimOrderDraft& draft) {
  platform::MutexLock lock(mutex_);
  return db_.transaction([&]() REQUIRES(mutex_) {
    db_.execute(
        "INSERT INTO orders (kind, user_id, product_id, sku_id, app_order_id, params,"
        " created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {draft.kind, draft.userId, draft.productId, draft.skuId, draft.appOrderId,
         toJson(storable(draft.params)), now()});
    // The order id is built from the row id, which is known only after the insert, so order_id is
    // NULL for a moment inside the transaction. Row 42 becomes "SO0000000000000042", 18
    // characters; even a 19-digit id needs only 22 bytes with its terminator.
    const int64_t id = db_.lastInsertId();
    // As long as the pay server's own ids, which the SDK tells from its placeholder by length.
    char orderId[24];
    std::snprintf(orderId, sizeof orderId, "SO%016lld", static_cast<long long>(id));
    db_.execute("UPDATE orders SET order_id = ? WHERE id = ?", {std::string(orderId), id});
    return std::string(orderId);
  });
}

// Expects a row selected with kOrderColumns. NULL columns become empty text, 0 or an empty
// dictionary, so an unverified order has an empty transactionId and answer.
SimOrder SimStore::readOrder(const SimDatabase::Row& row) {
  SimOrder order;
  order.orderId = row[0].value_or("");
  order.kind = row[1].value_or("");
  order.userId = row[2].value_or("");
  order.productId = row[3].value_or("");
  order.skuId = row[4].value_or("");
  order.appOrderId = row[5].value_or("");
  order.params = toDictionary(row[6]);
  order.createdAt = toInteger(row[7]);
  order.verifyCount = toInteger(row[8]);
  order.verified = toInteger(row[9]) != 0;
  order.transactionId = row[10].value_or("");
  order.answer = toDictionary(row[11]);
  return order;
}

std::optional<SimOrder> SimStore::order(std::string_view orderId) {
  platform::MutexLock lock(mutex_);
  const auto rows =
      db_.query(std::string("SELECT ") + kOrderColumns + " FROM orders WHERE order_id = ?",
                {std::string(orderId)});
  if (rows.empty()) return std::nullopt;
  return readOrder(rows[0]);
}

// Sorting by row id keeps pages stable while new orders are added at the end. SQLite reads a
// negative limit as no limit.
std::vector<SimOrder> SimStore::orders(int64_t offset, int64_t limit) {
  platform::MutexLock lock(mutex_);
  std::vector<SimOrder> all;
  for (const auto& row : db_.query(std::string("SELECT ") + kOrderColumns +
                                       " FROM orders ORDER BY id LIMIT ? OFFSET ?",
                                   {limit, offset})) {
    all.push_back(readOrder(row));
  }
  return all;
}

std::optional<SimOrder> SimStore::countVerification(std::string_view orderId) {
  platform::MutexLock lock(mutex_);
  return db_.transaction([&]() REQUIRES(mutex_) -> std::optional<SimOrder> {
    // The update comes first and its row count shows whether the order exists. Reading back in the
    // same transaction gives a verifyCount that includes this request, so the first call returns
    // 1.
    if (db_.execute("UPDATE orders SET verify_count = verify_count + 1 WHERE order_id = ?",
                    {std::string(orderId)}) == 0) {
      return std::nullopt;
    }
    const auto rows =
        db_.query(std::string("SELECT ") + kOrderColumns + " FROM orders WHERE order_id = ?",
                  {std::string(orderId)});
    return readOrder(rows.at(0));
  });
}

SimStore::CreditOutcome SimStore::credit(std::string_view orderId, std::string_view transactionId,
                                         platform::Dictionary& answer) {
  platform::MutexLock lock(mutex_);
  return db_.transaction([&]() REQUIRES(mutex_) {
    const auto stored =
        db_.query("SELECT verified, answer FROM orders WHERE order_id = ?", {std::string(orderId)});
    // This check has to come before the one on the transaction. After order A is credited with
    // transaction T, asking again for A with T must return the stored answer; only another order B
    // with T is told that the transaction is used.
    if (!stored.empty() && toInteger(stored[0][0]) != 0) {
      answer = toDictionary(stored[0][1]);
      return CreditOutcome::kAlreadyVerified;
    }
    if (!db_.query("SELECT 1 FROM credited_transactions WHERE transaction_id = ?",
                   {std::string(transactionId)})
             .empty()) {
      return CreditOutcome::kTransactionUsed;
    }
    // The credited transaction and the verified order are written together, so a failure between
    // the two cannot leave a transaction spent on an order that is still unverified.
    db_.execute("INSERT INTO credited_transactions (transaction_id, order_id) VALUES (?, ?)",
                {std::string(transactionId), std::string(orderId)});
    db_.execute("UPDATE orders SET verified = 1, transaction_id = ?, answer = ? WHERE order_id = ?",
                {std::string(transactionId), toJson(answer), std::string(orderId)});
    return CreditOutcome::kCredited;
  });
}

void SimStore::recordTrace(std::string_view path, const platform::Dictionary& params) {
  platform::MutexLock lock(mutex_);
  // storable() drops the token and signature from a copy, leaving the caller's parameters as they
  // were.
  db_.execute("INSERT INTO traces (path, params, received_at) VALUES (?, ?, ?)",
              {std::string(path), toJson(storable(params)), now()});
}

std::vector<SimTraceReport> SimStore::traces(std::optional<std::string_view> path) {
  platform::MutexLock lock(mutex_);
  // Row ids grow with each insert, so sorting by id gives arrival order even for reports with the
  // same received_at.
  const auto rows =
      path ? db_.query("SELECT path, params, received_at FROM traces WHERE path = ? ORDER BY id",
                       {std::string(*path)})
           : db_.query("SELECT path, params, received_at FROM traces ORDER BY id");
  std::vector<SimTraceReport> reports;
  for (const auto& row : rows) {
    reports.push_back({row[0].value_or(""), toDictionary(row[1]), toInteger(row[2])});
  }
  return reports;
}
