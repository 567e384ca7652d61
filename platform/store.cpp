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
namespace fs = std::filesystem;

// Damaged saves kept aside, newest first; older ones are removed.
constexpr int kKeepDamaged = 5;
// Waiting for another program's write lock while opening (not yet playing).
constexpr int kOpenBusyMs = 250;
// Waiting for it at the quit, the last chance to write what is pending.
constexpr int kQuitBusyMs = 1000;
// Ticks between two attempts to write pending changes (half a second).
constexpr uint64_t kRetryTicks = 30;
// Ticks between two attempts to open a save that could not be opened (2 s).
constexpr uint64_t kReopenTicks = 120;

bool execOk(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int clampInt(sqlite3_int64 x) {
  // Values are written as 32-bit integers; anything else stored by hand is
  // clamped rather than wrapped.
  if (x > 2147483647LL) return 2147483647;
  if (x < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(x);
}

// Keys are short names of printable ASCII: anything else read from a
// damaged save is damage, not a key.
bool plausibleKey(const unsigned char* p, size_t n) {
  if (n == 0 || n > 64) return false;
  for (size_t i = 0; i < n; ++i)
    if (p[i] < 0x21 || p[i] > 0x7e) return false;
  return true;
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
  bool tablePass = true;  // the first pass reads the table itself; the second its index
  for (const char* sql : {"SELECT k, v FROM kv", "SELECT k, v FROM kv INDEXED BY sqlite_autoindex_kv_1 ORDER BY k"}) {
    if (tables == 0) break;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
      tablePass = false;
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
      // A key no game writes (damaged text) is no progress.
      if (!plausibleKey(reinterpret_cast<const unsigned char*>(k), std::strlen(k))) continue;
      // A key twice in the table (its index says once): a damaged key; the
      // first row keeps it, as SQLite's recovery keeps it.
      if (!r.values.emplace(k, clampInt(sqlite3_column_int64(st, 1))).second && tablePass && healthy) {
        r.finding = "a key stored twice";
        healthy = false;
      }
    }
    if (rc != SQLITE_DONE) {
      if (healthy) r.finding = sqlite3_errmsg(db);
      healthy = false;
    } else {
      r.rowsWhole = true;
    }
    sqlite3_finalize(st);
    st = nullptr;
    tablePass = false;
  }
  r.healthy = healthy;
  // One short line: the check's first finding.
  if (r.finding.rfind("*** in database main ***\n", 0) == 0) r.finding.erase(0, 25);
  if (size_t nl = r.finding.find('\n'); nl != std::string::npos) r.finding.resize(nl);
  if (r.finding.size() > 120) r.finding.resize(120);
  sqlite3_close(db);
  return r;
}

// ---------------------------------------------------------------- page reader

// Reads the rows of the save's table straight from the b-tree leaf pages of
// an image, the way SQLite's own recovery does: every page, whatever the
// header, the schema or the table's interior pages say. A row is a cell
// whose record is a short text key and an integer, as the table holds.
bool readVarint(const unsigned char* p, const unsigned char* end, uint64_t& v, const unsigned char*& next) {
  v = 0;
  for (int i = 0; i < 9; ++i) {
    if (p + i >= end) return false;
    if (i == 8) {
      v = (v << 8) | p[i];
      next = p + 9;
      return true;
    }
    v = (v << 7) | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      next = p + i + 1;
      return true;
    }
  }
  return false;
}

