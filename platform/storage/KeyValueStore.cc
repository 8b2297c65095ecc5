#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/base/Hex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/KeyedArchive.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

constexpr mode_t kFileMode = 0600;

// SQLite gives its journal files the mode of the database file, so creating that file with
// the right mode before SQLite opens it covers all three.
bool prepareFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, kFileMode) == 0;
  ::close(fd);
  return ok;
}

std::string fileNameFor(const std::string& name) {
  std::string escaped;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (plain) {
      escaped += static_cast<char>(c);
    } else {
      appendPercentEscape(escaped, c);
    }
  }
  return escaped + ".sqlite";
}

// Size of the file at `path`; -1 when there is none.
int64_t fileSize(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

constexpr int64_t kWalHeaderBytes = 32;
constexpr int64_t kWalFrameHeaderBytes = 24;

bool isDamage(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* const kStatementTexts[] = {
    "SELECT value FROM kv WHERE key = ?1",
    ("INSERT INTO kv (key, value) VALUES (?1, ?2) "
     "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
    "SELECT 1 FROM kv WHERE key = ?1",
};

}  // namespace

std::shared_ptr<KeyValueStore> KeyValueStore::open(const std::string& name) {
  static Mutex mutex;
  static NoDestructor<std::map<std::string, std::weak_ptr<KeyValueStore>>> byPath;
  const std::string path = Device::current().cachesPath() + "/" + fileNameFor(name);
  MutexLock lock(mutex);
  std::weak_ptr<KeyValueStore>& slot = (*byPath)[path];
  std::shared_ptr<KeyValueStore> store = slot.lock();
  if (!store) {
    store = std::make_shared<KeyValueStore>(path);
    slot = store;
  }
  return store;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
  MutexLock lock(mutex_);
  const int64_t databaseBytes = fileSize(path_);
  const int64_t journalBytes = fileSize(path_ + "-wal");
  const bool journalsWithoutDatabase =
      (databaseBytes < 0 && (journalBytes >= 0 || fileSize(path_ + "-shm") >= 0)) ||
      (databaseBytes == 0 && journalBytes > 0);
  if (journalsWithoutDatabase) {
    // A journal without its database holds only pages of it: replaying them would make a
    // damaged database, so it is kept aside and the store starts empty.
    std::error_code ec;
    std::filesystem::rename(path_ + "-wal", path_ + ".damaged-wal", ec);
    std::filesystem::remove(path_ + "-shm", ec);
    systemLog("KeyValueStore: the database " + path_ + " is missing beside its journal; " +
              "every value it held is lost (the journal is kept as " + path_ + ".damaged-wal)");
  }
  int code = openDatabase();
  if (code == SQLITE_OK) {
    const std::string loss = lossOnOpening(databaseBytes);
    if (!loss.empty()) {
      systemLog("KeyValueStore: " + path_ + " lost values: " + loss);
      // Closing folds the journal in and deletes it: the copy keeps it for inspection.
      std::error_code ec;
      std::filesystem::copy_file(path_ + "-wal", path_ + ".damaged-wal",
                                 std::filesystem::copy_options::overwrite_existing, ec);
      code = startOver();
    }
  } else if (isDamage(code)) {
    code = startOver();
  }
  if (code == SQLITE_OK) code = foldJournal();
  if (code != SQLITE_OK) closeDatabase();
}

KeyValueStore::~KeyValueStore() {
  MutexLock lock(mutex_);
  closeDatabase();
}

int KeyValueStore::openDatabase() {
  if (!prepareFile(path_)) {
    systemLog("KeyValueStore: cannot create " + path_);
    return SQLITE_CANTOPEN;
  }
  std::string failed = "opening";
  int code = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    failed = "setting up";
    code = sqlite3_exec(db_,
                        "PRAGMA journal_mode = WAL;"
                        "PRAGMA synchronous = FULL;"
                        // Keeps no stale frames after the journal restarts, so that its size
                        // tells how many changes it should hold.
                        "PRAGMA journal_size_limit = 0;",
                        nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) {
    hadTable_ = hasTable();
    code = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS kv ("
                        "key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);",
                        nullptr, nullptr, nullptr);
  }
  for (int s = 0; code == SQLITE_OK && s < kStatementCount; ++s) {
    failed = "preparing statements for";
    code = sqlite3_prepare_v3(db_, kStatementTexts[s], -1, SQLITE_PREPARE_PERSISTENT,
                              &statements_[s], nullptr);
  }
  if (code != SQLITE_OK) {
    systemLog("KeyValueStore: " + failed + " " + path_ + " failed: " +
              (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code)));
  }
  return code;
}

bool KeyValueStore::hasTable() const {
  sqlite3_stmt* statement = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                         -1, &statement, nullptr) == SQLITE_OK) {
    found = sqlite3_step(statement) == SQLITE_ROW;
  }
  sqlite3_finalize(statement);
  return found;
}

