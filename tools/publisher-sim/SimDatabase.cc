#include "tools/publisher-sim/SimDatabase.h"

#include <memory>

namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

}  // namespace

SimDatabase::SimDatabase(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SimDatabaseError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
}

SimDatabase::~SimDatabase() { sqlite3_close(db_); }

std::vector<SimDatabase::Row> SimDatabase::query(std::string_view sql,
                                                 const std::vector<Param>& params) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    fail(sql);
  }
  Statement statement(raw);
  for (size_t k = 0; k < params.size(); ++k) {
    const int index = static_cast<int>(k + 1);
    int bound = SQLITE_OK;
    if (const auto* number = std::get_if<int64_t>(&params[k])) {
      bound = sqlite3_bind_int64(raw, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&params[k])) {
      bound = sqlite3_bind_text(raw, index, text->data(), static_cast<int>(text->size()),
                                SQLITE_TRANSIENT);
    } else {
      bound = sqlite3_bind_null(raw, index);
    }
    if (bound != SQLITE_OK) fail(sql);
  }
  std::vector<Row> rows;
  for (;;) {
    const int step = sqlite3_step(raw);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) fail(sql);
    Row row;
    const int columns = sqlite3_column_count(raw);
    for (int column = 0; column < columns; ++column) {
      if (sqlite3_column_type(raw, column) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, column))));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int SimDatabase::execute(std::string_view sql, const std::vector<Param>& params) {
  query(sql, params);
  return sqlite3_changes(db_);
}

int64_t SimDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void SimDatabase::fail(std::string_view what) const {
  throw SimDatabaseError(std::string(sqlite3_errmsg(db_)) + " in: " + std::string(what));
}
