// The key-value store: persistence, damaged files, durability under SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "platform/random.h"
#include "platform/store.h"
#include "tests/harness.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

TEST(Store, KeysPersistAcrossReopen) {
  std::string dir = test::tempDir();
  {
    eng::Store s;
    ASSERT_TRUE(s.openDir(dir));
    EXPECT_FALSE(s.hasKey("level"));
    EXPECT_EQ(s.getInt("level"), 0) << "absent keys read as the fallback";
    s.setInt("level", 7);
    s.setInt("rib", -2147483647 - 1);
    s.setInt("gem", 2147483647);
    s.setInt("level", 8);
  }
  eng::Store s;
  ASSERT_TRUE(s.openDir(dir));
  EXPECT_TRUE(s.hasKey("level"));
  EXPECT_EQ(s.getInt("level"), 8);
  EXPECT_EQ(s.getInt("rib"), -2147483647 - 1);
  EXPECT_EQ(s.getInt("gem"), 2147483647);
  auto all = s.all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].first, "gem") << "listed sorted by key";
  fs::remove_all(dir);
}

TEST(Store, KeysAreCaseSensitiveAndBoundNotSpliced) {
  eng::Store s;
  s.openMemory();
  s.setInt("Level", 1);
  s.setInt("level", 2);
  s.setInt("x'); DROP TABLE kv; --", 3);
  EXPECT_EQ(s.getInt("Level"), 1);
  EXPECT_EQ(s.getInt("level"), 2);
  EXPECT_EQ(s.getInt("x'); DROP TABLE kv; --"), 3);
  EXPECT_EQ(s.all().size(), 3u);
}

// A save that cannot be used is moved aside (never deleted) and the game
// starts from defaults; one that is merely unwritable is left alone.
TEST(Store, DamagedSavesAreMovedAsideNotLost) {
  struct Case {
    const char* what;
    std::string bytes;
    bool movedAside;
  } cases[] = {
      {"garbage", std::string(3000, 'x') + "not a database", true},
      {"empty file", "", false},  // an empty file simply becomes a new database
      {"truncated header", "SQLite format 3", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = test::tempDir();
    writeFile(dir + "/progress.db", c.bytes);
    testing::internal::CaptureStderr();
    eng::Store s;
    bool ok = s.openDir(dir);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(s.persistent());
    s.setInt("level", 3);
    EXPECT_EQ(s.getInt("level"), 3);
    EXPECT_EQ(fs::exists(dir + "/progress.db.bad1"), c.movedAside);
    if (c.movedAside) {
      EXPECT_NE(err.find("progress.db.bad1"), std::string::npos) << err;
      std::ifstream kept(dir + "/progress.db.bad1", std::ios::binary);
      std::string back((std::istreambuf_iterator<char>(kept)), {});
      EXPECT_EQ(back, c.bytes) << "the player's old file is kept byte for byte";
    }
    fs::remove_all(dir);
  }
}

TEST(Store, ASaveThatCannotBeOpenedWaitsAndIsRetried) {
  std::string dir = test::tempDir();
  fs::create_directory(dir + "/progress.db");  // a folder where the file should be
  testing::internal::CaptureStderr();
  eng::Store s;
  EXPECT_FALSE(s.openDir(dir));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("a folder is in its place"), std::string::npos) << err;
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.waitingToOpen());
  EXPECT_TRUE(s.writesFailing()) << "the map's notice shows";
  s.setInt("level", 2);
  EXPECT_EQ(s.getInt("level"), 2) << "the game goes on, the change held";
  s.retryDue(1000);
  EXPECT_TRUE(s.waitingToOpen());
  fs::remove_all(dir + "/progress.db");
  testing::internal::CaptureStderr();
  s.retryDue(2000);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(s.waitingToOpen());
  EXPECT_FALSE(s.writesFailing());
  EXPECT_TRUE(s.persistent());
  EXPECT_FALSE(s.hasPending()) << "the held change was written";
  s.close();
  eng::Store again;
  ASSERT_TRUE(again.openDir(dir));
  EXPECT_EQ(again.getInt("level"), 2);
  again.close();
  fs::remove_all(dir);

  if (geteuid() != 0) {  // root ignores folder permissions
    std::string ro = test::tempDir();
    {
      eng::Store w;
      ASSERT_TRUE(w.openDir(ro));
      w.setInt("level", 9);
    }
    chmod(ro.c_str(), 0500);
    testing::internal::CaptureStderr();
    eng::Store r;
    r.openDir(ro);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.getInt("level"), 9) << "what the save holds is read without opening it";
    EXPECT_EQ(r.openProblem(), "its folder is read-only");
    r.setInt("rib", 77);
    chmod(ro.c_str(), 0700);
    r.close();  // the quit tries once more
    EXPECT_FALSE(fs::exists(ro + "/progress.db.bad1")) << "an unwritable save is not mistaken for a damaged one";
    eng::Store again;
    ASSERT_TRUE(again.openDir(ro));
    EXPECT_EQ(again.getInt("level"), 9);
    EXPECT_EQ(again.getInt("rib"), 77);
    fs::remove_all(ro);
  }
}