// One cell of a table leaf page, when it is a key and an integer.
bool readRow(const unsigned char* cell, const unsigned char* pageEnd, std::string& key,
             int64_t& value) {
  uint64_t payload = 0, rowid = 0;
  const unsigned char* p = cell;
  if (!readVarint(p, pageEnd, payload, p) || !readVarint(p, pageEnd, rowid, p)) return false;
  // The record is read from its own header, as SQLite's recovery reads it:
  // a damaged payload length does not hide a row that is still whole. Rows
  // this small never spill to overflow pages.
  const unsigned char* rec = p;
  const unsigned char* recEnd = pageEnd;
  uint64_t headerSize = 0, t0 = 0, t1 = 0;
  if (!readVarint(rec, recEnd, headerSize, p) || headerSize < 3 || headerSize > 16) return false;
  const unsigned char* hdrEnd = rec + headerSize;
  if (!readVarint(p, hdrEnd, t0, p) || !readVarint(p, hdrEnd, t1, p) || p != hdrEnd) return false;
  if (t0 < 13 || (t0 & 1) == 0) return false;
  const size_t keyLen = (t0 - 13) / 2;
  static const int kIntBytes[10] = {0, 1, 2, 3, 4, 6, 8, 0, 0, 0};
  if (t1 < 1 || t1 > 9 || t1 == 7) return false;
  const unsigned char* data = hdrEnd;
  if (data + keyLen + static_cast<size_t>(kIntBytes[t1]) > recEnd) return false;
  if (!plausibleKey(data, keyLen)) return false;
  key.assign(reinterpret_cast<const char*>(data), keyLen);
  if (t1 == 8 || t1 == 9) {
    value = t1 == 8 ? 0 : 1;
    return true;
  }
  const unsigned char* v = data + keyLen;
  int64_t x = (v[0] & 0x80) ? -1 : 0;
  for (int i = 0; i < kIntBytes[t1]; ++i) x = static_cast<int64_t>((static_cast<uint64_t>(x) << 8) | v[i]);
  value = x;
  return true;
}

// Every row on the table leaf pages of `img` read with pages of `ps` bytes;
// a key found on several pages takes the value of the page holding the most
// rows (the table's live leaf rather than a stray old copy).
std::map<std::string, int> scanPages(const std::string& img, size_t ps) {
  std::map<std::string, int> out;
  std::map<std::string, size_t> weight;
  const size_t pages = (img.size() + ps - 1) / ps;
  std::string page;
  for (size_t i = 0; i < pages; ++i) {
    // A cut last page reads as zeros past the cut, as SQLite reads it.
    page.assign(img, i * ps, ps);
    page.resize(ps, '\0');
    const auto* b = reinterpret_cast<const unsigned char*>(page.data());
    const size_t h = i == 0 ? 100 : 0;
    if (b[h] != 0x0d) continue;  // a table leaf
    // A damaged cell count still leaves the pointers that fit on the page.
    const size_t cells = std::min((size_t{b[h + 3]} << 8) | b[h + 4], (ps - h - 8) / 2);
    std::vector<std::pair<std::string, int>> rows;
    for (size_t c = 0; c < cells; ++c) {
      size_t off = (size_t{b[h + 8 + 2 * c]} << 8) | b[h + 9 + 2 * c];
      if (off < h + 8 || off >= ps) continue;
      std::string key;
      int64_t value = 0;
      if (readRow(b + off, b + ps, key, value)) rows.emplace_back(std::move(key), clampInt(value));
    }
    for (auto& [k, v] : rows) {
      auto it = weight.find(k);
      if (it != weight.end() && it->second >= rows.size()) continue;
      weight[k] = rows.size();
      out[k] = v;
    }
  }
  return out;
}

