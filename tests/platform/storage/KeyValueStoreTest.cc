/*
 * Exercises a persistent store that keeps its values in an SQLite file, from plain reads and
 * writes to files that were cut, overwritten or separated from their journal. Stores are reached
 * in two ways: open() shares one object per name, while constructing a KeyValueStore on a path
 * makes a separate object on the same file, which shows whether a write got beyond the first
 * object. Tests of damaged files prepare the bytes first and then open the store under a log
 * capture, so that what it reports, what it still reads and what it can write afterwards are
 * judged together.
 */
#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs one statement on the database file directly, as damage from outside would come.
void execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion in a helper leaves just the helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  // SQLite allocates the message, so SQLite must free it. On success the pointer is still null,
  // which sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

// One value of each kind the tests store, built once and shared. 6442450944 is 1.5 * 2^32 and
// fails if squeezed into 32 bits; the data starts with a zero byte, which would end a C string;
// and the stored null must stay distinct from the absent value that a missing key gives.
const Dictionary& sampleValues() {
  static const Dictionary values{
      {"text", "令牌 token"},
      {"integer", 42},
      {"big", 6442450944LL},
      {"floating", 0.1},
      {"decimal", *Decimal::parse("0.99")},
      {"yes", true},
      {"null", Value::null()},
      {"data", Data{0, 255}},
      {"date", Date{1700000000.5}},
      {"url", Url{"https://example.com/a?b=c"}},
      {"array", Array{1, "two", Value::null()}},
      {"dictionary", Dictionary{{"z", 1}, {"a", 2}}},
      {"record", Record{"ZQOrderModel", Dictionary{{"orderId", "A1"}, {"price", 0.99}}}},
  };
  return values;
}

using KeyValueStoreTest = TestDeviceFixture;

TEST_F(KeyValueStoreTest, OpenGivesOneSharedStorePerNameInTheCachesFolder) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->path(), testDevice.device().cachesPath() + "/ZQCache.sqlite");
  // Comparing shared pointers compares addresses, so this demands the same object and not just an
  // equal one.
  EXPECT_EQ(KeyValueStore::open("ZQCache"), store);
  EXPECT_NE(KeyValueStore::open("Other"), store);
}

TEST_F(KeyValueStoreTest, NamesStayOneFileInTheCachesFolder) {
  const std::string caches = testDevice.device().cachesPath();
  // Characters that could form a path are percent-escaped: "." becomes %2E and "/" becomes %2F, so
  // "../../escape" turns into a single file name. A space becomes %20, and the empty name is
  // accepted and leaves just the extension.
  EXPECT_EQ(KeyValueStore::open("../../escape")->path(),
            caches + "/%2E%2E%2F%2E%2E%2Fescape.sqlite");
  EXPECT_EQ(KeyValueStore::open("a b")->path(), caches + "/a%20b.sqlite");
  EXPECT_EQ(KeyValueStore::open("")->path(), caches + "/.sqlite");
}

TEST_F(KeyValueStoreTest, EveryKindOfValueComesBackEqualAfterARestart) {
  std::string path;
  {
    // The block drops this test's handles before the store is opened by name again below.
    std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
    path = store->path();
    for (const auto& [key, value] : sampleValues()) store->set(key, value);
    for (const auto& [key, value] : sampleValues()) EXPECT_EQ(store->get(key), value) << key;
    // A second store object on the file while the first is open sees the committed writes.
    KeyValueStore second(path);
    EXPECT_EQ(second.get("record"), sampleValues()["record"]);
  }
  std::shared_ptr<KeyValueStore> restarted = KeyValueStore::open("ZQCache");
  for (const auto& [key, value] : sampleValues()) {
    EXPECT_EQ(restarted->get(key), value) << key;
  }
}