// Killing the writer at any moment leaves a store that opens and holds only
// values that were written: each key k<j> only ever receives values v with
// v % 16 == j, increasing.
TEST(Store, SurvivesSigkillAtRandomMoments) {
  std::string dir = test::tempDir();
  eng::Random r(42);
  int lastSeen[16] = {};
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::Store s;
      if (!s.openDir(dir)) _exit(3);
      int start = s.getInt("counter");
      for (int i = start + 1;; ++i) {
        s.setInt(eng::numbered("k", i % 16), i);
        if (i % 5 == 0) {
          s.begin();
          s.setInt("counter", i);
          s.setInt("pair", i);
          s.commit();
        }
      }
    }
    usleep(static_cast<useconds_t>(2000 + r.range(0, 30000)));
    kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st)) << "round " << round;
    eng::Store s;
    testing::internal::CaptureStderr();
    bool ok = s.openDir(dir);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << err;
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_FALSE(fs::exists(dir + "/progress.db.bad1"));
    for (int j = 0; j < 16; ++j) {
      std::string k = eng::numbered("k", j);
      if (!s.hasKey(k)) continue;
      int v = s.getInt(k);
      EXPECT_EQ(((v % 16) + 16) % 16, j) << k << "=" << v << " was never written";
      EXPECT_GE(v, lastSeen[j]) << "a committed value went back";
      lastSeen[j] = v;
    }
    EXPECT_EQ(s.getInt("counter"), s.getInt("pair")) << "a group of writes lands whole or not at all";
  }
  fs::remove_all(dir);
}

// Another connection on the same file, as another program would have.
struct OtherProgram {
  sqlite3* db = nullptr;
  explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherProgram() { sqlite3_close(db); }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The stored value of `key`, or -1 when it is not there.
  int value(const char* key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
  }
};

// An event's writes reach the file together, and once they have, the
// database file alone (without its log) holds them: a backup of that one
// file is a whole save.
TEST(Store, AnEventLandsWholeAndTheFileAloneHoldsIt) {
  std::string dir = test::tempDir();
  eng::Store s;
  ASSERT_TRUE(s.openDir(dir));
  eng::setStore(&s);
  s.setInt("level", 1);
  OtherProgram other(dir + "/progress.db");
  {
    eng::StoreEvent event;
    s.setInt("cat0lvl", 2);
    s.setInt("rib", 72);
    EXPECT_EQ(s.getInt("rib"), 72) << "the game reads its own change at once";
    EXPECT_EQ(other.value("cat0lvl"), -1);
    EXPECT_EQ(other.value("rib"), -1) << "nothing of the event is in the file before it ends";
  }
  EXPECT_EQ(other.value("cat0lvl"), 2);
  EXPECT_EQ(other.value("rib"), 72);
  std::string copy = test::tempDir();
  fs::copy_file(dir + "/progress.db", copy + "/progress.db");
  OtherProgram backup(copy + "/progress.db");
  EXPECT_EQ(backup.value("rib"), 72) << "progress.db alone is complete at rest";
  eng::setStore(nullptr);
  fs::remove_all(dir);
  fs::remove_all(copy);
}

// Another program holding the write lock: the write gives up after a short
// wait, the change stays pending (and is what the game reads), the status
// says so, and a later retry writes it.
TEST(Store, ChangesThatCannotBeWrittenStayPendingAndAreRetried) {
  std::string dir = test::tempDir();
  eng::Store s;
  ASSERT_TRUE(s.openDir(dir));
  s.setInt("level", 4);
  OtherProgram other(dir + "/progress.db");
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  uint64_t v0 = s.statusVersion();
  testing::internal::CaptureStderr();
  s.setInt("level", 5);
  s.setInt("gem", 70);
  EXPECT_TRUE(s.writesFailing());
  EXPECT_NE(s.statusVersion(), v0);
  EXPECT_TRUE(s.hasPending());
  EXPECT_EQ(s.getInt("level"), 5) << "never read over by the stale file";
  s.retryDue(0);
  EXPECT_TRUE(s.writesFailing()) << "still held";
  ASSERT_TRUE(other.exec("ROLLBACK"));
  s.retryDue(1);
  EXPECT_TRUE(s.writesFailing()) << "retries are spaced out";
  s.retryDue(1000);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(s.writesFailing());
  EXPECT_FALSE(s.hasPending());
  EXPECT_EQ(other.value("level"), 5);
  EXPECT_EQ(other.value("gem"), 70);
  EXPECT_NE(err.find("could not write progress"), std::string::npos) << err;
  EXPECT_NE(err.find("written again"), std::string::npos) << err;
  fs::remove_all(dir);
}

