/*
 * Reads back the pixels an X server holds for an SDL window. attach has to succeed first, as it
 * stores the display and window that read then queries. Without PAWCHAIN_TEST_X11 both calls just
 * return false.
 */
#include "tests/x11_readback.h"

#if defined(PAWCHAIN_TEST_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#endif

namespace testx11 {

#if defined(PAWCHAIN_TEST_X11)

bool ServerPixels::attach(SDL_Window* win) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
  SDL_VERSION(&info.version);
  int ev = 0, er = 0;
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !XCompositeQueryExtension(info.info.x11.display, &ev, &er))
    return false;
  Display* d = info.info.x11.display;
  display_ = d;
  window_ = info.info.x11.window;
  XCompositeRedirectWindow(d, window_, CompositeRedirectAutomatic);
  // Waits until the server has handled the redirect, so that a following read already sees its
  // effect.
  XSync(d, False);
  return true;
}

bool ServerPixels::read(std::vector<uint32_t>& out, int& width, int& height) {
  Display* d = static_cast<Display*>(display_);
  XWindowAttributes a;
  // display_ stays null until attach succeeds; on failure the outputs are left untouched.
  if (!d || !XGetWindowAttributes(d, window_, &a)) return false;
  XImage* im = XGetImage(d, window_, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                         AllPlanes, ZPixmap);
  if (!im) return false;
  width = a.width;
  height = a.height;
  out.clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(im, x, y)) & 0xffffffu);
  XDestroyImage(im);
  return true;
}

#else

bool ServerPixels::attach(SDL_Window*) { return false; }
bool ServerPixels::read(std::vector<uint32_t>&, int&, int&) { return false; }

#endif

}  // namespace testx11