// The page size to read an image with: the header's when it is one, else
// the log's, else whichever size finds the most rows.
std::map<std::string, int> scanImage(const std::string& img, uint32_t walPageSize) {
  std::map<std::string, int> best;
  auto valid = [](uint32_t ps) { return ps >= 512 && ps <= 65536 && (ps & (ps - 1)) == 0; };
  uint32_t header = 0;
  if (img.size() >= 18) {
    header = (uint32_t{static_cast<unsigned char>(img[16])} << 8) | static_cast<unsigned char>(img[17]);
    if (header == 1) header = 65536;
  }
  for (uint32_t ps : {header, walPageSize, 4096u, 1024u, 512u, 2048u, 8192u, 16384u, 32768u, 65536u}) {
    if (!valid(ps) || ps > img.size() * 2 + 512) continue;
    std::map<std::string, int> got = scanPages(img, ps);
    if (got.size() > best.size()) best = std::move(got);
    if (!best.empty() && (ps == header || ps == walPageSize)) break;
  }
  return best;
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
  // The file format bytes: anything but 1 (legacy) or 2 (WAL) makes SQLite
  // read the save but refuse every write, for ever.
  if (db.size() >= 20 && (db[18] < 1 || db[18] > 2 || db[19] < 1 || db[19] > 2))
    return "its header is damaged (the file format bytes), so it could be read but not written";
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
    // What SQL cannot reach (a damaged header, schema or interior page, a
    // cut file) may still lie on the leaf pages: SQL's rows win where both read.
    std::map<std::string, int> rows = scanImage(img, w.pageSize);
    for (auto& [k, v] : r.values) rows[k] = v;
    for (auto& [k, v] : rows) out[k] = v;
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

// The numbers N of the damaged copies "progress.db.badN" kept beside the save.
std::set<long> damagedCopies(const std::string& path) {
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
  return used;
}

// fsync of a file or folder by name.
bool syncPath(const std::string& p, bool folder) {
  int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string folderOf(const std::string& path) {
  fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Writes `bytes` to `path` whole and synced; false on any failure.
bool writeSynced(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// Keeps a damaged save and its log as "progress.db.badN" (N above every N
// in use, so an old "-wal" is never paired with a newer copy), keeping the
// newest few. The save itself stays where it is until the new one replaces
// it: a hard link, or a synced copy where links are not possible. Returns
// the copy's name, or "" when it could not be kept.
std::string keepAside(const std::string& path) {
  std::error_code ec;
  std::set<long> used = damagedCopies(path);
  const long next = used.empty() ? 1 : *used.rbegin() + 1;
  const std::string dst = path + ".bad" + std::to_string(next);
  for (const char* suf : {"", "-wal"}) {
    if (!fs::exists(path + suf, ec)) continue;
    if (::link((path + suf).c_str(), (dst + suf).c_str()) != 0) {
      std::string bytes;
      if (!readWhole(path + suf, bytes) || !writeSynced(dst + suf, bytes)) {
        std::fprintf(stderr, "pawchain: could not keep %s%s aside: %s\n", path.c_str(), suf, std::strerror(errno));
        fs::remove(dst + suf, ec);
        if (!*suf) return "";
      }
    }
  }
  syncPath(folderOf(path), true);
  used.insert(next);
  int kept = 0;
  for (auto it = used.rbegin(); it != used.rend(); ++it) {
    if (++kept <= kKeepDamaged) continue;
    for (const char* suf : {"", "-wal", "-shm"}) fs::remove(path + ".bad" + std::to_string(*it) + suf, ec);
  }
  return dst;
}

// A new save holding `values`, as the bytes of its file.
std::string saveImage(const std::map<std::string, int>& values) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
      execOk(db, "CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)")) {
    sqlite3_stmt* st = nullptr;
    execOk(db, "BEGIN");
    if (sqlite3_prepare_v2(db, "INSERT INTO kv (k, v) VALUES (?1, ?2)", -1, &st, nullptr) == SQLITE_OK) {
      for (auto& [k, v] : values) {
        sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, v);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
    }
    sqlite3_finalize(st);
    execOk(db, "COMMIT");
    sqlite3_int64 n = 0;
    if (unsigned char* b = sqlite3_serialize(db, "main", &n, 0)) {
      out.assign(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
      sqlite3_free(b);
    }
  }
  sqlite3_close(db);
  return out;
}

bool finishSalvage(const std::string& path);

// The names of a salvage under way: the new save while it is written, and
// once it is whole and synced (it then only has to be moved into place).
std::string salvageTemp(const std::string& path) { return path + ".salvage-part"; }
std::string salvageDone(const std::string& path) { return path + ".salvage-done"; }

// Puts a whole new save in place of the damaged one. Every step leaves
// either the old files (and the next start salvages again) or the complete
// new save: the new file is written and synced under a temporary name, then
// renamed to say it is whole; the old log goes (it is kept aside already)
// so SQLite never replays it onto the new file; then the rename into place.
bool replaceSave(const std::string& path, const std::string& image) {
  std::error_code ec;
  if (image.empty() || !writeSynced(salvageTemp(path), image)) {
    fs::remove(salvageTemp(path), ec);
    return false;
  }
  if (::rename(salvageTemp(path).c_str(), salvageDone(path).c_str()) != 0) return false;
  syncPath(folderOf(path), true);
  return finishSalvage(path);
}
// The last steps of a salvage whose new save is whole: also run at start,
// when a salvage was interrupted after its new file was synced.
bool finishSalvage(const std::string& path) {
  for (const char* suf : {"-wal", "-shm"})
    if (::unlink((path + suf).c_str()) != 0 && errno != ENOENT) return false;
  if (::rename(salvageDone(path).c_str(), path.c_str()) != 0) return false;
  syncPath(folderOf(path), true);
  return true;
}
}  // namespace


Store::Store() = default;
Store::~Store() { close(); }

void Store::finalize() {
  sqlite3_finalize(set_);
  set_ = nullptr;
}

void Store::shut() {
  finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  persistent_ = false;
}

void Store::close() {
  depth_ = 0;
  // The quit is the last chance to open a save that was waiting.
  if (waiting_ && !pending_.empty()) tryReopen();
  if (waiting_ && !pending_.empty()) {
    std::fprintf(stderr, "pawchain: %zu changes to the progress could not be saved: the save file %s could not be "
                 "opened (%s)\n", pending_.size(), path_.c_str(), openProblem_.c_str());
  } else if (db_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, kQuitBusyMs);
    if (!flush())
      std::fprintf(stderr, "pawchain: %zu changes to the progress could not be saved: %s\n", pending_.size(),
                   lastError_.c_str());
  }
  shut();
  values_.clear();
  pending_.clear();
  failing_ = false;
  waiting_ = false;
  saveRead_ = true;
  openProblem_.clear();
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
  shut();
  values_.clear();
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
  // A save that reads but refuses writes (a damaged header) is no save to
  // play on: it is salvaged into one that takes them.
  if (sqlite3_db_readonly(db_, "main") == 1 && ::access(path.c_str(), W_OK) == 0) return 1;
  sqlite3_busy_timeout(db_, busyMs_);
  path_ = path;
  persistent_ = true;
  return 0;
}

bool Store::salvageAndOpen(const std::string& path, const std::string& why, const std::string& copyOf) {
  bool complete = true;
  long claimed = 0;
  const std::string& from = copyOf.empty() ? path : copyOf;
  std::map<std::string, int> rescued = salvageValues(from, complete, claimed);
  const long lost = claimed - static_cast<long>(rescued.size());
  std::string rest = "everything in it read back whole";
  if (lost > 0)
    rest = std::to_string(lost) + " more values could not be read and start from their first-run values";
  else if (!complete)
    rest = "part of it could not be read; anything only there starts from its first-run value";
  uint64_t bytes = fileSize(from) + fileSize(from + "-wal");
  const bool hadLog = fileSize(from + "-wal") > 0;
  std::string kept = copyOf.empty() ? keepAside(path) : copyOf;
  if (kept.empty()) return false;
  std::map<std::string, int> image(rescued.begin(), rescued.end());
  if (!replaceSave(path, saveImage(image))) {
    std::fprintf(stderr, "pawchain: could not write the repaired save beside %s: %s\n", path.c_str(),
                 std::strerror(errno));
    // Before the new save was whole the damaged files are still in place:
    // the copy made for this attempt goes, so that retries do not pile
    // copies up. Past that point the old log may be gone: the copy stays.
    std::error_code ec;
    if (copyOf.empty() && !fs::exists(salvageDone(path), ec))
      for (const char* suf : {"", "-wal"}) fs::remove(kept + suf, ec);
    return false;
  }
  if (openAt(path) != 0) return false;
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

namespace {
// Why SQLite could not open or write the save, in a few plain words.
std::string openFailure(sqlite3* db, const std::string& path) {
  const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
  const int err = db ? sqlite3_system_errno(db) : 0;
  if (code == SQLITE_FULL || err == ENOSPC || err == EFBIG || err == EDQUOT) return "the disk is full";
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK) != 0) return "it can't be read";
  if (code == SQLITE_READONLY || err == EACCES || err == EROFS || err == EPERM || ::access(dir.c_str(), W_OK) != 0)
    return "its folder is read-only";
  return db ? sqlite3_errmsg(db) : "it can't be opened";
}

// What a save holds, read from its files without opening them (a folder
// that cannot be written can still be read). False when the file is there
// but cannot be read.
bool readClosedSave(const std::string& path, std::map<std::string, int, std::less<>>& out) {
  std::string db;
  std::error_code ec;
  if (fs::exists(path, ec) && !readWhole(path, db)) return false;
  bool complete = true;
  long claimed = 0;
  for (auto& [k, v] : salvageValues(path, complete, claimed)) out[k] = v;
  return true;
}
}  // namespace

