// Entry point of the window backend when it is loaded as a module, so that
// headless runs never map the SDL libraries.
#include "platform/module_stamp.h"
#include "platform/sdl/sdl_backend.h"

// The 16 digits are the module's checksum, written in by the build's last
// step (tools/stamp_module.cpp).
extern "C" __attribute__((visibility("default"), used)) const char pawchain_window_stamp[] =
    PAWCHAIN_WINDOW_STAMP " sum=0000000000000000";

extern "C" __attribute__((visibility("default"))) eng::Backend* pawchain_create_window_backend() {
  return new eng::SdlBackend();
}
