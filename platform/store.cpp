#include "platform/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {
Store* g_store = nullptr;
namespace fs = std::filesystem;

bool execOk(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Moves a damaged save and its journal files out of the way so nothing of
// the player's file is lost; the next free "progress.db.badN" name is used.
void moveAside(const std::string& path) {
  std::error_code ec;
  for (int i = 1; i < 1000; ++i) {
    std::string dst = path + ".bad" + std::to_string(i);
    if (fs::exists(dst, ec)) continue;
    fs::rename(path, dst, ec);
    if (ec) {
      std::fprintf(stderr, "pawchain: could not move %s aside: %s\n", path.c_str(), ec.message().c_str());
      return;
    }
    for (const char* suf : {"-wal", "-shm"}) {
      if (fs::exists(path + suf, ec)) fs::rename(path + suf, dst + suf, ec);
    }
    std::fprintf(stderr, "pawchain: the save file was unreadable and was kept as %s; starting with a fresh save\n",
                 dst.c_str());
    return;
  }
}
}  // namespace

Store& store() {
  if (!g_store) {
    static Store fallback;
    fallback.openMemory();
    g_store = &fallback;
  }
  return *g_store;
}
void setStore(Store* s) { g_store = s; }
Store* storeOrNull() { return g_store; }

Store::Store() = default;
Store::~Store() { close(); }

void Store::finalize() {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(all_);
  get_ = set_ = all_ = nullptr;
}

void Store::close() {
  finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  persistent_ = false;
  inTx_ = false;
}

bool Store::prepare() {
  if (!execOk(db_, "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)")) return false;
  return sqlite3_prepare_v2(db_, "SELECT v FROM kv WHERE k = ?1", -1, &get_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "INSERT INTO kv (k, v) VALUES (?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                            -1, &set_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "SELECT k, v FROM kv ORDER BY k", -1, &all_, nullptr) == SQLITE_OK;
}

void Store::openMemory() {
  close();
  sqlite3_open(":memory:", &db_);
  prepare();
  path_.clear();
}

// 0 = open, 1 = the file is not a usable database (move it aside), 2 = it
// could not be opened or written (missing rights, a full disk): keep it.
int Store::openAt(const std::string& path) {
  close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return 2;
  sqlite3_busy_timeout(db_, 2000);
  auto damaged = [](int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; };
  // The first statement tells a database from garbage (SQLITE_NOTADB) or a
  // damaged one (SQLITE_CORRUPT).
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return damaged(sqlite3_extended_errcode(db_) & 0xff) ? 1 : 2;
  }
  rc = sqlite3_step(st);
  bool fine = rc == SQLITE_ROW && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
  sqlite3_finalize(st);
  if (rc == SQLITE_ROW && !fine) return 1;
  if (rc != SQLITE_ROW) return damaged(rc & 0xff) ? 1 : 2;
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return damaged(rc & 0xff) ? 1 : 2;
  if (!execOk(db_, "PRAGMA synchronous=FULL")) return 2;
  if (!prepare()) return damaged(sqlite3_errcode(db_) & 0xff) ? 1 : 2;
  sqlite3_reset(all_);
  rc = sqlite3_step(all_);
  sqlite3_reset(all_);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return 0;
  return damaged(rc & 0xff) ? 1 : 2;
}

bool Store::openFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::fprintf(stderr, "pawchain: %s is a folder, not a save file; progress will not be saved this run\n",
                 path.c_str());
    openMemory();
    return false;
  }
  int r = openAt(path);
  if (r == 1) {
    close();
    moveAside(path);
    r = openAt(path);
  }
  if (r == 0) {
    path_ = path;
    persistent_ = true;
    return true;
  }
  std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
  close();
  std::fprintf(stderr, "pawchain: cannot open the save file %s (%s); progress will not be saved this run\n",
               path.c_str(), msg.c_str());
  openMemory();
  return false;
}

bool Store::openDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "pawchain: cannot use the save folder %s; progress will not be saved this run\n",
                 dir.c_str());
    openMemory();
    return false;
  }
  std::string p = dir;
  if (!p.empty() && p.back() != '/') p += '/';
  return openFile(p + "progress.db");
}

void Store::reportWriteFailure(const char* what) {
  if (warnedWrite_) return;
  warnedWrite_ = true;
  std::fprintf(stderr, "pawchain: could not write progress (%s): %s\n", what, db_ ? sqlite3_errmsg(db_) : "no store");
}

bool Store::hasKey(std::string_view key) {
  if (!get_) return false;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool has = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  return has;
}

int Store::getInt(std::string_view key, int fallback) {
  if (!get_) return fallback;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int v = fallback;
  if (sqlite3_step(get_) == SQLITE_ROW) {
    // Values are written as 32-bit integers; anything else stored by hand is
    // clamped rather than wrapped.
    sqlite3_int64 x = sqlite3_column_int64(get_, 0);
    if (x > 2147483647LL) x = 2147483647LL;
    if (x < -2147483648LL) x = -2147483648LL;
    v = static_cast<int>(x);
  }
  sqlite3_reset(get_);
  return v;
}

void Store::setInt(std::string_view key, int value) {
  if (observer_) observer_(key, value);
  if (!set_) return reportWriteFailure(std::string(key).c_str());
  sqlite3_reset(set_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, value);
  if (sqlite3_step(set_) != SQLITE_DONE) reportWriteFailure(std::string(key).c_str());
  sqlite3_reset(set_);
}

std::vector<std::pair<std::string, int>> Store::all() {
  std::vector<std::pair<std::string, int>> out;
  if (!all_) return out;
  sqlite3_reset(all_);
  while (sqlite3_step(all_) == SQLITE_ROW) {
    sqlite3_int64 x = sqlite3_column_int64(all_, 1);
    if (x > 2147483647LL) x = 2147483647LL;
    if (x < -2147483648LL) x = -2147483648LL;
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(all_, 0)), static_cast<int>(x));
  }
  sqlite3_reset(all_);
  return out;
}

void Store::begin() {
  if (db_ && !inTx_ && execOk(db_, "BEGIN IMMEDIATE")) inTx_ = true;
}

void Store::commit() {
  if (!inTx_) return;
  inTx_ = false;
  if (!execOk(db_, "COMMIT")) {
    reportWriteFailure("commit");
    execOk(db_, "ROLLBACK");
  }
}

}  // namespace eng
