#include "platform/log.h"

#include <cstdio>

namespace eng {
namespace {
bool g_echo = true;
bool g_capture = false;
std::vector<std::string>& lines() {
  static std::vector<std::string> v;
  return v;
}
}  // namespace

void log(std::string_view line) {
  if (g_echo) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // A file or a pipe is block-buffered: a line must not wait for exit
    // (a crash or a kill would lose it, and a reader would wait for it).
    std::fflush(stdout);
  }
  if (g_capture) lines().emplace_back(line);
}
void logEcho(bool toStdout) { g_echo = toStdout; }
void logCapture(bool keep) { g_capture = keep; }
const std::vector<std::string>& logLines() { return lines(); }
void logClear() { lines().clear(); }

}  // namespace eng
