/*
 * Moves a save's progress out to a file and back in without starting the game. Both directions
 * first refuse a path that is one of the save's own files, then lock and open the save and
 * register it as the current store. Export turns the store's keys into text and writes it; import
 * parses the text, compares it with the save, may ask, then applies and flushes. Messages go to
 * standard error, so standard output carries nothing but an exported file. The store is a local of
 * each command, so it is unregistered before the command returns.
 */
#include "app/transfer_cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/save_files.h"
#include "platform/store.h"
#include "progress/transfer.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string savePath(const std::string& dir) {
  std::string p = dir;
  // Adds a slash only where one is missing: "saves" and "saves/" both give "saves/progress.db",
  // while an empty folder gives the relative "progress.db".
  if (!p.empty() && p.back() != '/') p += '/';
  return p + "progress.db";
}

// The file is the player's own path; the save's files are the game's.
bool refuseSaveFile(const std::string& dir, const std::string& file, const char* what) {
  if (file == "-" || !eng::isSaveFile(savePath(dir), file)) return false;
  std::fprintf(stderr, "pawchain: will not %s the save's own file (%s); name another file\n", what, file.c_str());
  return true;
}

// Opens the save for one command, as the game does: locked, so that a
// running game never has its save changed under it.
bool openSave(eng::SaveLock& lock, eng::Store& store, const std::string& dir) {
  if (lock.acquire(dir) == eng::SaveLock::HeldElsewhere) {
    std::fprintf(stderr, "pawchain: the game is running with the save in %s; close it first\n", dir.c_str());
    return false;
  }
  if (!store.openDir(dir)) {
    std::fprintf(stderr, "pawchain: cannot open the save in %s\n", dir.c_str());
    return false;
  }
  // From here on the caller must call setStore(nullptr) before its store goes out of scope, or the
  // global pointer would dangle.
  eng::setStore(&store);
  return true;
}

bool readAll(const std::string& file, std::string& text) {
  std::FILE* f = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "pawchain: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
    return false;
  }
  char buf[8192];
  size_t n;
  bool ok = true;
  // One byte past the limit is enough to refuse the file.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    // Passing the limit is not an error here: the text goes back over-long, by at most one buffer,
    // with a true result.
    if (text.size() > game::transfer::kMaxFileBytes) break;
  }
  if (std::ferror(f)) {
    std::fprintf(stderr, "pawchain: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
    ok = false;
  }
  if (f != stdin) std::fclose(f);
  return ok;
}

// Anything but a first character of y or Y means no, as do end of input and a standard input that
// is not a terminal.
bool askYes() {
  if (!isatty(STDIN_FILENO)) return false;
  std::fprintf(stderr, "Replace it? [y/N] ");
  std::fflush(stderr);
  char line[16] = {};
  if (!std::fgets(line, sizeof line, stdin)) return false;
  return line[0] == 'y' || line[0] == 'Y';
}

}  // namespace

int exportProgress(const std::string& dir, const std::string& file) {
  if (refuseSaveFile(dir, file, "write over")) return 1;
  std::error_code ec;
  if (!fs::exists(savePath(dir), ec)) {
    std::fprintf(stderr, "pawchain: there is no saved progress in %s\n", dir.c_str());
    return 1;
  }
  // Declared before the store so that it is destroyed after it: the lock outlasts the open save.
  eng::SaveLock lock;
  eng::Store store;
  if (!openSave(lock, store, dir)) return 1;
  const auto keys = store.all();
  const std::string text = game::transfer::makeFile(keys);
  std::FILE* f = file == "-" ? stdout : std::fopen(file.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first in the expression so the file is closed even after a failed write;
  // buffered bytes may only fail to reach the disk here.
  if (f && f != stdout) ok = std::fclose(f) == 0 && ok;
  if (f == stdout) ok = std::fflush(stdout) == 0 && ok;
  // Copied at once, since later calls may change errno before the message is printed.
  int why = errno;
  eng::setStore(nullptr);
  if (!ok) {
    std::fprintf(stderr, "pawchain: cannot write %s: %s\n", file.c_str(), std::strerror(why));
    // Removes a half-written file; if the open itself failed, whatever is at that path is left
    // alone.
    if (f && file != "-") std::remove(file.c_str());
    return 1;
  }
  std::fprintf(stderr, "pawchain: progress (%s) written to %s\n", game::transfer::summary(game::transfer::effective(keys)).c_str(),
               file == "-" ? "standard output" : file.c_str());
  std::string code = game::transfer::makeCode(keys);
  if (!code.empty()) std::fprintf(stderr, "pawchain: its transfer code: %s\n", code.c_str());
  return 0;
}

int importProgress(const std::string& dir, const std::string& file, bool yes) {
  if (refuseSaveFile(dir, file, "import from")) return 1;
  std::string text;
  if (!readAll(file, text)) return 1;
  game::transfer::Keys keys;
  std::string why;
  // Parsed before the save is locked or opened, so a bad file ends the import with the save
  // untouched.
  if (!game::transfer::readFile(text, keys, why)) {
    std::fprintf(stderr, "pawchain: cannot import %s: %s Nothing was changed.\n", file.c_str(), why.c_str());
    return 1;
  }
  eng::SaveLock lock;
  eng::Store store;
  if (!openSave(lock, store, dir)) return 1;
  const auto c = game::transfer::compare(game::transfer::effective(store.all()), keys);
  std::fprintf(stderr, "This save: %s\nThe file:  %s\n", c.here.c_str(), c.incoming.c_str());
  if (c.moreProgressHere()) {
    std::string losses;
    for (const auto& l : c.losses) losses.append(losses.empty() ? "" : ", ").append(l);
    std::fprintf(stderr, "The save in %s is further on: %s.\n", dir.c_str(), losses.c_str());
    // Standard input holding the file cannot answer too.
    if (!yes && (file == "-" || !askYes())) {
      std::fprintf(stderr, "pawchain: not replaced; add --yes to replace it anyway\n");
      eng::setStore(nullptr);
      return 1;
    }
  }
  game::transfer::apply(keys);
  // Both must hold for success: a flush that reports no failure and no write still waiting in the
  // store.
  const bool written = store.flush() && !store.hasPending();
  eng::setStore(nullptr);
  if (!written) {
    std::fprintf(stderr, "pawchain: the imported progress could not be written to %s\n", dir.c_str());
    return 1;
  }
  std::fprintf(stderr, "pawchain: progress imported from %s into %s\n", file == "-" ? "standard input" : file.c_str(),
               dir.c_str());
  return 0;
}

}  // namespace app
