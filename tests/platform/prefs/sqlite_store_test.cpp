// SqliteStore against real files, checked from a second SQLite connection as another tool would.
#include "platform/prefs/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

// A connection of the test's own, to look at or tamper with the file behind the store's back.
class Db {
 public:
  // Opening creates a file that does not exist yet, which lets tests prepare a database before the
  // store sees it. The timeout makes a statement wait up to a second for a lock before it fails.
  explicit Db(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
    sqlite3_busy_timeout(_db, 1000);
  }
  ~Db() { sqlite3_close(_db); }
  // Two copies would close the same handle twice, so the connection cannot be copied.
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    // The message is allocated by SQLite and must go back through its own free function, which
    // accepts null when there was no error.
    sqlite3_free(error);
  }
  // Every row, its columns joined by '|'; `bound` fills ?1.
  std::vector<std::string> Rows(const std::string& sql, const std::string* bound = nullptr) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    // The explicit length means the text needs no terminator, and SQLITE_TRANSIENT has SQLite take
    // its own copy.
    if (bound) sqlite3_bind_text(stmt, 1, bound->data(), static_cast<int>(bound->size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) row += '|';
        // The text is fetched before its byte count because the fetch may convert the value, and
        // the count must describe the converted text. Counting bytes also keeps embedded NULs. A
        // null pointer is an SQL NULL, written as the four letters NULL.
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row.append(text ? reinterpret_cast<const char*>(text) : "NULL",
                   text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)) : 4);
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
  }
  std::vector<std::string> Pairs() { return Rows("SELECT key, value FROM prefs ORDER BY key"); }

 private:
  sqlite3* _db = nullptr;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Picks the setter from the type the value holds, so a single table of cases can mix ints, floats
// and strings.
void Set(Store& store, const std::string& key, const Value& value) {
  switch (TypeOf(value)) {
    case ValueType::Int: store.SetInt(key, std::get<int>(value)); break;
    case ValueType::Float: store.SetFloat(key, std::get<float>(value)); break;
    case ValueType::String: store.SetString(key, std::get<std::string>(value)); break;
  }
}

// Counts messages at Warning or above by adding each comparison as 0 or 1. Tests that must rule
// out messages of every level check Messages().size() instead.
int Warnings(const log::ScopedLogCapture& capture) {
  int n = 0;
  for (const log::Message& m : capture.Messages()) n += m.level >= log::Level::Warning;
  return n;
}

// Gives each test a fresh temporary folder and removes it with everything in it afterwards, so no
// saved file leaks from one test into the next.
class PrefsSqliteStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the string holds the
    // real folder name afterwards.
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _folder = pattern;
  }
  void TearDown() override { fs::remove_all(_folder); }

  fs::path File() const { return _folder / "prefs.sqlite"; }
  // Path of the n-th damaged file kept aside; Copy(1) ends in prefs.sqlite.corrupt-1.
  fs::path Copy(int n) const { return _folder / ("prefs.sqlite.corrupt-" + std::to_string(n)); }

  // A file holding coins=5, as an earlier session would have left it.
  void SaveCoins() {
    // There is no Commit here: the value is written when the store is destroyed at the end of the
    // function.
    auto store = SqliteStore::Open(_folder);
    store->SetInt("coins", 5);
  }

  fs::path _folder;
};

