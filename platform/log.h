#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The diagnostic log: the game's own lines only, one per call, on standard
// output. Tests capture the lines in memory.
void log(std::string_view line);
void logEcho(bool toStdout);
void logCapture(bool keep);
const std::vector<std::string>& logLines();
void logClear();

}  // namespace eng
