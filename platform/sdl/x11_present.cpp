#include "platform/sdl/x11_present.h"

#if defined(PAWCHAIN_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#endif

namespace eng::x11 {

#if defined(PAWCHAIN_X11)

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A server that cannot reach our memory (another machine) refuses XShmAttach
// with an error, reported later: caught here while attaching.
bool attachRefused = false;
int noteRefusal(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}
}  // namespace

bool Presenter::attach(SDL_Window* win, bool shared) {
  detach();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return false;
  Display* d = info.info.x11.display;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a) || !a.visual) return false;
  // The bytes sent are those SDL would send (its window surface, made for
  // this visual); they are only checked to be laid out as our pictures are.
  if (a.visual->red_mask != 0xff0000 || a.visual->green_mask != 0xff00 ||
      a.visual->blue_mask != 0xff || (a.depth != 24 && a.depth != 32))
    return false;
  GC gc = XCreateGC(d, info.info.x11.window, 0, nullptr);
  if (!gc) return false;
  display_ = d;
  window_ = info.info.x11.window;
  visual_ = a.visual;
  depth_ = a.depth;
  gc_ = gc;
  int major = 0, minor = 0;
  Bool pixmaps = False;
  shared_ = shared && XShmQueryVersion(d, &major, &minor, &pixmaps);
  return true;
}

void Presenter::detach() {
  if (image_) {
    XImage* im = static_cast<XImage*>(image_);
    im->data = nullptr;  // the pixels are SDL's
    XDestroyImage(im);
  }
  image_ = nullptr;
  imagePixels_ = nullptr;
  imageW_ = imageH_ = imagePitch_ = 0;
  dropSegment();
  shared_ = false;
  if (gc_) XFreeGC(dpy(display_), static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
  window_ = 0;
  visual_ = nullptr;
  presented_ = 0;
}

// An image header over the surface's pixels, made again when SDL has made
// the surface again (after a resize).
bool Presenter::fitImage(SDL_Surface* s) {
  if (image_ && imagePixels_ == s->pixels && imageW_ == s->w && imageH_ == s->h && imagePitch_ == s->pitch)
    return true;
  if (image_) {
    XImage* old = static_cast<XImage*>(image_);
    old->data = nullptr;
    XDestroyImage(old);
    image_ = nullptr;
  }
  XImage* im = XCreateImage(dpy(display_), static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                            static_cast<char*>(s->pixels), static_cast<unsigned>(s->w),
                            static_cast<unsigned>(s->h), 32, s->pitch);
  if (!im) return false;
  if (im->bits_per_pixel != 32) {
    im->data = nullptr;
    XDestroyImage(im);
    return false;
  }
  // The pixels are in this machine's order; Xlib swaps them if the server's differs.
  im->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  image_ = im;
  imagePixels_ = s->pixels;
  imageW_ = s->w;
  imageH_ = s->h;
  imagePitch_ = s->pitch;
  return true;
}

void Presenter::dropSegment() {
  if (!shmImage_) return;
  auto* info = static_cast<XShmSegmentInfo*>(shmInfo_);
  XImage* im = static_cast<XImage*>(shmImage_);
  XShmDetach(dpy(display_), info);
  XSync(dpy(display_), False);  // the server has let go before the memory goes
  im->data = nullptr;
  XDestroyImage(im);
  shmdt(info->shmaddr);
  delete info;
  shmImage_ = nullptr;
  shmInfo_ = nullptr;
}

// A segment the window's size, made again when the size changes. False (and
// shared memory given up) when the server cannot attach one.
bool Presenter::fitSegment(int w, int h) {
  if (shmImage_) {
    XImage* im = static_cast<XImage*>(shmImage_);
    if (im->width == w && im->height == h) return true;
    dropSegment();
  }
  Display* d = dpy(display_);
  auto* info = new XShmSegmentInfo{};
  XImage* im = XShmCreateImage(d, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, nullptr,
                               info, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!im || im->bits_per_pixel != 32) {
    if (im) XDestroyImage(im);
    delete info;
    shared_ = false;
    return false;
  }
  info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(im->bytes_per_line) * static_cast<size_t>(h), IPC_CREAT | 0600);
  void* at = info->shmid >= 0 ? shmat(info->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  bool ok = at != reinterpret_cast<void*>(-1);
  if (ok) {
    info->shmaddr = im->data = static_cast<char*>(at);
    info->readOnly = False;
    attachRefused = false;
    XErrorHandler was = XSetErrorHandler(noteRefusal);
    ok = XShmAttach(d, info);
    XSync(d, False);
    XSetErrorHandler(was);
    ok = ok && !attachRefused;
    if (!ok) shmdt(at);
  }
  // Freed by the system once both sides have let go (also if we die).
  if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
  if (!ok) {
    im->data = nullptr;
    XDestroyImage(im);
    delete info;
    shared_ = false;
    return false;
  }
  shmImage_ = im;
  shmInfo_ = info;
  return true;
}

bool Presenter::present(SDL_Surface* s, const SDL_Rect* rects, int n) {
  if (!display_ || !s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 ||
      s->format->Rmask != 0xff0000 || s->format->Gmask != 0xff00 || s->format->Bmask != 0xff)
    return false;
  Display* d = dpy(display_);
  const SDL_Rect all{0, 0, s->w, s->h};
  if (shared_ && fitSegment(s->w, s->h)) {
    XImage* im = static_cast<XImage*>(shmImage_);
    for (int i = 0; i < n; ++i) {
      SDL_Rect r;
      if (!SDL_IntersectRect(&rects[i], &all, &r)) continue;
      const size_t row = static_cast<size_t>(r.w) * 4;
      const char* from = static_cast<const char*>(s->pixels) + static_cast<ptrdiff_t>(r.y) * s->pitch + r.x * 4;
      char* to = im->data + static_cast<ptrdiff_t>(r.y) * im->bytes_per_line + r.x * 4;
      for (int y = 0; y < r.h; ++y, from += s->pitch, to += im->bytes_per_line) std::memcpy(to, from, row);
      XShmPutImage(d, window_, static_cast<GC>(gc_), im, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h), False);
    }
    XFlush(d);
    ++presented_;
    return true;
  }
  long pixels = 0;
  for (int i = 0; i < n; ++i) pixels += static_cast<long>(rects[i].w) * rects[i].h;
  if (pixels > kOwnPresentPixels || !fitImage(s)) return false;
  XImage* im = static_cast<XImage*>(image_);
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&rects[i], &all, &r)) continue;
    XPutImage(d, window_, static_cast<GC>(gc_), im, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
              static_cast<unsigned>(r.h));
  }
  // Written to the server now, with no reply to wait for.
  XFlush(d);
  ++presented_;
  return true;
}

#else  // no X11 at build time: SDL presents everywhere

bool Presenter::attach(SDL_Window*, bool) { return false; }
void Presenter::detach() {}
bool Presenter::present(SDL_Surface*, const SDL_Rect*, int) { return false; }

#endif

}  // namespace eng::x11