TEST_F(KeyValueStoreTest, ReplaceRemoveAndRemoveAll) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  store->set("a", 1);
  store->set("a", "replaced");
  store->set("b", 2);
  store->set("c", 3);
  EXPECT_EQ(store->get("a"), Value("replaced"));
  EXPECT_TRUE(store->contains("a"));
  EXPECT_FALSE(store->contains("missing"));
  EXPECT_TRUE(store->get("missing").isAbsent());

  store->remove("b");
  store->set("c", Value());  // absent removes
  // Removing a key that was never stored is harmless and needs no check by the caller.
  store->remove("never-set");
  EXPECT_FALSE(store->contains("b"));
  EXPECT_FALSE(store->contains("c"));
  // Read through a second object on the same file, so the answer comes from what was written and
  // not from state held by the first.
  EXPECT_TRUE(KeyValueStore(store->path()).contains("a"));

  store->removeAll();
  EXPECT_FALSE(store->contains("a"));
  EXPECT_FALSE(KeyValueStore(store->path()).contains("a"));
}

TEST_F(KeyValueStoreTest, KeysAreDataNotStatementText) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  // Spliced into SQL text, this key would close the string literal and drop the table. Bound as a
  // parameter it is an ordinary key, and "other" stays readable beside it.
  const std::string hostile = "x'); DROP TABLE kv; --";
  store->set(hostile, "v");
  store->set("other", "w");
  EXPECT_EQ(store->get(hostile), Value("v"));
  EXPECT_EQ(store->get("other"), Value("w"));
  // "%" matches any text in an SQL LIKE pattern. Removal has to compare whole keys, or this call
  // would delete the other rows too.
  store->remove("%");
  EXPECT_TRUE(store->contains("other"));
}

TEST_F(KeyValueStoreTest, DatabaseAndJournalFilesArePrivate) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  // A write comes first so that the journal files exist; they can hold the same values as the
  // database and need the same mode.
  store->set("token", "secret");
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    ASSERT_TRUE(fs::exists(store->path() + suffix)) << suffix;
    EXPECT_EQ(fileMode(store->path() + suffix), 0600u) << suffix;
  }
  // A file left with a wider mode is narrowed when the store opens it again.
  fs::permissions(store->path(), fs::perms(0644));
  KeyValueStore reopened(store->path());
  EXPECT_EQ(fileMode(store->path()), 0600u);
}

TEST_F(KeyValueStoreTest, DamagedValueReadsAsAbsentWithALogLineAndOthersStayReadable) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  store->set("good", "kept");
  store->set("bad", "lost");
  // Changed over a separate connection while the store is open. The store must notice on its next
  // read, so it cannot answer from a remembered "lost".
  execute(store->path(), "UPDATE kv SET value = x'626c6973743030ff' WHERE key = 'bad'");

  ScopedSystemLogCapture log;
  EXPECT_TRUE(store->get("bad").isAbsent());
  EXPECT_EQ(log.lines().size(), 1u);
  // The row is still there, so contains() says true although get() gives absent: the first looks
  // for the key, the second also has to decode the value.
  EXPECT_TRUE(store->contains("bad"));
  EXPECT_EQ(store->get("good"), Value("kept"));

  store->set("bad", "mended");
  EXPECT_EQ(store->get("bad"), Value("mended"));
}