TEST(Store, UserDataFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* want;
  } cases[] = {
      {"/data", "/home/p", "/data/pawchain/pawchain/"},
      {"/data/", "/home/p", "/data/pawchain/pawchain/"},
      {"", "/home/p", "/home/p/.local/share/pawchain/pawchain/"},          // empty: ignored
      {"rel/dir", "/home/p", "/home/p/.local/share/pawchain/pawchain/"},   // relative: ignored
      {nullptr, "/home/p", "/home/p/.local/share/pawchain/pawchain/"},
      {"", "", ""},
      {nullptr, "relative-home", ""},
  };
  std::string keepXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
  std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(eng::userDataFolder("pawchain", "pawchain"), c.want);
  }
  if (hadXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  setenv("HOME", keepHome.c_str(), 1);
}

// One game per save folder: a second lock on it is refused until the first
// is released (a killed game releases it too).
TEST(Store, OneSessionLockPerSaveFolder) {
  std::string dir = test::tempDir();
  eng::SaveLock a, b;
  EXPECT_EQ(a.acquire(dir), eng::SaveLock::Held);
  EXPECT_EQ(b.acquire(dir), eng::SaveLock::HeldElsewhere);
  a.release();
  EXPECT_EQ(b.acquire(dir), eng::SaveLock::Held);
  fs::remove_all(dir);
}

// Damage anywhere in a save and its log (flipped bytes, a cut log): the game
// always gets a working store, and never crashes reading the damage.
TEST(Store, RandomDamageToASaveAndItsLogNeverStopsTheGame) {
  std::string src = test::tempDir();
  OtherProgram writer(src + "/progress.db");  // never checkpoints: the newest values stay in the log
  ASSERT_TRUE(writer.exec("PRAGMA journal_mode=WAL"));
  ASSERT_TRUE(writer.exec("PRAGMA wal_autocheckpoint=0"));
  ASSERT_TRUE(writer.exec("CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)"));
  for (int i = 0; i < 6; ++i) {
    std::string sql = "INSERT INTO kv VALUES ('level', " + std::to_string(17 + 1000 * i) +
                      "), ('rib', " + std::to_string(100 + i) + ") ON CONFLICT(k) DO UPDATE SET v = excluded.v";
    ASSERT_TRUE(writer.exec(sql.c_str()));
  }
  auto slurp = [](const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
  };
  const std::string db = slurp(src + "/progress.db"), wal = slurp(src + "/progress.db-wal");
  ASSERT_GT(wal.size(), 32u);
  eng::Random r(7);
  int salvaged = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    std::string d = db, w = wal;
    std::string& victim = r.range(0, 3) == 0 ? d : w;
    for (int n = r.range(1, 9); n > 0; --n)
      victim[static_cast<size_t>(r.range(0, static_cast<int>(victim.size())))] ^= static_cast<char>(r.range(1, 256));
    if (r.range(0, 4) == 0) w.resize(static_cast<size_t>(r.range(0, static_cast<int>(w.size()))));
    std::string dir = test::tempDir();
    writeFile(dir + "/progress.db", d);
    writeFile(dir + "/progress.db-wal", w);
    testing::internal::CaptureStderr();
    {
      eng::Store s;
      EXPECT_TRUE(s.openDir(dir));
      s.setInt("round", round);
      EXPECT_EQ(s.getInt("round"), round);
      salvaged += s.salvaged() ? 1 : 0;
    }
    testing::internal::GetCapturedStderr();
    eng::Store again;
    EXPECT_TRUE(again.openDir(dir));
    EXPECT_EQ(again.getInt("round"), round) << "the repaired save keeps what is written next";
    fs::remove_all(dir);
  }
  EXPECT_GT(salvaged, 0);
  fs::remove_all(src);
}

}  // namespace
