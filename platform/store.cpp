#include "platform/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {
Store* g_store = nullptr;
std::vector<std::pair<std::string, std::function<void(std::string_view, int)>>> g_setHooks;
namespace fs = std::filesystem;

// Damaged saves kept aside, newest first; older ones are removed.
constexpr int kKeepDamaged = 5;
// Waiting for another program's write lock while opening (not yet playing).
constexpr int kOpenBusyMs = 250;
// Waiting for it at the quit, the last chance to write what is pending.
constexpr int kQuitBusyMs = 1000;
// Ticks between two attempts to write pending changes (half a second).
constexpr uint64_t kRetryTicks = 30;

bool execOk(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int clampInt(sqlite3_int64 x) {
  // Values are written as 32-bit integers; anything else stored by hand is
  // clamped rather than wrapped.
  if (x > 2147483647LL) return 2147483647;
  if (x < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(x);
}

bool readWhole(const std::string& path, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), {});
  return !f.bad();
}

uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t le32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// The frames of a write-ahead log, read the way SQLite reads them and, for
// salvage, frame by frame: each frame header stores the running checksum,
// so a frame can be checked on its own against the one before it. SQLite
// stops at the first bad frame and silently drops every commit after it.
struct WalFrames {
  uint32_t pageSize = 0;
  std::vector<size_t> valid;  // frames SQLite applies (up to its last good commit)
  uint32_t validPages = 0;    // database size in pages after that commit
  std::vector<size_t> readable;  // every frame sound on its own, up to the last such commit
  uint32_t readablePages = 0;
  bool losesCommits = false;  // sound commits lie past the point where SQLite stops
};

void walSum(bool big, const unsigned char* d, size_t n, uint32_t& s0, uint32_t& s1) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint32_t x0 = big ? be32(d + i) : le32(d + i);
    uint32_t x1 = big ? be32(d + i + 4) : le32(d + i + 4);
    s0 += x0 + s1;
    s1 += x1 + s0;
  }
}

WalFrames readWal(const std::string& wal) {
  WalFrames w;
  if (wal.size() < 32) return w;
  const auto* b = reinterpret_cast<const unsigned char*>(wal.data());
  uint32_t magic = be32(b);
  if (magic != 0x377f0682u && magic != 0x377f0683u) return w;
  bool big = magic & 1;
  uint32_t ps = be32(b + 8);
  if (ps < 512 || ps > 65536 || (ps & (ps - 1)) != 0) return w;
  w.pageSize = ps;
  uint32_t h0 = 0, h1 = 0;
  walSum(big, b, 24, h0, h1);
  bool headerOk = h0 == be32(b + 24) && h1 == be32(b + 28);
  const uint32_t salt1 = be32(b + 16), salt2 = be32(b + 20);
  const size_t frame = 24 + size_t{ps};
  const size_t n = (wal.size() - 32) / frame;
  bool chain = headerOk;
  uint32_t c0 = h0, c1 = h1;
  long lastValidCommit = -1, lastReadableCommit = -1;
  std::vector<size_t> sound;
  for (size_t i = 0; i < n; ++i) {
    const size_t off = 32 + i * frame;
    const unsigned char* f = b + off;
    bool saltOk = be32(f + 8) == salt1 && be32(f + 12) == salt2 && be32(f) != 0;
    // On its own: seeded with the checksum stored before it.
    uint32_t s0 = i == 0 ? be32(b + 24) : be32(f - frame + 16);
    uint32_t s1 = i == 0 ? be32(b + 28) : be32(f - frame + 20);
    walSum(big, f, 8, s0, s1);
    walSum(big, f + 24, ps, s0, s1);
    bool selfOk = saltOk && s0 == be32(f + 16) && s1 == be32(f + 20);
    if (chain) {
      uint32_t t0 = c0, t1 = c1;
      walSum(big, f, 8, t0, t1);
      walSum(big, f + 24, ps, t0, t1);
      if (saltOk && t0 == be32(f + 16) && t1 == be32(f + 20)) {
        c0 = t0;
        c1 = t1;
        if (be32(f + 4) != 0) lastValidCommit = static_cast<long>(i);
      } else {
        chain = false;
      }
    }
    if (selfOk) {
      sound.push_back(off);
      if (be32(f + 4) != 0) lastReadableCommit = static_cast<long>(i);
    }
  }
  for (long i = 0; i <= lastValidCommit; ++i) w.valid.push_back(32 + static_cast<size_t>(i) * frame);
  if (lastValidCommit >= 0) w.validPages = be32(b + 32 + static_cast<size_t>(lastValidCommit) * frame + 4);
  for (size_t off : sound)
    if (static_cast<long>((off - 32) / frame) <= lastReadableCommit) w.readable.push_back(off);
  if (lastReadableCommit >= 0) w.readablePages = be32(b + 32 + static_cast<size_t>(lastReadableCommit) * frame + 4);
  w.losesCommits = lastReadableCommit > lastValidCommit;
  return w;
}

