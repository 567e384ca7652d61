// The window module's last build step: writes the checksum of what the
// loader maps into the module's stamp, which the game checks before loading.
// usage: pawstampmodule MODULE
#include <cstdio>
#include <string>

#include "platform/module_check.h"
#include "platform/module_stamp.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pawstampmodule MODULE\n");
    return 2;
  }
  std::string why;
  if (!eng::writeModuleSum(argv[1], PAWCHAIN_WINDOW_STAMP, why)) {
    std::fprintf(stderr, "pawstampmodule: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  return 0;
}
