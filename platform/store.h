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

  // Opens `dir`/progress.db, creating the folder if needed. A save that
  // cannot be opened (a read-only folder, a full disk) is never played over:
  // what it holds is read without opening it, changes are held, opening is
  // retried, and once it opens the held changes are written over what it
  // holds. Returns false while it waits to open.
  bool openDir(const std::string& dir);
  bool openFile(const std::string& path);
  // Asked before the save is opened (the lock of the save); the save waits
  // while it says no.
  void setOpenGuard(std::function<bool()> guard) { guard_ = std::move(guard); }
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

  // Pending changes that could not be written: retried by retryDue(), which
  // the engine calls once a tick only while something is pending.
  bool hasPending() const { return !pending_.empty() && depth_ == 0; }
  void retryDue(uint64_t tick);
  bool flush();

  // What the player may need to be told, for the notice on the map.
  bool writesFailing() const { return failing_; }
  bool salvaged() const { return salvaged_; }
  // The save could not be opened: why, and whether its contents could be
  // read at all (the values then are what it holds).
  bool waitingToOpen() const { return waiting_; }
  const std::string& openProblem() const { return openProblem_; }
  bool saveRead() const { return saveRead_; }
  int salvagedValues() const { return salvagedValues_; }
  // Changes whenever writesFailing() or salvaged() changes.
  uint64_t statusVersion() const { return statusVersion_; }

  // Tests and measurements: how long to wait for another program's write
  // lock, and whether to checkpoint after each event.
  void setBusyTimeoutMs(int ms);
  void setCheckpointEachEvent(bool on) { checkpointEach_ = on; }

 private:
  int openAt(const std::string& path);
  bool openSave(const std::string& path, std::string& why);
  void startWaiting(const std::string& path, const std::string& why);
  bool tryReopen();
  void shut();
  bool prepare();
  bool loadAll();
  void finalize();
  bool writePending();
  void checkpoint();
  void setFailing(bool failing, const char* what);
  // Salvages the save at `path`, or, when `copyOf` names a damaged copy
  // kept aside, what that copy holds into a new save at `path`.
  bool salvageAndOpen(const std::string& path, const std::string& why, const std::string& copyOf = "");

  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  std::string path_;
  bool persistent_ = false;
  int depth_ = 0;
  bool failing_ = false;
  bool waiting_ = false;
  bool saveRead_ = true;
  bool salvaged_ = false;
  bool checkpointEach_ = true;
  int busyMs_ = 15;
  int salvagedValues_ = 0;
  uint64_t nextRetry_ = 0;
  uint64_t statusVersion_ = 0;
  std::string lastError_;
  std::string openProblem_;
  std::function<bool()> guard_;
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

// Holds an exclusive lock beside the save for as long as it lives, so that
// two copies of the game never share one save: on "<save>.lock", where
// <save> is the real path of DIR/progress.db (a save reached through a link
// is locked where it lies, so a copy on the other folder sees the lock).
class SaveLock {
 public:
  // NotAFile: the lock's path is a folder, a link or anything but a regular
  // file, so the save cannot be locked (the game must not start on it).
  // Unavailable: the lock file cannot be made (a read-only folder).
  enum Result { Held, HeldElsewhere, NotAFile, Unavailable };
  SaveLock() = default;
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  Result acquire(const std::string& dir);
  void release();
  bool held() const { return fd_ >= 0; }
  const std::string& lockPath() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace eng