// The database file with the given log frames laid over it, as one image.
std::string buildImage(const std::string& db, const std::string& wal, const WalFrames& w,
                       const std::vector<size_t>& frames, uint32_t pages) {
  std::string img = db;
  if (!frames.empty() && w.pageSize) {
    // A damaged log may claim any size: no more pages than the file and the
    // frames hold, and never more than a save could plausibly be.
    uint32_t most = static_cast<uint32_t>(db.size() / w.pageSize);
    for (size_t off : frames) most = std::max(most, be32(reinterpret_cast<const unsigned char*>(wal.data()) + off));
    pages = std::min({pages, most, static_cast<uint32_t>((64u << 20) / w.pageSize)});
    img.resize(size_t{pages} * w.pageSize, '\0');
    for (size_t off : frames) {
      uint32_t pg = be32(reinterpret_cast<const unsigned char*>(wal.data()) + off);
      if (pg >= 1 && pg <= pages) img.replace(size_t{pg - 1} * w.pageSize, w.pageSize, wal, off + 24, w.pageSize);
    }
  }
  // Read in memory, so not as a WAL database.
  if (img.size() >= 100) img[18] = img[19] = 1;
  return img;
}

// What can be read from one image of a save.
struct ImageRead {
  std::map<std::string, int> values;
  bool opened = false;   // it is a database at all
  bool healthy = false;  // the check found nothing and every row read
  bool rowsWhole = false;  // one way through the table read every row
  long claimed = -1;       // rows the table says it holds, when that reads
  std::string finding;   // the first thing wrong with it
};

ImageRead readImage(const std::string& img) {
  ImageRead r;
  if (img.empty()) {
    r.opened = r.healthy = true;
    return r;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close(db);
    r.finding = "out of memory";
    return r;
  }
  auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(img.size()));
  if (!buf) {
    sqlite3_close(db);
    r.finding = "out of memory";
    return r;
  }
  std::memcpy(buf, img.data(), img.size());
  if (sqlite3_deserialize(db, "main", buf, static_cast<sqlite3_int64>(img.size()),
                          static_cast<sqlite3_int64>(img.size()),
                          SQLITE_DESERIALIZE_READONLY | SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK) {
    sqlite3_close(db);
    r.finding = "not a database";
    return r;
  }
  bool healthy = true;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!t || std::strcmp(t, "ok") != 0) {
        if (healthy) r.finding = t ? t : "damaged";
        healthy = false;
      }
    }
    if (rc != SQLITE_DONE) {
      if (healthy) r.finding = sqlite3_errmsg(db);
      healthy = false;
    }
  } else {
    r.finding = sqlite3_errmsg(db);
    healthy = false;
  }
  sqlite3_finalize(st);
  st = nullptr;
  int tables = 0;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", -1, &st, nullptr) == SQLITE_OK) {
    r.opened = true;
    if (sqlite3_step(st) == SQLITE_ROW) tables = sqlite3_column_int(st, 0);
    else healthy = false;
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (!r.opened) {
    if (r.finding.empty()) r.finding = sqlite3_errmsg(db);
    sqlite3_close(db);
    return r;
  }
  // Every row that still reads: through the table itself, then through its
  // key index (which can reach rows past a damaged table page).
  if (tables == 0) r.rowsWhole = true;
  if (tables > 0 && sqlite3_prepare_v2(db, "SELECT count(*) FROM kv WHERE k IS NOT NULL", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    r.claimed = static_cast<long>(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  st = nullptr;
  for (const char* sql : {"SELECT k, v FROM kv", "SELECT k, v FROM kv INDEXED BY sqlite_autoindex_kv_1 ORDER BY k"}) {
    if (tables == 0) break;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
      continue;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!k || sqlite3_column_type(st, 1) == SQLITE_NULL) {
        if (healthy) r.finding = "a row without a key or value";
        healthy = false;
        continue;
      }
      r.values.emplace(k, clampInt(sqlite3_column_int64(st, 1)));
    }
    if (rc != SQLITE_DONE) {
      if (healthy) r.finding = sqlite3_errmsg(db);
      healthy = false;
    } else {
      r.rowsWhole = true;
    }
    sqlite3_finalize(st);
    st = nullptr;
  }
  r.healthy = healthy;
  // One short line: the check's first finding.
  if (r.finding.rfind("*** in database main ***\n", 0) == 0) r.finding.erase(0, 25);
  if (size_t nl = r.finding.find('\n'); nl != std::string::npos) r.finding.resize(nl);
  if (r.finding.size() > 120) r.finding.resize(120);
  sqlite3_close(db);
  return r;
}

