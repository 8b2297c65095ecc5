#pragma once
// A small owner of one SQLite connection with prepared, parameter-bound statements only.
// Thread-safety: none; SimStore serialises every use.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/ThreadSafety.h"

struct SimDatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SimDatabase {
 public:
  using Param = std::variant<std::nullptr_t, int64_t, std::string>;
  // One result row; a NULL column reads as nullopt.
  using Row = std::vector<std::optional<std::string>>;

  // `path` ":memory:" keeps everything in memory. Throws SimDatabaseError.
  explicit SimDatabase(const std::string& path);
  ~SimDatabase();
  SimDatabase(const SimDatabase&) = delete;
  SimDatabase& operator=(const SimDatabase&) = delete;

  // Runs one statement with its parameters bound in order; returns its rows.
  std::vector<Row> query(std::string_view sql, const std::vector<Param>& params = {});
  // As query, for statements without rows; returns the number of changed rows.
  int execute(std::string_view sql, const std::vector<Param>& params = {});
  int64_t lastInsertId() const;

  // Runs `body` inside one transaction, rolled back when it throws. `body` runs at once on the
  // calling thread, under the locks its caller holds: what it says it needs is the caller's.
  template <typename Body>
  auto transaction(Body&& body) NO_THREAD_SAFETY_ANALYSIS {
    execute("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
        execute("COMMIT");
      } else {
        auto result = body();
        execute("COMMIT");
        return result;
      }
    } catch (...) {
      execute("ROLLBACK");
      throw;
    }
  }

 private:
  [[noreturn]] void fail(std::string_view what) const;

  sqlite3* db_ = nullptr;
};