std::string KeyValueStore::lossOnOpening(int64_t databaseBytes) const {
  if (!hadTable_ && databaseBytes > 0) {
    return "the database holds no table of values: the journal that held them is missing or "
           "damaged, every value is lost";
  }
  const int64_t journalBytes = fileSize(path_ + "-wal");
  if (journalBytes <= 0) return {};
  int pageBytes = 0;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    pageBytes = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  int readable = 0;
  if (pageBytes <= 0 || sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                  &readable, nullptr) != SQLITE_OK) {
    return {};
  }
  // Every frame the journal's size stands for must have been read; a cut or overwritten
  // journal ends early or not on a frame's end.
  const int64_t frameBytes = pageBytes + kWalFrameHeaderBytes;
  const int64_t frameSpace = journalBytes - kWalHeaderBytes;
  const int64_t frames = frameSpace > 0 ? frameSpace / frameBytes : 0;
  if (frameSpace >= 0 && frameSpace % frameBytes == 0 && readable >= frames) return {};
  return "its journal " + path_ + "-wal is damaged: " + std::to_string(frames - readable) +
         " of its " + std::to_string(frames) +
         " changed pages could not be read, the values written there since the last "
         "checkpoint are lost";
}

int KeyValueStore::foldJournal() {
  // A reader of another connection may hold the journal: it is folded in at the next turn.
  int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if ((code & 0xFF) == SQLITE_BUSY) return SQLITE_OK;
  if (code != SQLITE_OK) logError("folding the journal");
  return code;
}

void KeyValueStore::checkpoint() {
  MutexLock lock(mutex_);
  if (db_ != nullptr) foldJournal();
}

void KeyValueStore::closeDatabase() {
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::vector<std::pair<std::string, Data>> KeyValueStore::readableRows() const {
  std::vector<std::pair<std::string, Data>> rows;
  if (db_ == nullptr) return rows;
  // Keys come from the key index, values then one by one, so that a damaged page of the
  // table costs only the rows on it.
  std::vector<std::string> keys;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY key", -1, &statement, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (text != nullptr) keys.emplace_back(text, sqlite3_column_bytes(statement, 0));
    }
  }
  sqlite3_finalize(statement);
  statement = nullptr;
  if (sqlite3_prepare_v2(db_, kStatementTexts[kGet], -1, &statement, nullptr) == SQLITE_OK) {
    for (const std::string& key : keys) {
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
        rows.emplace_back(key, Data(bytes, bytes + sqlite3_column_bytes(statement, 0)));
      }
      sqlite3_reset(statement);
    }
  }
  sqlite3_finalize(statement);
  return rows;
}