// False when it cannot be opened; `why` then says what stopped it.
bool Store::openSave(const std::string& path, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = "a folder is in its place";
    return false;
  }
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // A salvage the last run did not finish: its new save is whole once it
  // carries the "done" name; a part-written one is dropped and the old
  // files, still in place, are salvaged again.
  if (fs::exists(salvageDone(path), ec) && finishSalvage(path)) {
    std::fprintf(stderr, "pawchain: finished the repair of the save that was interrupted last time\n");
    salvaged_ = true;
    ++statusVersion_;
  }
  fs::remove(salvageTemp(path), ec);
  // No save, or an empty one with no log, beside a damaged copy that holds
  // progress (a repair by an older version, cut short): that copy is the
  // player's progress.
  if (fileSize(path) == 0 && fileSize(path + "-wal") == 0) {
    std::set<long> copies = damagedCopies(path);
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
      const std::string copy = path + ".bad" + std::to_string(*it);
      bool complete = true;
      long claimed = 0;
      if (fileSize(copy) == 0 || salvageValues(copy, complete, claimed).empty()) continue;
      if (salvageAndOpen(path, "the save file is missing or empty, but its damaged copy " + copy + " holds progress",
                         copy)) {
        path_ = path;
        persistent_ = true;
        return true;
      }
      break;
    }
  }
  std::string fault = saveFault(path);
  int r = fault.empty() ? openAt(path) : 1;
  if (r == 1) {
    shut();
    if (fault.empty()) fault = "SQLite found it damaged";
    r = salvageAndOpen(path, fault) ? 0 : 2;
  }
  if (r == 0) {
    path_ = path;
    persistent_ = true;
    if (salvaged_ && salvagedValues_ == 0) salvagedValues_ = static_cast<int>(values_.size());
    return true;
  }
  why = openFailure(db_, path);
  shut();
  return false;
}