TEST_F(PrefsSqliteStore, TypedValuesRoundTripWithTheirSqliteTypes) {
  struct Case {
    std::string key;
    Value value;
    const char* sqlite_type;
  };
  // Covers values that could change on the way through the file. 3.f must be stored as real or it
  // would come back as an int, "12" must stay text, and 0.1f must survive widening to a double and
  // back. The length 3 in with-nul is needed because a plain literal would stop at the NUL. The
  // last key holds quotes and SQL, which must be treated as data.
  const Case cases[] = {
      {"level", 42, "integer"},
      {"int-min", INT_MIN, "integer"},
      {"int-max", INT_MAX, "integer"},
      {"volume", 0.1f, "real"},
      {"whole-float", 3.f, "real"},
      {"infinite", std::numeric_limits<float>::infinity(), "real"},
      {"name", std::string("Corlith \xE2\x9C\x93"), "text"},
      {"empty", std::string(), "text"},
      {"with-nul", std::string("a\0b", 3), "text"},
      {"digits", std::string("12"), "text"},
      {"it's'; DROP TABLE prefs; --", std::string("x"), "text"},
  };
  {
    auto store = SqliteStore::Open(_folder);
    ASSERT_TRUE(store->IsPersistent());
    for (const Case& c : cases) Set(*store, c.key, c.value);
    EXPECT_TRUE(store->Commit());
  }
  Db db(File());
  // WAL mode is recorded in the file itself, so a second connection sees the mode the store chose.
  EXPECT_EQ(db.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{"prefs"});
  for (const Case& c : cases)
    EXPECT_EQ(db.Rows("SELECT typeof(value) FROM prefs WHERE key = ?1", &c.key),
              std::vector<std::string>{c.sqlite_type})
        << c.key;

  auto store = SqliteStore::Open(_folder);
  EXPECT_EQ(store->Keys().size(), std::size(cases));
  for (const Case& c : cases) {
    const Value* value = store->Find(c.key);
    ASSERT_NE(value, nullptr) << c.key;
    // Comparing whole values checks the held type too: an int 3 in place of 3.f would fail.
    EXPECT_EQ(*value, c.value) << c.key;
  }
}

TEST_F(PrefsSqliteStore, ClosingCommits) {
  {
    auto store = SqliteStore::Open(_folder);
    store->SetString("hero", "Corlith");
  }
  EXPECT_EQ(SqliteStore::Open(_folder)->GetString("hero"), "Corlith");
}

TEST_F(PrefsSqliteStore, UncommittedChangesStayOutOfTheFileAndACommitIsOneTransaction) {
  auto store = SqliteStore::Open(_folder);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Commit());
  store->SetInt("b", 2);
  Db db(File());
  EXPECT_EQ(db.Pairs(), std::vector<std::string>{"a|1"});

  // A key the file refuses, among others: all of the batch goes in, or none of it.
  db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, 'no'); END");
  // The refused key sits between two good ones, both in the order set and in key order, so a batch
  // written piecemeal would leave some of its rows behind.
  store->SetInt("a-first", 3);
  store->SetInt("poison", 4);
  store->SetInt("z-last", 5);
  {
    log::ScopedLogCapture capture;
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(Warnings(capture), 1);
    EXPECT_TRUE(capture.Contains(File().string(), log::Level::Warning));
  }
  // Even b, which was pending before the trigger existed, must be absent, since it belongs to the
  // same failed batch.
  EXPECT_EQ(db.Pairs(), std::vector<std::string>{"a|1"});
  EXPECT_TRUE(store->HasPendingChanges());

  // The delete takes the place of the pending insert of poison, so the trigger no longer fires and
  // the three other changes go through.
  store->DeleteKey("poison");
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(db.Pairs(), (std::vector<std::string>{"a|1", "a-first|3", "b|2", "z-last|5"}));
}

TEST_F(PrefsSqliteStore, DeleteKeyAndDeleteAllArePersisted) {
  {
    auto store = SqliteStore::Open(_folder);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Commit());
    // Left uncommitted on purpose of the check below: closing the store has to persist a delete
    // just as it does a set.
    store->DeleteKey("b");
  }
  EXPECT_EQ(Db(File()).Pairs(), (std::vector<std::string>{"a|1", "c|3"}));
  {
    auto store = SqliteStore::Open(_folder);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    store->DeleteAll();
    store->SetInt("d", 4);
  }
  EXPECT_EQ(Db(File()).Pairs(), std::vector<std::string>{"d|4"});
  EXPECT_EQ(SqliteStore::Open(_folder)->Keys(), std::vector<std::string>{"d"});
}

