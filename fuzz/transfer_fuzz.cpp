// libFuzzer target: transfer codes and progress files from anywhere. What
// reads must write back to exactly the same keys (one code, one file per
// save), and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "progress/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::transfer::Keys keys, again;
  std::string why;
  if (game::transfer::readCode(text, keys, why)) {
    std::string code = game::transfer::makeCode(keys);
    if (code.empty() || !game::transfer::readCode(code, again, why) || again != keys) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();
  }
  if (game::transfer::readFile(text, keys, why)) {
    if (!game::transfer::readFile(game::transfer::makeFile(keys), again, why) || again != keys) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();
  }
  return 0;
}
