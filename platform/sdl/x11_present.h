#pragma once
// Sending the software renderer's redrawn rectangles to an X server without
// waiting for it. SDL's own window-surface update shares the window's pixels
// with the server and ends with XSync: a round trip, so the game's thread
// sleeps and is woken once more every frame (the server must be done
// reading before the next frame draws over those pixels).
//
// Here the rectangles of a finished frame are copied into a segment of
// shared memory of our own, and the server is told to read them there, with
// no reply asked for. The next frame is drawn in SDL's pixels meanwhile, not
// in the segment; if the server is still reading when the next present
// copies into it, what it reads is that later finished frame's pixels in the
// same places (as a tear would), never a frame half drawn, and the last
// present leaves the last frame on screen. The copy costs a third of a
// wake-up for 40 % of a 540x960 window.
//
// Without MIT-SHM (a remote display, or `attach` told not to use it, as the
// window does unless PAWCHAIN_XSHM=1: the segment is 2 MB more at the peak),
// small rectangles go with XPutImage, copied into the request; big ones are
// left to SDL. Only SDL's X11 driver: elsewhere `attach` says no and SDL
// presents.
#include <SDL.h>


namespace eng::x11 {

// Without shared memory: pixels above which SDL presents (with a round
// trip); the socket's copies of more would cost more than being woken, and
// a big request blocks on the socket until the server has read it.
constexpr long kOwnPresentPixels = 96 * 1024;

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter() { detach(); }

  // Starts presenting for `win` when SDL drew it through its X11 driver;
  // false (and nothing held) on any other driver or visual. `shared` false
  // leaves MIT-SHM unused (tests: a server without it).
  bool attach(SDL_Window* win, bool shared = true);
  void detach();
  bool attached() const { return display_ != nullptr; }

  // Sends `rects` of `pixels` (the window's surface) to the window and
  // returns without waiting; false when not done (not attached, a surface
  // that is not the window's layout, or more than kOwnPresentPixels without
  // shared memory): then the caller presents through SDL.
  bool present(SDL_Surface* pixels, const SDL_Rect* rects, int n);

  // Presents done here since attach (tests), and whether through shared memory.
  long presented() const { return presented_; }
  bool sharing() const { return shared_; }

 private:
  bool fitImage(SDL_Surface* s);
  bool fitSegment(int w, int h);
  void dropSegment();
  void* display_ = nullptr;  // Display*, SDL's connection
  unsigned long window_ = 0;
  void* visual_ = nullptr;  // Visual*
  int depth_ = 0;
  void* gc_ = nullptr;     // GC
  void* image_ = nullptr;  // XImage* over the surface's pixels (not owning them)
  void* imagePixels_ = nullptr;
  int imageW_ = 0, imageH_ = 0, imagePitch_ = 0;
  long presented_ = 0;
  // The shared segment (when the server has MIT-SHM): an XImage over it and
  // its XShmSegmentInfo.
  bool shared_ = false;
  void* shmImage_ = nullptr;
  void* shmInfo_ = nullptr;
};

}  // namespace eng::x11