// Why a save cannot be opened as it is (empty: it can). Reads the files
// only; SQLite itself would delete a log beside an empty file, and stop
// silently at a damaged frame.
std::string saveFault(const std::string& path) {
  std::string db, wal;
  std::error_code ec;
  // A save is a few pages; anything huge is left to SQLite rather than read whole.
  constexpr uintmax_t kMaxChecked = 64u << 20;
  if (fs::file_size(path, ec) > kMaxChecked && !ec) return "";
  if (fs::file_size(path + "-wal", ec) > kMaxChecked && !ec) return "";
  bool hasDb = readWhole(path, db);
  if (!hasDb && fs::exists(path, ec)) return "";  // unreadable: SQLite will say why
  readWhole(path + "-wal", wal);
  WalFrames w = readWal(wal);
  if (db.empty()) return w.readable.empty() ? "" : "the save file is empty but its log holds progress";
  if (w.losesCommits) return "its log is damaged and newer progress lies past the damage";
  ImageRead r = readImage(buildImage(db, wal, w, w.valid, w.validPages));
  if (!r.opened) return r.finding.empty() ? "not a database" : r.finding;
  return r.healthy ? "" : r.finding;
}

// Every value that still reads from a damaged save, newest copy first: the
// file alone, then as SQLite reads it with its log, then with every sound
// frame of the log.
std::map<std::string, int> salvageValues(const std::string& path, bool& complete, long& claimed) {
  std::string db, wal;
  readWhole(path, db);
  readWhole(path + "-wal", wal);
  WalFrames w = readWal(wal);
  std::map<std::string, int> out;
  complete = true;
  claimed = 0;
  auto take = [&](const std::string& img, bool counts) {
    ImageRead r = readImage(img);
    if (counts && (!r.opened || !r.rowsWhole)) complete = false;
    if (counts) claimed = std::max(claimed, r.claimed);
    for (auto& [k, v] : r.values) out[k] = v;
  };
  const bool withWal = !w.readable.empty();
  if (!db.empty()) take(buildImage(db, wal, w, {}, 0), !withWal);
  if (!w.valid.empty()) take(buildImage(db, wal, w, w.valid, w.validPages), false);
  if (withWal) take(buildImage(db, wal, w, w.readable, w.readablePages), true);
  return out;
}

uint64_t fileSize(const std::string& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : static_cast<uint64_t>(n);
}

// Moves a damaged save and its journal files out of the way so nothing of
// the player's file is lost: "progress.db.badN" with N above every N in
// use (so an old "-wal" is never taken for the new file's), keeping the
// newest few. Returns the new name, or "" when it could not be moved.
std::string moveAside(const std::string& path) {
  std::error_code ec;
  fs::path p(path);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string stem = p.filename().string() + ".bad";
  std::set<long> used;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.compare(0, stem.size(), stem) != 0) continue;
    size_t i = stem.size(), j = i;
    while (j < n.size() && j - i < 12 && n[j] >= '0' && n[j] <= '9') ++j;
    if (j == i) continue;
    std::string rest = n.substr(j);
    if (rest.empty() || rest == "-wal" || rest == "-shm") used.insert(std::stol(n.substr(i, j - i)));
  }
  const long next = used.empty() ? 1 : *used.rbegin() + 1;
  const std::string dst = path + ".bad" + std::to_string(next);
  bool any = false;
  for (const char* suf : {"", "-wal", "-shm"}) {
    if (!fs::exists(path + suf, ec)) continue;
    fs::rename(path + suf, dst + suf, ec);
    if (ec) {
      std::fprintf(stderr, "pawchain: could not move %s%s aside: %s\n", path.c_str(), suf, ec.message().c_str());
      if (!*suf) return "";
    } else {
      any = true;
    }
  }
  if (!any) return "";
  used.insert(next);
  int kept = 0;
  for (auto it = used.rbegin(); it != used.rend(); ++it) {
    if (++kept <= kKeepDamaged) continue;
    for (const char* suf : {"", "-wal", "-shm"}) fs::remove(path + ".bad" + std::to_string(*it) + suf, ec);
  }
  return dst;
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

