#pragma once
// --export FILE and --import FILE: the desktop's way to move progress
// between devices (the browser's settings panel saves and opens the same
// files).
#include <string>

namespace app {

// Each returns the process exit code (0 done, 1 refused or failed, with the
// reason on standard error). `dir` is the save folder.
int exportProgress(const std::string& dir, const std::string& file);
// yes: replace a save with more progress without asking (otherwise asked on
// a terminal, refused without one).
int importProgress(const std::string& dir, const std::string& file, bool yes);

}  // namespace app
