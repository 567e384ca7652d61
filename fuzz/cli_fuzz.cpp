// libFuzzer target: option parsing over arbitrary argument vectors (NUL
// separates the arguments).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(cur);
  eng::Options o;
  std::string err;
  if (!eng::parseOptions(args, o, err) && err.empty()) __builtin_trap();
  return 0;
}