void addStoreSetHook(std::string_view owner, std::function<void(std::string_view, int)> f) {
  auto it = std::find_if(g_setHooks.begin(), g_setHooks.end(), [&](const auto& h) { return h.first == owner; });
  if (!f) {
    if (it != g_setHooks.end()) g_setHooks.erase(it);
  } else if (it != g_setHooks.end()) {
    it->second = std::move(f);
  } else {
    g_setHooks.emplace_back(std::string(owner), std::move(f));
  }
}
void storeSetByScript(std::string_view key, int value) {
  for (auto& h : g_setHooks) h.second(key, value);
}

StoreEvent::StoreEvent() { store().begin(); }
StoreEvent::~StoreEvent() { store().commit(); }

Store::Store() = default;
Store::~Store() { close(); }

void Store::finalize() {
  sqlite3_finalize(set_);
  set_ = nullptr;
}

void Store::close() {
  held_ = false;
  depth_ = 0;
  if (db_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, kQuitBusyMs);
    if (!flush())
      std::fprintf(stderr, "pawchain: %zu changes to the progress could not be saved: %s\n", pending_.size(),
                   lastError_.c_str());
  }
  finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  persistent_ = false;
  values_.clear();
  pending_.clear();
  failing_ = false;
}

void Store::setBusyTimeoutMs(int ms) {
  busyMs_ = ms;
  if (db_) sqlite3_busy_timeout(db_, ms);
}

