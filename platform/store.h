#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Integers under string keys (SQLite, WAL, synchronous=FULL). The store keeps
// every value in memory too: reads never touch the file, and a change that
// cannot be written yet (disk full, another program holding the file) stays
// pending and is written on a later tick, never dropped or read over.
// Each game event (a win, an upgrade, a prize) is one transaction, and the
// file is checkpointed after each one, so progress.db alone is a complete
// save at rest. A damaged file is salvaged: every value that still reads
// goes into a new save and the old files are kept aside.
class Store {
 public:
  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens `dir`/progress.db, creating the folder if needed. On any failure
  // falls back to a store in memory and returns false.
  bool openDir(const std::string& dir);
  bool openFile(const std::string& path);
  void openMemory();
  // Writes what is pending (waiting a little longer than a tick would) and
  // closes the file.
  void close();
  bool persistent() const { return persistent_; }
  const std::string& path() const { return path_; }

  bool hasKey(std::string_view key) const;
  // A missing key reads as `fallback`: pass the key's first-run value.
  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  // Every key, sorted.
  std::vector<std::pair<std::string, int>> all() const;

  // Called before every write (the durability check keeps a journal).
  void setWriteObserver(std::function<void(std::string_view, int)> f) { observer_ = std::move(f); }

  // Groups the writes of one event: they reach the file together, in one
  // transaction, when the outermost group ends. Prefer StoreEvent.
  void begin();
  void commit();
  // An event that spans several ticks (a win: the level when the board is
  // won, the reward when the victory screen shows). Ended by endHeldEvent(),
  // or at the latest by a scene change or the quit.
  void holdEvent();
  void endHeldEvent();
  bool eventHeld() const { return held_; }

  // Pending changes that could not be written: retried by retryDue(), which
  // the engine calls once a tick only while something is pending.
  bool hasPending() const { return !pending_.empty() && depth_ == 0; }
  void retryDue(uint64_t tick);
  bool flush();

  // What the player may need to be told, for the notice on the map.
  bool writesFailing() const { return failing_; }
  bool salvaged() const { return salvaged_; }
  int salvagedValues() const { return salvagedValues_; }
  // Changes whenever writesFailing() or salvaged() changes.
  uint64_t statusVersion() const { return statusVersion_; }

  // Tests and measurements: how long to wait for another program's write
  // lock, and whether to checkpoint after each event.
  void setBusyTimeoutMs(int ms);
  void setCheckpointEachEvent(bool on) { checkpointEach_ = on; }

 private:
  int openAt(const std::string& path);
  bool prepare();
  bool loadAll();
  void finalize();
  bool writePending();
  void checkpoint();
  void setFailing(bool failing, const char* what);
  bool salvageAndOpen(const std::string& path, const std::string& why);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  std::string path_;
  bool persistent_ = false;
  int depth_ = 0;
  bool held_ = false;
  bool failing_ = false;
  bool salvaged_ = false;
  bool checkpointEach_ = true;
  int busyMs_ = 15;
  int salvagedValues_ = 0;
  uint64_t nextRetry_ = 0;
  uint64_t statusVersion_ = 0;
  std::string lastError_;
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, int, std::less<>> pending_;
  std::function<void(std::string_view, int)> observer_;
};

// The writes of one game event in one transaction, for the life of the object.
class StoreEvent {
 public:
  StoreEvent();
  ~StoreEvent();
  StoreEvent(const StoreEvent&) = delete;
  StoreEvent& operator=(const StoreEvent&) = delete;
};

Store& store();
Store* storeOrNull();
void setStore(Store* s);

// Hooks called after a script's `set` wrote a key, so each part of the game
// can update what it holds in memory (the player record, the settings). One
// hook per owner, called in the order the owners first registered: a second
// registration by the same owner (a fresh run in the same process) replaces
// its hook; an empty function removes it.
void addStoreSetHook(std::string_view owner, std::function<void(std::string_view, int)> f);
void storeSetByScript(std::string_view key, int value);

// The per-user save folder "<data home>/<org>/<app>/" after the XDG rules:
// $XDG_DATA_HOME when it is an absolute path (empty or relative values are
// ignored), else $HOME/.local/share. Empty when neither gives one.
std::string userDataFolder(const char* org, const char* app);

// Holds an exclusive lock on DIR/progress.db.lock for as long as it lives,
// so that two copies of the game never share one save.
class SaveLock {
 public:
  enum Result { Held, HeldElsewhere, Unavailable };
  SaveLock() = default;
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  Result acquire(const std::string& dir);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace eng