void Store::startWaiting(const std::string& path, const std::string& why) {
  shut();
  values_.clear();
  saveRead_ = readClosedSave(path, values_);
  path_ = path;
  waiting_ = true;
  openProblem_ = why;
  failing_ = true;
  ++statusVersion_;
  std::fprintf(stderr,
               "pawchain: cannot open the save file %s (%s); %s; changes are kept and written once it opens "
               "(tried again every few seconds)\n",
               path.c_str(), why.c_str(),
               saveRead_ ? ("playing on what it holds (" + std::to_string(values_.size()) + " values)").c_str()
                         : "nothing in it could be read");
}

bool Store::tryReopen() {
  if (guard_ && !guard_()) return false;
  auto held = std::move(pending_);
  pending_.clear();
  auto before = values_;
  waiting_ = false;
  std::string why;
  if (!openSave(path_, why)) {
    waiting_ = true;
    values_ = std::move(before);
    pending_ = std::move(held);
    openProblem_ = why;
    return false;
  }
  // The held changes are newer than what the save holds, so they win; but
  // changes made while nothing of the save could be read were made on
  // first-run values, and the save's own values win over them.
  for (auto& [k, v] : held) {
    if (!saveRead_ && values_.count(k)) continue;
    values_[k] = v;
    pending_[k] = v;
  }
  const size_t written = pending_.size();
  if (flush()) setFailing(false, nullptr);
  saveRead_ = true;
  openProblem_.clear();
  ++statusVersion_;
  std::fprintf(stderr, "pawchain: the save file opened; %zu changes kept meanwhile were written over it\n", written);
  // The game holds the record in memory too: tell it what the save changed.
  for (auto& [k, v] : values_) {
    auto it = before.find(k);
    if (it == before.end() || it->second != v) storeSetByScript(k, v);
  }
  return true;
}

bool Store::openFile(const std::string& path) {
  close();
  salvaged_ = false;
  salvagedValues_ = 0;
  std::string why;
  if (guard_ && !guard_()) {
    startWaiting(path, "its lock can't be made");
    return false;
  }
  if (openSave(path, why)) return true;
  startWaiting(path, why);
  return false;
}

bool Store::openDir(const std::string& dir) {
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
  if (waiting_) return false;  // nothing is written before the save was opened and read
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
  nextRetry_ = tick + (waiting_ ? kReopenTicks : kRetryTicks);
  if (waiting_) tryReopen();
  else flush();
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
  std::string save = dir;
  if (!save.empty() && save.back() != '/') save += '/';
  save += "progress.db";
  fs::path real = fs::weakly_canonical(fs::absolute(save, ec), ec);
  path_ = (ec ? save : real.string()) + ".lock";
  struct stat st;
  if (lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotAFile;
  // No links followed and no waiting on a FIFO put there.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return errno == ELOOP || errno == EISDIR || errno == ENXIO ? NotAFile : Unavailable;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotAFile;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? HeldElsewhere : Unavailable;
  }
  fd_ = fd;
  return Held;
}

}  // namespace eng
