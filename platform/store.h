#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Integers under string keys, each write durable at once (SQLite, WAL,
// synchronous=FULL). A file that cannot be used is moved aside and the game
// starts from defaults; failures are told on stderr and never stop the game.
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
  void close();
  bool persistent() const { return persistent_; }
  const std::string& path() const { return path_; }

  bool hasKey(std::string_view key);
  int getInt(std::string_view key, int fallback = 0);
  void setInt(std::string_view key, int value);
  std::vector<std::pair<std::string, int>> all();

  // Called before every write (the durability check keeps a journal).
  void setWriteObserver(std::function<void(std::string_view, int)> f) { observer_ = std::move(f); }

  // Groups several writes in one transaction (the record's full save).
  void begin();
  void commit();

 private:
  int openAt(const std::string& path);
  bool prepare();
  void finalize();
  void reportWriteFailure(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string path_;
  bool persistent_ = false;
  bool inTx_ = false;
  bool warnedWrite_ = false;
  std::function<void(std::string_view, int)> observer_;
};

Store& store();
Store* storeOrNull();
void setStore(Store* s);

}  // namespace eng
