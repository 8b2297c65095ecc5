#pragma once
// A persistent key-value cache: text keys to any Value, in one SQLite database per store.
//
// Contract:
// - Values are stored as keyed archives, so records and every other kind come back equal.
//   Setting an absent value removes the key.
// - Every write is one committed transaction (WAL journal, full sync): once set() returns, a
//   restart sees the value. The database and its journal files have mode 0600.
// - Opening and checkpoint() fold the journal into the database file, so that afterwards the
//   file alone holds every value (owners call checkpoint() when the app leaves the foreground
//   or ends). Opening detects a journal that was cut or overwritten, a database missing beside
//   its journal and one whose table was only in a lost journal; each is logged with what was
//   lost, and the store recovers as from a damaged file (below).
// - Damage is contained: a value that no longer decodes, or that lies on a damaged page,
//   reads as absent with a log line; the others stay readable. A database file that is no
//   SQLite database, or that a write finds damaged, is moved aside to "<file>.damaged" with a
//   log line and the store goes on in a fresh file holding every value that could still be
//   read (a damaged page would otherwise refuse the writes of its keys for good). Other
//   failed writes are logged.
// - contains() tells whether a row exists for the key, whether or not its value decodes.
// Thread-safety: every member is safe to call from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
 public:
  // The store <caches>/<name>.sqlite of the current device; while one caller holds it, every
  // open() of that name on that device gives the same object. Characters of `name` other than
  // letters, digits, '-' and '_' are %-escaped in the file name, so a name stays one file.
  static std::shared_ptr<KeyValueStore> open(const std::string& name);

  // A store on the database file at `path` (tests open a second one to see a restart).
  explicit KeyValueStore(std::string path);
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::string& path() const { return path_; }
  // True once the value is committed; a failed write (a full disk, a read-only folder) is
  // logged and gives false.
  bool set(const std::string& key, const Value& value);
  // Test surface: while on, every store's set() fails as on a full disk (logged, false).
  static void failWritesForTesting(bool fail);
  // The value under `key`; absent when none or damaged.
  Value get(const std::string& key) const;
  void remove(const std::string& key);
  void removeAll();
  bool contains(const std::string& key) const;
  // Folds the journal into the database file (failures are logged).
  void checkpoint();

 private:
  enum Statement { kGet, kSet, kRemove, kRemoveAll, kContains, kStatementCount };

  int openDatabase() REQUIRES(mutex_);  // SQLite result, db_ left open on failure
  void closeDatabase() REQUIRES(mutex_);
  bool hasTable() const REQUIRES(mutex_);
  // What opening found lost since the database was last written; empty when nothing.
  std::string lossOnOpening(int64_t databaseBytes) const REQUIRES(mutex_);
  int foldJournal() REQUIRES(mutex_);  // SQLite result, a busy reader is no failure
  // Rows of the open database that can still be read.
  std::vector<std::pair<std::string, Data>> readableRows() const REQUIRES(mutex_);
  // Moves a damaged database aside and opens a fresh one holding its readable rows.
  int startOver() REQUIRES(mutex_);  // SQLite result
  int store(const std::string& key, const Data& bytes) REQUIRES(mutex_);  // SQLite result
  sqlite3_stmt* prepared(Statement s) const REQUIRES(mutex_);  // reset, nullptr when closed
  void logError(const std::string& what) const REQUIRES(mutex_);

  const std::string path_;
  mutable Mutex mutex_;
  sqlite3* db_ GUARDED_BY(mutex_) = nullptr;
  // The table existed before openDatabase() made it.
  bool hadTable_ GUARDED_BY(mutex_) = false;
  sqlite3_stmt* statements_[kStatementCount] GUARDED_BY(mutex_) = {};
};

}  // namespace platform