TEST_F(KeyValueStoreTest, DamagedDatabaseFileLosesOnlyWhatCannotBeReadAndKeepsWorking) {
  const std::string path = testDevice.device().cachesPath() + "/Damaged.sqlite";
  constexpr int kKeys = 200;
  // 200 values of 200 bytes make 40,000 bytes before keys and overhead, enough to spread the table
  // over many pages.
  const Value stored(std::string(200, 'x'));
  auto keyOf = [](int i) { return "k" + std::to_string(i); };
  std::string valid;
  {
    KeyValueStore store(path);
    for (int i = 0; i < kKeys; ++i) store.set(keyOf(i), stored);
  }
  // Taken after the block has ended the store, so the bytes do not come from a file still being
  // written.
  valid = fileContents(path);
  constexpr size_t kPage = 4096;
  // The last case overwrites bytes 40960 to 45055, the eleventh page. The file must reach beyond
  // that, or the case would append to it instead of damaging it.
  ASSERT_GT(valid.size(), 12 * kPage);
  const struct {
    const char* name;
    std::string contents;
    // True where the damage is confined to one page. Such a store must lose at least one key but
    // fewer than 50 of the 200; the other cases set no limit on the loss.
    bool mostSurvive;
  } cases[] = {
      {"garbage", std::string(kPage, '\x5a'), false},
      {"truncated inside the header", valid.substr(0, 60), false},
      {"truncated to half", valid.substr(0, valid.size() / 2), false},
      {"one page overwritten",
       valid.substr(0, 10 * kPage) + std::string(kPage, '\x5a') + valid.substr(11 * kPage), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* suffix : {"", "-wal", "-shm", ".damaged", ".damaged-wal"}) {
      // Clears what the previous case left. A stale journal could otherwise be applied to the new
      // contents, and an old ".damaged" file could be mistaken for a new one. Removing a file that
      // does not exist is no error.
      fs::remove(path + suffix);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;

    ScopedSystemLogCapture log;
    KeyValueStore store(path);
    std::vector<int> lost;
    for (int i = 0; i < kKeys; ++i) {
      Value value = store.get(keyOf(i));
      if (value.isAbsent()) {
        lost.push_back(i);
      } else {
        // A value is either absent or exactly what was stored; damage must never surface as
        // altered content.
        EXPECT_EQ(value, stored);
      }
    }
    EXPECT_FALSE(log.lines().empty());
    if (c.mostSurvive) {
      EXPECT_FALSE(lost.empty());
      EXPECT_LT(lost.size(), 50u);
    }

    // Writing the lost values again mends the store, whether or not the write meets the damage.
    for (int i : lost) store.set(keyOf(i), stored);
    store.set("after", "written");
    // A second object on the file, so the repaired values are proved to be stored there and
    // readable after another opening.
    KeyValueStore restarted(path);
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(restarted.get(keyOf(i)), stored) << keyOf(i);
    EXPECT_EQ(restarted.get("after"), Value("written"));
  }
}

// The files of `from`, as a crash or a copy would leave them, laid out under `to`.
void copyStoreFiles(const std::string& from, const std::string& to) {
  // The targets go first because copy_file fails on an existing file.
  for (const char* suffix : {"", "-wal", "-shm", ".damaged", ".damaged-wal"}) fs::remove(to + suffix);
  // The "-shm" file is left out: it is SQLite's index over the journal and is rebuilt from it. The
  // journal itself may be absent, hence the check.
  for (const char* suffix : {"", "-wal"}) {
    if (fs::exists(from + suffix)) fs::copy_file(from + suffix, to + suffix);
  }
}

TEST_F(KeyValueStoreTest, CheckpointLeavesEveryValueInTheDatabaseFileAlone) {
  const std::string path = testDevice.device().cachesPath() + "/Folded.sqlite";
  const std::string alone = testDevice.device().cachesPath() + "/Alone.sqlite";
  KeyValueStore store(path);
  for (const auto& [key, value] : sampleValues()) store.set(key, value);
  // The store stays open, so it is this call, and not the folding done on closing, that must bring
  // the values into the database file.
  store.checkpoint();
  // A restore of the database file without its journal.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(alone + suffix);
  fs::copy_file(path, alone);
  ScopedSystemLogCapture log;
  KeyValueStore restored(alone);
  for (const auto& [key, value] : sampleValues()) EXPECT_EQ(restored.get(key), value) << key;
  // A missing journal is not a loss in itself. After a checkpoint nothing depended on it, so
  // opening the copy must stay silent.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, ALostOrDamagedJournalIsLoggedWithWhatWasLostAndTheStoreStartsOver) {
  const std::string path = testDevice.device().cachesPath() + "/Journal.sqlite";
  const std::string crashed = testDevice.device().cachesPath() + "/Crashed.sqlite";
  KeyValueStore store(path);  // opening folds the journal: "kept" is in the database file
  store.set("kept", "in the database");
  store.checkpoint();
  // Written after the checkpoint, so these 20 values, 6,000 bytes of text, are in the journal when
  // the files are copied. That gives the damage below something to destroy.
  for (int i = 0; i < 20; ++i) store.set("recent" + std::to_string(i), std::string(300, 'r'));
  const int64_t journalBytes = static_cast<int64_t>(fs::file_size(path + "-wal"));
  ASSERT_GT(journalBytes, 4096);

  const struct {
    const char* name;
    // Run after fresh copies are laid out, so one case's damage does not carry into the next. The
    // original store stays open and is never touched.
    std::function<void()> damage;
    const char* logged;
    // Whether "kept" must still be readable. It was checkpointed, so it survives a ruined journal
    // but not the deletion of the database file.
    bool keepsDatabase;
  } cases[] = {
      {"journal cut short", [&] { fs::resize_file(crashed + "-wal", journalBytes / 2 + 7); },
       "is damaged", true},
      {"journal zeroed",
       [&] { std::ofstream(crashed + "-wal", std::ios::binary | std::ios::trunc) << std::string(journalBytes, '\0'); },
       "is damaged", true},
      {"database deleted beside its journal", [&] { fs::remove(crashed); }, "is missing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    copyStoreFiles(path, crashed);
    c.damage();
    ScopedSystemLogCapture log;
    {
      KeyValueStore reopened(crashed);
      EXPECT_EQ(reopened.get("kept").isAbsent(), !c.keepsDatabase);
      reopened.set("after", "written");
    }
    bool named = false;
    for (const std::string& line : log.lines()) {
      // One and the same line must hold both the path and the phrase; finding them in two
      // different lines does not count.
      named = named || (line.find(crashed) != std::string::npos && line.find(c.logged) != std::string::npos);
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(log.lines());
    // The damaged files are kept aside; the store goes on in a fresh one that keeps new values.
    EXPECT_TRUE(fs::exists(crashed + ".damaged-wal"));
    EXPECT_EQ(KeyValueStore(crashed).get("after"), Value("written"));
  }
}

TEST_F(KeyValueStoreTest, ADatabaseWhoseTableWasOnlyInALostJournalIsLogged) {
  // As an earlier version left it: the table and every value only in the journal.
  const std::string path = testDevice.device().cachesPath() + "/Unfolded.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Switching to WAL mode writes the database file, and turning automatic checkpoints off keeps
    // the table that follows in the journal. The copy made next, with the connection still open,
    // therefore has a valid header but no table.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string copy = path + ".copy";
    fs::remove(copy);
    fs::copy_file(path, copy);
    sqlite3_close(db);  // the last close folds the journal in; the copy has none
    fs::remove(path + "-wal");
    // Puts the copy in place of the folded file, which does contain the table.
    fs::rename(copy, path);
  }
  // An empty file would look like a store never used before; content without a table is what makes
  // the loss detectable.
  ASSERT_GT(fs::file_size(path), 0u);
  ScopedSystemLogCapture log;
  KeyValueStore store(path);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines()[0].find("holds no table of values"), std::string::npos) << log.lines()[0];
  store.set("after", "written");
  EXPECT_EQ(KeyValueStore(path).get("after"), Value("written"));
}

TEST_F(KeyValueStoreTest, ConcurrentWritersAndReadersLoseNothing) {
  std::shared_ptr<KeyValueStore> store = KeyValueStore::open("ZQCache");
  constexpr int kThreads = 8;
  constexpr int kKeysEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while earlier threads are
    // running.
    threads.emplace_back([t] {
      // Each thread opens the store itself, as callers on several queues do.
      std::shared_ptr<KeyValueStore> own = KeyValueStore::open("ZQCache");
      for (int i = 0; i < kKeysEach; ++i) {
        const std::string key = std::to_string(t) + "-" + std::to_string(i);
        own->set(key, Dictionary{{"thread", t}, {"i", i}});
        EXPECT_EQ(own->get(key), Value(Dictionary{{"thread", t}, {"i", i}}));
        // Reads a key that the first thread may be writing at that moment. The result is not
        // checked, since the key may not exist yet.
        own->get("0-0");
      }
    });
  }
  // The joins come before verification, so all 8 * 50 = 400 writes have finished when the file is
  // read through a new store.
  for (std::thread& thread : threads) thread.join();

  KeyValueStore restarted(store->path());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysEach; ++i) {
      const std::string key = std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(restarted.get(key), Value(Dictionary{{"thread", t}, {"i", i}})) << key;
    }
  }
}

}  // namespace
}  // namespace platform
