#pragma once
#include <string>

namespace eng {

// True when writing `target` would write over one of the save's own files:
// the database at `savePath`, or anything beside it named after it (its WAL,
// shared memory, journal, lock and kept-aside copies), reached by any path
// or link. False when `savePath` is empty (a store in memory).
bool isSaveFile(const std::string& savePath, const std::string& target);

}  // namespace eng
