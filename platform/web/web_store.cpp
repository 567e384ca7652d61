// The browser's save: the same eng::Store the desktop has, written to
// IndexedDB by the page (platform/web/storage.js) instead of to SQLite.
// Each flush hands one game event to the page, which writes it in one
// IndexedDB transaction at once, keeps it until that transaction has
// committed and retries it when it fails. The page read the save (and set
// aside any record that failed its check) before the game started.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store.h"

extern "C" {
// storage.js, through store_library.js.
char* pw_store_load();  // "key value" lines of the save as read; null without storage
int pw_store_repaired();  // records found damaged or missing at load
int pw_store_failing();
void pw_store_write(const char* lines, int len);
}

namespace eng {

namespace {
// Ticks between two attempts to hand the page changes it refused (half a
// second; the page retries its own failed transactions too).
constexpr uint64_t kRetryTicks = 30;
}  // namespace

Store::Store() = default;
Store::~Store() { close(); }

void Store::close() {
  depth_ = 0;
  flush();
  // No database handle here: the page holds the save.
  db_ = nullptr;
  set_ = nullptr;
  persistent_ = false;
  values_.clear();
  pending_.clear();
  failing_ = false;
}

void Store::setBusyTimeoutMs(int ms) { busyMs_ = ms; }

void Store::retryDue(uint64_t tick) {
  if (tick < nextRetry_) return;
  nextRetry_ = tick + kRetryTicks;
  flush();
}

void Store::openMemory() {
  close();
  path_.clear();
}

bool Store::openFile(const std::string& path) {
  close();
  salvaged_ = false;
  salvagedValues_ = 0;
  char* text = pw_store_load();
  if (!text) {
    openMemory();
    return false;
  }
  // One value a line; the value after the last space (keys have none, but a
  // damaged one read back as a string is kept whole).
  std::string all(text);
  std::free(text);
  size_t at = 0;
  while (at < all.size()) {
    size_t nl = all.find('\n', at);
    if (nl == std::string::npos) nl = all.size();
    size_t sp = all.rfind(' ', nl);
    if (sp != std::string::npos && sp >= at) values_[all.substr(at, sp - at)] = std::atoi(all.c_str() + sp + 1);
    at = nl + 1;
  }
  if (int damaged = pw_store_repaired(); damaged > 0) {
    salvaged_ = true;
    salvagedValues_ = static_cast<int>(values_.size());
    ++statusVersion_;
    std::fprintf(stderr,
                 "pawchain: %d records of the browser's save were damaged or missing and were set aside; %zu values "
                 "read back\n",
                 damaged, values_.size());
  }
  path_ = path;
  persistent_ = true;
  return true;
}

bool Store::openDir(const std::string& dir) {
  std::string p = dir;
  if (!p.empty() && p.back() != '/') p += '/';
  return openFile(p + "progress");
}

bool Store::flush() {
  // Only whole events go to the page: inside one, the writes wait for its end.
  if (depth_ == 0 && !pending_.empty()) {
    if (persistent_) {
      std::string lines;
      for (auto& [k, v] : pending_) lines += k + ' ' + std::to_string(v) + '\n';
      pw_store_write(lines.data(), static_cast<int>(lines.size()));
    }
    pending_.clear();
  }
  const bool failing = persistent_ && pw_store_failing() != 0;
  if (failing != failing_) {
    failing_ = failing;
    ++statusVersion_;
  }
  return !failing_;
}

}  // namespace eng

// The page tells the game that its writes started failing or work again.
extern "C" EMSCRIPTEN_KEEPALIVE void pawweb_store_status() {
  if (eng::Store* s = eng::storeOrNull()) s->flush();
}
