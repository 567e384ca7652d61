#pragma once
// What an X server shows in a window SDL made (window tests). Kept apart:
// Xlib's macros (None, Status, ...) would clash with the game's names.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace testx11 {

struct ServerPixels {
  // Redirects the window (Composite): its pixels are then its own, kept
  // whatever covers it (other tests' windows on the same display). False
  // when not on X11 or the server has no Composite.
  bool attach(SDL_Window* win);
  // The window's pixels as the server holds them, RGB in the low 24 bits.
  bool read(std::vector<uint32_t>& out, int& width, int& height);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace testx11