bool Store::prepare() {
  if (!execOk(db_, "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)")) return false;
  return sqlite3_prepare_v2(db_, "INSERT INTO kv (k, v) VALUES (?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                            -1, &set_, nullptr) == SQLITE_OK;
}

bool Store::loadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT k, v FROM kv", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (k) values_[k] = clampInt(sqlite3_column_int64(st, 1));  // a row without a key is no progress
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void Store::openMemory() {
  close();
  sqlite3_open(":memory:", &db_);
  prepare();
  path_.clear();
}

// 0 = open, 1 = the file is not a usable database (salvage it), 2 = it
// could not be opened or written (missing rights, a full disk): keep it.
int Store::openAt(const std::string& path) {
  close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return 2;
  sqlite3_busy_timeout(db_, kOpenBusyMs);
  auto damaged = [](int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; };
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return damaged(rc & 0xff) ? 1 : 2;
  if (!execOk(db_, "PRAGMA synchronous=FULL")) return 2;
  if (!prepare()) return damaged(sqlite3_errcode(db_) & 0xff) ? 1 : 2;
  if (!loadAll()) {
    values_.clear();
    return damaged(sqlite3_errcode(db_) & 0xff) ? 1 : 2;
  }
  sqlite3_busy_timeout(db_, busyMs_);
  path_ = path;
  persistent_ = true;
  return 0;
}

bool Store::salvageAndOpen(const std::string& path, const std::string& why) {
  bool complete = true;
  long claimed = 0;
  std::map<std::string, int> rescued = salvageValues(path, complete, claimed);
  const long lost = claimed - static_cast<long>(rescued.size());
  std::string rest = "everything in it read back whole";
  if (lost > 0)
    rest = std::to_string(lost) + " more values could not be read and start from their first-run values";
  else if (!complete)
    rest = "part of it could not be read; anything only there starts from its first-run value";
  uint64_t bytes = fileSize(path) + fileSize(path + "-wal");
  const bool hadLog = fileSize(path + "-wal") > 0;
  std::string kept = moveAside(path);
  if (kept.empty()) return false;
  if (openAt(path) != 0) return false;
  for (auto& [k, v] : rescued) {
    values_[k] = v;
    pending_[k] = v;
  }
  flush();
  salvaged_ = true;
  salvagedValues_ = static_cast<int>(rescued.size());
  ++statusVersion_;
  std::string list;
  for (auto& [k, v] : rescued) list += (list.empty() ? "" : ", ") + k + "=" + std::to_string(v);
  if (rescued.empty()) {
    std::fprintf(stderr,
                 "pawchain: the save file was unreadable (%s) and was kept as %s (%llu bytes); starting with a fresh "
                 "save%s\n",
                 why.c_str(), kept.c_str(), static_cast<unsigned long long>(bytes),
                 lost > 0 ? (" (" + std::to_string(lost) + " values in it could not be read)").c_str() : "");
  } else {
    std::fprintf(stderr,
                 "pawchain: the save file was damaged (%s) and was kept as %s%s (%llu bytes); %zu values "
                 "were rescued into a new save: %s; %s\n",
                 why.c_str(), kept.c_str(), hadLog ? " with its log" : "", static_cast<unsigned long long>(bytes),
                 rescued.size(), list.c_str(),
                 rest.c_str());
  }
  return true;
}

bool Store::openFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::fprintf(stderr, "pawchain: %s is a folder, not a save file; progress will not be saved this run\n",
                 path.c_str());
    openMemory();
    return false;
  }
  salvaged_ = false;
  salvagedValues_ = 0;
  std::string fault = saveFault(path);
  int r = fault.empty() ? openAt(path) : 1;
  if (r == 1) {
    close();
    if (fault.empty()) fault = "SQLite found it damaged";
    r = salvageAndOpen(path, fault) ? 0 : 2;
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

void Store::setFailing(bool failing, const char* what) {
  if (failing == failing_) return;
  failing_ = failing;
  ++statusVersion_;
  if (failing)
    std::fprintf(stderr,
                 "pawchain: could not write progress (%s); the changes are kept and written as soon as possible\n",
                 what);
  else
    std::fprintf(stderr, "pawchain: progress is being written again\n");
}

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int Store::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Store::setInt(std::string_view key, int value) {
  if (observer_) observer_(key, value);
  auto put = [&](std::map<std::string, int, std::less<>>& m) {
    auto it = m.find(key);
    if (it == m.end()) m.emplace(std::string(key), value);
    else it->second = value;
  };
  put(values_);
  put(pending_);
  if (depth_ == 0) flush();
}

std::vector<std::pair<std::string, int>> Store::all() const { return {values_.begin(), values_.end()}; }

bool Store::writePending() {
  if (!db_ || !set_) {
    lastError_ = "no store";
    return false;
  }
  // The reason is kept before a rollback can replace it.
  auto failed = [this] {
    lastError_ = sqlite3_errmsg(db_);
    execOk(db_, "ROLLBACK");
    return false;
  };
  if (!execOk(db_, "BEGIN IMMEDIATE")) return failed();
  for (auto& [k, v] : pending_) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(set_, 2, v);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    if (rc != SQLITE_DONE) return failed();
  }
  if (!execOk(db_, "COMMIT")) return failed();
  return true;
}

void Store::checkpoint() {
  // Passive: copies what it can without waiting for anyone.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool Store::flush() {
  if (pending_.empty()) return true;
  if (writePending()) {
    pending_.clear();
    if (checkpointEach_ && persistent_) checkpoint();
    setFailing(false, nullptr);
    return true;
  }
  setFailing(true, lastError_.c_str());
  return false;
}

void Store::retryDue(uint64_t tick) {
  if (tick < nextRetry_) return;
  nextRetry_ = tick + kRetryTicks;
  flush();
}

void Store::begin() { ++depth_; }

void Store::commit() {
  if (depth_ == 0) return;
  if (--depth_ == 0) flush();
}

void Store::holdEvent() {
  if (held_) return;
  held_ = true;
  ++depth_;
}

void Store::endHeldEvent() {
  if (!held_) return;
  held_ = false;
  commit();
}

// ---------------------------------------------------------------- save folder and lock

std::string userDataFolder(const char* org, const char* app) {
  std::string base;
  const char* x = std::getenv("XDG_DATA_HOME");
  if (x && x[0] == '/') {
    base = x;
  } else {
    const char* h = std::getenv("HOME");
    if (!h || h[0] != '/') return "";
    base = std::string(h) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  return base + "/" + org + "/" + app + "/";
}

SaveLock::~SaveLock() { release(); }

void SaveLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

SaveLock::Result SaveLock::acquire(const std::string& dir) {
  release();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string p = dir;
  if (!p.empty() && p.back() != '/') p += '/';
  p += "progress.db.lock";
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? HeldElsewhere : Unavailable;
  }
  fd_ = fd;
  return Held;
}

}  // namespace eng
