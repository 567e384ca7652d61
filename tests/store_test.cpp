// The key-value store: persistence, damaged files, durability under SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

TEST(Store, UnusableLocationsFallBackToMemory) {
  std::string dir = test::tempDir();
  fs::create_directory(dir + "/progress.db");  // a folder where the file should be
  testing::internal::CaptureStderr();
  eng::Store s;
  EXPECT_FALSE(s.openDir(dir));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
  EXPECT_FALSE(s.persistent());
  s.setInt("level", 2);
  EXPECT_EQ(s.getInt("level"), 2) << "the game goes on with a store in memory";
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
    chmod(ro.c_str(), 0700);
    EXPECT_FALSE(fs::exists(ro + "/progress.db.bad1")) << "an unwritable save is not mistaken for a damaged one";
    eng::Store again;
    ASSERT_TRUE(again.openDir(ro));
    EXPECT_EQ(again.getInt("level"), 9);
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

}  // namespace