int KeyValueStore::startOver() {
  const std::vector<std::pair<std::string, Data>> rows = readableRows();
  closeDatabase();
  // The damaged file and its journal are kept for inspection.
  const std::string aside = path_ + ".damaged";
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  std::filesystem::rename(path_ + "-wal", aside + "-wal", ec);
  std::filesystem::remove(path_ + "-shm", ec);
  int code = openDatabase();
  if (code == SQLITE_OK) {
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, bytes] : rows) store(key, bytes);
    code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  systemLog("KeyValueStore: moved the damaged database to " + aside + "; kept the " +
            std::to_string(rows.size()) + " values that could still be read");
  return code;
}

sqlite3_stmt* KeyValueStore::prepared(Statement s) const {
  sqlite3_stmt* statement = statements_[s];
  if (statement != nullptr) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  return statement;
}

void KeyValueStore::logError(const std::string& what) const {
  systemLog("KeyValueStore: " + what + " in " + path_ + " failed: " +
            (db_ != nullptr ? sqlite3_errmsg(db_) : "the database is not open"));
}

namespace {
std::atomic<bool> writesFail{false};
}  // namespace

void KeyValueStore::failWritesForTesting(bool fail) { writesFail = fail; }

bool KeyValueStore::set(const std::string& key, const Value& value) {
  if (value.isAbsent()) {
    remove(key);
    return true;
  }
  if (writesFail) {
    systemLog("KeyValueStore: storing \"" + key + "\" in " + path_ + " failed: disk full (test)");
    return false;
  }
  const Data bytes = archive::encode(value);
  MutexLock lock(mutex_);
  int code = store(key, bytes);
  if (isDamage(code)) {
    // A damaged page would refuse this key's writes for good: rebuild from what still reads.
    logError("storing \"" + key + "\"");
    code = startOver();
    if (code == SQLITE_OK) {
      code = store(key, bytes);
    } else {
      closeDatabase();
    }
  }
  if (code != SQLITE_DONE) logError("storing \"" + key + "\"");
  return code == SQLITE_DONE;
}

int KeyValueStore::store(const std::string& key, const Data& bytes) {
  sqlite3_stmt* statement = prepared(kSet);
  if (statement == nullptr) return SQLITE_CANTOPEN;
  static const uint8_t kNoBytes = 0;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_blob64(statement, 2, bytes.empty() ? &kNoBytes : bytes.data(), bytes.size(),
                      SQLITE_STATIC);
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code;
}

Value KeyValueStore::get(const std::string& key) const {
  MutexLock lock(mutex_);
  sqlite3_stmt* statement = prepared(kGet);
  if (statement == nullptr) return {};
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int code = sqlite3_step(statement);
  Value value;
  if (code == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    std::string error;
    value = archive::decode(Data(bytes, bytes + size), &error);
    if (value.isAbsent()) {
      systemLog("KeyValueStore: the value of \"" + key + "\" in " + path_ +
                " is damaged (" + error + "); reading it as absent");
    }
  } else if (code != SQLITE_DONE) {
    logError("reading \"" + key + "\"");
  }
  sqlite3_reset(statement);
  return value;
}

void KeyValueStore::remove(const std::string& key) {
  MutexLock lock(mutex_);
  sqlite3_stmt* statement = prepared(kRemove);
  if (statement == nullptr) return;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(statement) != SQLITE_DONE) logError("removing \"" + key + "\"");
  sqlite3_reset(statement);
}

void KeyValueStore::removeAll() {
  MutexLock lock(mutex_);
  sqlite3_stmt* statement = prepared(kRemoveAll);
  if (statement == nullptr) return;
  if (sqlite3_step(statement) != SQLITE_DONE) logError("removing every value");
  sqlite3_reset(statement);
}

bool KeyValueStore::contains(const std::string& key) const {
  MutexLock lock(mutex_);
  sqlite3_stmt* statement = prepared(kContains);
  if (statement == nullptr) return false;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) logError("looking up \"" + key + "\"");
  sqlite3_reset(statement);
  return code == SQLITE_ROW;
}

}  // namespace platform
