#include "platform/save_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace eng {

namespace {
namespace fs = std::filesystem;

// Files of the save are named after the database's stem ("progress"), plus
// any lock file in its folder.
bool savesName(const std::string& name, const std::string& stem) {
  return name.compare(0, stem.size(), stem) == 0 ||
         (name.size() >= 5 && name.compare(name.size() - 5, 5, ".lock") == 0);
}
}  // namespace

namespace {
bool isFileOfSave(const fs::path& save, const std::string& target) {
  std::error_code ec;
  fs::path saveDir = fs::weakly_canonical(fs::absolute(save, ec).parent_path(), ec);
  if (ec) return false;
  const std::string stem = save.stem().string();

  fs::path t = fs::absolute(fs::path(target), ec);
  if (ec) return false;
  fs::path tDir = fs::weakly_canonical(t.parent_path(), ec);
  if (!ec && tDir == saveDir && savesName(t.filename().string(), stem)) return true;

  // The same file under another name: a hard link or a symbolic link.
  struct stat ts;
  if (stat(target.c_str(), &ts) != 0) return false;
  for (fs::directory_iterator it(saveDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!savesName(it->path().filename().string(), stem)) continue;
    struct stat ss;
    if (stat(it->path().c_str(), &ss) == 0 && ss.st_dev == ts.st_dev && ss.st_ino == ts.st_ino) return true;
  }
  return false;
}
}  // namespace

bool isSaveFile(const std::string& savePath, const std::string& target) {
  if (savePath.empty() || target.empty()) return false;
  // A save reached through a link keeps its log and lock beside the file
  // the link leads to: both folders count.
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(savePath, ec), ec);
  return isFileOfSave(savePath, target) || (!ec && real != fs::path(savePath) && isFileOfSave(real, target));
}

}  // namespace eng
