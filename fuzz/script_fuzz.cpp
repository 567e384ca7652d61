// libFuzzer target: the script line parser must reject or accept any bytes
// without crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= all.size()) {
    size_t nl = all.find('\n', start);
    std::string_view line = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    eng::Command c;
    std::string err;
    if (!eng::parseCommand(line, c, err) && err.empty()) __builtin_trap();  // a rejection always says why
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return 0;
}