TEST_F(PrefsSqliteStore, MissingFolderAndFileAreCreatedSilently) {
  fs::path folder = _folder / "save" / "slot";
  // A missing file is the normal first start, so unlike a damaged one it must not log anything at
  // all.
  log::ScopedLogCapture capture;
  auto store = SqliteStore::Open(folder);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->FilePath(), folder / "prefs.sqlite");
  EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite"));
  EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(PrefsSqliteStore, CorruptFileIsKeptAsideWithOneLogLineAndDefaultsServed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Four ways to be unusable, each failing at a later stage: not a database, a database without
  // the prefs table, a prefs table with the wrong columns, and a correct table with a broken page.
  const Case cases[] = {
      {"garbage", [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not a database"); }},
      {"other tables", [](const fs::path& file) { Db(file).Exec("CREATE TABLE scores(id INTEGER, points INTEGER)"); }},
      {"other columns",
       [](const fs::path& file) { Db(file).Exec("CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT)"); }},
      {"damaged page",
       [](const fs::path& file) {
         {
           // The inner scope closes this connection before the raw bytes are read and altered. The
           // page size has to be set before the first table is created, as it is fixed from then
           // on.
           Db db(file);
           db.Exec("PRAGMA page_size = 1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
           db.Exec(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
               "INSERT INTO prefs SELECT 'key' || i, printf('%.80d', i) FROM n");
         }
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8u * 1024);
         // With 1024-byte pages, byte 3072 starts the fourth page, and bytes 3080 to 3271 are
         // overwritten. The file header and the schema on page one stay intact, so the damage
         // shows only once the fourth page is read.
         for (std::size_t i = 3 * 1024 + 8; i < 3 * 1024 + 200; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
         WriteBytes(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the copy kept by the previous case, so each case can expect its own under number 1.
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    c.make(File());
    std::string original = ReadBytes(File());

    log::ScopedLogCapture capture;
    auto store = SqliteStore::Open(_folder);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Keys().empty());
    // In the damaged-page case key1 was really in the file; the default shows that no rows are
    // salvaged from it.
    EXPECT_EQ(store->GetInt("key1", -1), -1);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].level, log::Level::Warning);
    EXPECT_EQ(capture.Messages()[0].text.find('\n'), std::string::npos);
    // The closing quote matters: the copy's path begins with the file's path, so without it a
    // mention of the copy alone would match.
    EXPECT_TRUE(capture.Contains(File().string() + "'"));
    EXPECT_TRUE(capture.Contains(Copy(1).string()));
    EXPECT_TRUE(ReadBytes(Copy(1)) == original);  // not EXPECT_EQ: no binary dump

    store->SetInt("level", 2);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(Db(File()).Pairs(), std::vector<std::string>{"level|2"});
  }
}

TEST_F(PrefsSqliteStore, ASecondCorruptFileDoesNotOverwriteTheFirstCopy) {
  WriteBytes(File(), std::string(2048, '\x01'));
  // Opening moves the bad file to copy 1, and reset closes the store before the next damaged file
  // is written in its place.
  SqliteStore::Open(_folder).reset();
  WriteBytes(File(), std::string(2048, '\x02'));
  log::ScopedLogCapture capture;
  SqliteStore::Open(_folder).reset();
  EXPECT_TRUE(capture.Contains(Copy(2).string()));
  EXPECT_TRUE(ReadBytes(Copy(1)) == std::string(2048, '\x01'));
  EXPECT_TRUE(ReadBytes(Copy(2)) == std::string(2048, '\x02'));
}

TEST_F(PrefsSqliteStore, LockedFileIsServedFromMemoryAndReadBeforeItIsWritten) {
  // In DELETE mode BEGIN EXCLUSIVE shuts out readers and writers, while in WAL mode others can
  // still read. The store has to behave the same in both.
  for (const char* journal : {"DELETE", "WAL"}) {
    SCOPED_TRACE(journal);
    fs::remove_all(_folder);
    SaveCoins();
    Db holder(File());
    holder.Exec(std::string("PRAGMA journal_mode = ") + journal);
    holder.Exec("BEGIN EXCLUSIVE");

    // The lambda ends the capture as soon as Open returns, so messages from later commits are not
    // counted here.
    auto store = [&] {
      log::ScopedLogCapture capture;
      auto opened = SqliteStore::Open(_folder);
      EXPECT_EQ(capture.Messages().size(), 1u);
      EXPECT_TRUE(capture.Contains(File().string(), log::Level::Warning));
      return opened;
    }();
    EXPECT_FALSE(store->IsPersistent());
    // The saved 5 has not been loaded while the file is locked, so the caller's default is given.
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    store->SetInt("gems", 7);
    {
      log::ScopedLogCapture capture;
      EXPECT_FALSE(store->Commit());
      EXPECT_EQ(Warnings(capture), 1);
    }
    EXPECT_EQ(holder.Pairs(), std::vector<std::string>{"coins|5"});

    holder.Exec("ROLLBACK");
    // The first commit after the lock goes must load the file and then write. That is how coins
    // turns from unknown into 5 while the pending gems is added beside it.
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_EQ(holder.Pairs(), (std::vector<std::string>{"coins|5", "gems|7"}));
  }
}

TEST_F(PrefsSqliteStore, FolderThatCannotBeMadeLeavesTheStoreInMemory) {
  // A regular file already has the folder's name, so the folder cannot be created. The last check
  // makes sure the store did not remove or overwrite it.
  WriteBytes(_folder / "save", "a file where the folder should be");
  log::ScopedLogCapture capture;
  auto store = SqliteStore::Open(_folder / "save");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(capture.Messages().size(), 1u);
  store->SetInt("level", 3);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_FALSE(store->Commit());
  EXPECT_EQ(ReadBytes(_folder / "save"), "a file where the folder should be");
}

TEST_F(PrefsSqliteStore, FailedCommitLogsOnceAndKeepsTheChangesForTheNextCommit) {
  struct Case {
    const char* name;
    // fail breaks the file and heal undoes it; a lock taken by fail lasts as long as the
    // connection it leaves in the holder.
    std::function<void(std::unique_ptr<Db>&)> fail, heal;
  };
  const Case cases[] = {
      {"file removed",
       [this](std::unique_ptr<Db>&) {
         // WAL mode keeps recent writes in the -wal file and its index in -shm, so both go with
         // the main file. The store still has its connection open at this point.
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix);
       },
       [](std::unique_ptr<Db>&) {}},
      {"locked",
       [this](std::unique_ptr<Db>& holder) {
         holder = std::make_unique<Db>(File());
         holder->Exec("BEGIN EXCLUSIVE");
       },
       [](std::unique_ptr<Db>& holder) { holder.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(_folder);
    auto store = SqliteStore::Open(_folder);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Commit());

    std::unique_ptr<Db> holder;
    c.fail(holder);
    store->SetInt("b", 2);
    {
      log::ScopedLogCapture capture;
      EXPECT_FALSE(store->Commit());
      EXPECT_EQ(capture.Messages().size(), 1u);
      EXPECT_TRUE(capture.Contains(File().string(), log::Level::Warning));
    }
    EXPECT_TRUE(store->HasPendingChanges());
    c.heal(holder);
    EXPECT_TRUE(store->Commit());
    // In the removed case a was committed before the file vanished, and heal restores nothing.
    // Writing only the pending b would give b|2 alone, so the store has to put its whole content
    // into the new file.
    EXPECT_EQ(Db(File()).Pairs(), (std::vector<std::string>{"a|1", "b|2"}));
  }
}

TEST_F(PrefsSqliteStore, SavedValuesOfOtherTypesAreIgnoredOneLineEach) {
  // The last two are numbers out of range: 1099511627776 is 2 to the 40th, too wide for a 32-bit
  // int, and 1e300 is far above the largest float, about 3.4e38.
  const std::pair<std::string, std::string> bad[] = {
      {"blob", "X'00FF'"},
      {"null", "NULL"},
      {"wide", "1099511627776"},
      {"huge", "1e300"},
  };
  {
    Db db(File());
    // Here the value column allows NULL, otherwise the null row could not be inserted. The store
    // must accept this table as its own rather than set the file aside.
    db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)");
    db.Exec("INSERT INTO prefs VALUES('good', 1)");
    for (const auto& [key, literal] : bad) db.Exec("INSERT INTO prefs VALUES('" + key + "', " + literal + ")");
  }
  log::ScopedLogCapture capture;
  auto store = SqliteStore::Open(_folder);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"good"});
  // Four bad rows give four messages in total, so the good row and the opening itself log nothing.
  EXPECT_EQ(capture.Messages().size(), std::size(bad));
  for (const auto& [key, literal] : bad) EXPECT_EQ(capture.Count("'" + key + "'"), 1) << key;
}

}  // namespace
}  // namespace engine::prefs
