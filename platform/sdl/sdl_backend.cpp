#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PAWCHAIN_AVX2 1
#endif
#if defined(__unix__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>
#endif

#include "audio/music.h"
#include "audio/synth.h"
#include "platform/engine.h"
#include "platform/png_file.h"
#include "platform/render/damage.h"
#include "platform/render/draw_list.h"
#include "platform/render/pointer.h"
#include "platform/render/screen_fit.h"
#include "platform/render/texture_cache.h"
#include "platform/sdl/png_save.h"
#include "platform/sdl/quarter_turn.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/x11_present.h"
#include "platform/store.h"

namespace eng {

namespace {

using render::Box;
using render::DrawItem;
using render::PointerGate;
using render::toByte;
using render::View;

// Texture budgets. Scenes use far less; the caps only matter when sizes keep
// changing (resizes, long animations).
constexpr size_t kSpriteEntries = 256;
constexpr size_t kSpriteBytes = 8u << 20;
// At least this many windows' worth of pixels: the map's bands are taller
// than the window, and a pulsing button is a copy for each size it takes.
constexpr size_t kSpriteScreens = 3;
constexpr size_t kTextEntries = 256;
constexpr size_t kTextBytes = 2u << 20;
// A picture drawn with the same tint in this many frames in a row gets a
// copy with the tint worked in (software).
constexpr int kTintAfterFrames = 3;
// Tints numbered before all are forgotten (with their copies) and numbering
// starts again: fades that rest now and then cannot pile them up.
constexpr size_t kMaxTints = 64;
// Rasters this big are freed once copied at their drawn size (software).
constexpr size_t kDropRasterBytes = 256u << 10;

constexpr int kAudioRate = 44100;
// Frames per audio buffer: 512 is 11.6 ms. A sound waits for the next
// buffer to be mixed and then for the one the device is playing, so it is
// heard at most two buffers (23.2 ms) after it is played: under the 25 ms a
// tap's sound may lag. 1024 would halve the device thread's wake-ups (86 a
// second while sounds play) but let a sound lag up to 46 ms. Closing the
// device (which lets two buffers drain) keeps quitting quick.
constexpr int kAudioBuffer = 512;
// The device is closed after this much silence (giving it back to the system)
// and opened again for the next sound, or already when a press begins (most
// sounds follow one). Closing waits for the device's last buffers: about
// 28 ms on the calling thread, measured with SDL's dummy driver.
constexpr Uint64 kAudioIdleMs = 3000;
// Before that, after this much silence, the device's thread is held: made to
// wait on the device's lock before it mixes its next buffer, it sleeps with
// no wake-ups (86 a second otherwise) until the next sound or press lets go
// of it, at once and without the milliseconds a real sound server takes to
// open a device. Shorter than a player's pause between two chains.
constexpr Uint64 kAudioHoldMs = 300;

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

std::string fontFromFontconfig() {
  std::string path;
  std::FILE* p = popen("fc-match -f '%{file}' sans:bold 2>/dev/null", "r");
  if (!p) return path;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) path.append(buf, n);
  pclose(p);
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  return path;
}

// Silences standard error for its lifetime (POSIX desktops only).
class QuietStderr {
 public:
#if defined(__unix__) && !defined(__ANDROID__)
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_ = -1;
#endif
};

// A texture and, in software, how far in from its edges its pixels are all
// opaque: that core is copied without blending (a picture that fills its
// box, like a board's backdrop, is opaque but for its soft outermost texels).
struct Tex {
  SDL_Texture* sdl = nullptr;
  int core = -1;  // inset of the opaque core on every side; -1: none
};

template <class K>
using TexCache = render::TextureCache<K, Tex>;
using CachedTex = render::TextureCache<uint64_t, Tex>::Entry;
using CachedText = render::TextureCache<std::string, Tex>::Entry;

void destroyTexture(Tex& t) {
  if (t.sdl) SDL_DestroyTexture(t.sdl);
  t = Tex{};
}

// The smallest inset k such that every pixel at least k in from each edge is
// opaque (ARGB8888 pixels), or -1 when not even the middle is. Each pixel
// belongs to the ring of its distance to the nearest edge; the core at k is
// opaque when every ring from k inwards is.
int opaqueInset(const void* pixels, int pitch, int w, int h) {
  const int rings = (std::min(w, h) + 1) / 2;
  if (rings <= 0) return -1;
  int deepestClear = -1;  // the innermost ring with a pixel that is not opaque
  for (int y = 0; y < h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
    const int dy = std::min(y, h - 1 - y);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0xff) continue;
      const int d = std::min(dy, std::min(x, w - 1 - x));
      deepestClear = std::max(deepestClear, d);
    }
  }
  return deepestClear + 1 < rings ? deepestClear + 1 : -1;
}

// A new blended, linearly scaled ARGB8888 texture of w x h whose pixels
// fill(from, fromPitch, to, toPitch) makes from base's; core gets its opaque
// inset. Null when SDL cannot make or lock it.
template <typename Fill>
SDL_Texture* textureFrom(SDL_Renderer* ren, SDL_Texture* base, int w, int h, Fill fill, int& core) {
  core = -1;
  SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  bool ok = SDL_LockTexture(base, nullptr, &from, &fromPitch) == 0;
  ok = ok && SDL_LockTexture(t, nullptr, &to, &toPitch) == 0;
  if (ok) {
    fill(from, fromPitch, to, toPitch);
    core = opaqueInset(to, toPitch, w, h);
  }
  if (to) SDL_UnlockTexture(t);
  if (from) SDL_UnlockTexture(base);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

struct Sound {
  std::vector<int16_t> pcm;  // owned here; the chunk points into it
  Mix_Chunk* chunk = nullptr;
};

}  // namespace

namespace {
bool surfaceOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4) return false;
  const Uint32 am = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & am) != am) return false;
  }
  return true;
}

// A picture of one flat colour (the dimming veil behind cards) stretched
// is that colour at any size, so a few pixels of it stand for a raster of
// millions. Takes `s`; returns it or its small stand-in.
SDL_Surface* shrinkIfFlat(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->w * s->h <= 64) return s;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != first) return s;
  }
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, s->format->format);
  if (!small) return s;
  SDL_FillRect(small, nullptr, first);
  SDL_FreeSurface(s);
  return small;
}

#if defined(PAWCHAIN_AVX2)
// Most desktops' processors take eight pixels at a time; the rows below
// use these loops where they can, with the same arithmetic.

#define PAWCHAIN_WIDE __attribute__((target("avx2"))) inline
PAWCHAIN_WIDE __m256i mixWide(__m256i sc, __m256i dc, __m256i al) {
  const __m256i max = _mm256_set1_epi16(255);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sc, al), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(dc, _mm256_sub_epi16(max, al)), 8));
}
PAWCHAIN_WIDE __m256i div255Wide(__m256i v) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}
PAWCHAIN_WIDE __m256i tintHalfWide(__m256i sc, __m256i dc, __m256i tint) {
  const __m256i colour = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
  const __m256i alphaFull = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  const __m256i t = div255Wide(_mm256_mullo_epi16(sc, tint));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i pre = div255Wide(_mm256_mullo_epi16(t, _mm256_or_si256(_mm256_and_si256(a, colour), alphaFull)));
  return _mm256_add_epi16(pre, div255Wide(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), dc)));
}

// Eight pixels blended as blendRow does.
PAWCHAIN_WIDE __m256i blendEight(__m256i sp, __m256i dp) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_srli_epi32(sp, 24);
  const __m256i clear = _mm256_cmpeq_epi32(a, zero), opaque = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
  const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  __m256i r = _mm256_packus_epi16(
      mixWide(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), _mm256_unpacklo_epi32(a2, a2)),
      mixWide(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), _mm256_unpackhi_epi32(a2, a2)));
  r = _mm256_blendv_epi8(r, sp, opaque);
  return _mm256_blendv_epi8(r, dp, clear);
}

// The lanes of the last, partial group of eight: the first n.
PAWCHAIN_WIDE __m256i firstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// A whole row blended as blendRow does, eight pixels at a time (the last
// few through a mask).
__attribute__((target("avx2"))) void blendWide(Uint32* d, const Uint32* s, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(255);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    const __m256i a = _mm256_srli_epi32(sp, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), blendEight(sp, dp));
  }
  if (x < n) {
    const __m256i m = firstLanes(n - x);
    const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), m);
    const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + x), m);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), m, blendEight(sp, dp));
  }
}

PAWCHAIN_WIDE __m256i tintEight(__m256i sp, __m256i dp, __m256i tint) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(tintHalfWide(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), tint),
                             tintHalfWide(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), tint));
}

// A whole row blended with a tint as tintRow does, eight pixels at a time
// (the last few through a mask).
__attribute__((target("avx2"))) void tintWide(Uint32* d, const Uint32* s, int n, const Uint32 m[4]) {
  const __m256i zero = _mm256_setzero_si256();
  const short ma = static_cast<short>(m[0]), mr = static_cast<short>(m[1]), mg = static_cast<short>(m[2]),
              mb = static_cast<short>(m[3]);
  const __m256i tint = _mm256_set_epi16(ma, mr, mg, mb, ma, mr, mg, mb, ma, mr, mg, mb, ma, mr, mg, mb);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(sp, 24), zero)) == -1) continue;
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    const __m256i r = tintEight(sp, dp, tint);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), r);
  }
  if (x < n) {
    const __m256i m = firstLanes(n - x);
    const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), m);
    const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + x), m);
    const __m256i r = tintEight(sp, dp, tint);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), m, r);
  }
}
#endif

// One row of ARGB8888 pixels blended over the window's (XRGB or ARGB8888)
// as SDL's per-pixel alpha blit does on x86, so the frame stays the same to
// the last bit: each channel (s * a >> 8) + (d * (255 - a) >> 8), an opaque
// pixel copied and a clear one left alone. Several pixels at a time where
// the machine can.
// wide: eight pixels at a time (blendWide; only where the processor has AVX2).
void blendRow(Uint32* d, const Uint32* s, int n, bool wide) {
  int x = 0;
#if defined(PAWCHAIN_AVX2)
  if (wide) {
    blendWide(d, s, n);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i max = _mm_set1_epi16(255);
  for (; x + 4 <= n; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i a = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, full);
    if (_mm_movemask_epi8(clear) == 0xffff) continue;
    if (_mm_movemask_epi8(opaque) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel's alpha in both halves
    const __m128i aLo = _mm_unpacklo_epi32(a2, a2), aHi = _mm_unpackhi_epi32(a2, a2);
    auto mixHalf = [&](__m128i sc, __m128i dc, __m128i al) {
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sc, al), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(dc, _mm_sub_epi16(max, al)), 8));
    };
    __m128i r = _mm_packus_epi16(mixHalf(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), aLo),
                                 mixHalf(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), aHi));
    r = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, r));
    r = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
  }
#endif
  for (; x < n; ++x) {
    const Uint32 p = s[x], a = p >> 24;
    if (a == 0) continue;
    if (a == 255) {
      d[x] = p;
      continue;
    }
    const Uint32 q = d[x];
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= (((p >> shift & 0xff) * a >> 8) + ((q >> shift & 0xff) * (255 - a) >> 8)) << shift;
    d[x] = out;
  }
}

// x / 255 rounded down, exactly, for x up to 255 * 255.
inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// One row blended with a tint (m: alpha, red, green, blue, 0-255) as SDL's
// generic blitter does it, exactly: the pixel's channels times the tint's
// over 255, its colour times its alpha over 255, then
// d = s + (255 - a) * d / 255, all divisions rounded down.
void tintRow(Uint32* d, const Uint32* s, int n, const Uint32 m[4], bool wide) {
  int x = 0;
#if defined(PAWCHAIN_AVX2)
  if (wide) {
    tintWide(d, s, n, m);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1), max = _mm_set1_epi16(255);
  const __m128i tint = _mm_set_epi16(static_cast<short>(m[0]), static_cast<short>(m[1]), static_cast<short>(m[2]),
                                     static_cast<short>(m[3]), static_cast<short>(m[0]), static_cast<short>(m[1]),
                                     static_cast<short>(m[2]), static_cast<short>(m[3]));
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);  // the colour lanes of two pixels
  const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
  auto half = [&](__m128i sc, __m128i dc) {
    const __m128i t = div(_mm_mullo_epi16(sc, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i pre = div(_mm_mullo_epi16(t, _mm_or_si128(_mm_and_si128(a, colour), alphaFull)));
    return _mm_add_epi16(pre, div(_mm_mullo_epi16(_mm_sub_epi16(max, a), dc)));
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff) continue;
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                       half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
  }
#endif
  for (; x < n; ++x) {
    const Uint32 p = s[x], q = d[x];
    const Uint32 a = div255((p >> 24) * m[0]);
    Uint32 out = (a + div255((255 - a) * (q >> 24))) << 24;
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const Uint32 v = div255(div255((p >> shift & 0xff) * m[1 + c]) * a);
      out |= (v + div255((255 - a) * (q >> shift & 0xff))) << shift;
    }
    d[x] = out;
  }
}
}  // namespace

struct SdlBackend::Impl {
  Engine* engine = nullptr;
  SDL_Window* win = nullptr;
  SDL_Renderer* ren = nullptr;
  bool sdlUp = false, ttfUp = false, imgUp = false;
  // SDL's software renderer: textures are surfaces blitted by the CPU, so
  // pictures are kept at the exact size they are drawn (see exactTexture).
  bool software = false;
  // On X11, the redrawn rectangles of the software renderer's frames sent
  // without waiting for the server (attached only then).
  x11::Presenter xpresent;

  // Drawing state.
  uint64_t lastVersion = 0, lastAmbient = 0;
  std::string shownScene;  // the scene of the last frame drawn
  bool dirty = true;     // a window event asks for a redraw
  bool hidden = false;   // minimised or in the background: draw nothing
  bool textOn = false;   // the code field takes typed text
  // F11 without a window manager: SDL's full screen asks the window manager
  // for it, and with none the X window keeps its size while SDL draws for
  // the whole display. There the window itself is moved and resized over
  // the display instead; `covering` says it is, `windowRect` where it was.
  bool covering = false;
  SDL_Rect windowRect{};
  void toggleFullScreen();
  uint64_t frame = 0;
  Box box;
  View view;
  int outW = 0, outH = 0;
  std::vector<DrawItem> items;
  render::DrawOrderMemo drawOrder;
  // What each drawn object found in the texture caches last frame, by its
  // place among the engine's objects: while its picture, size and text stay
  // the same (and no texture has gone since), the same texture is drawn
  // without building a key and looking it up again.
  struct Found {
    uint64_t serial = 0;  // the object it is for
    const Sprite* sprite = nullptr;
    int w = 0, h = 0, rasterH = 0;
    uint64_t spriteGen = 0, pixelsKey = 0;
    CachedTex* tex = nullptr;
    std::string text;
    int px = 0, outline = 0, wrapPx = 0;
    Align align = Align::Center;
    uint64_t textGen = 0, look = 0;
    CachedText* label = nullptr;
    // The picture turned by quarter turns (turnedTexture): where, and its copy.
    SDL_FRect turnDst{};
    double turnAngle = 0;
    int turnFlip = 0;
    sdlturn::QuarterTurn turn;
    uint64_t turnKey = 0, turnGen = 0;
    CachedTex* turnTex = nullptr;
  };
  std::vector<Found> found;
  Found& foundFor(const DrawItem& it);
  CachedTex* knownExactTexture(const Sprite& s, const render::SpriteDraw& d, uint64_t& pixelsKey, Found& f);
  render::SpriteDraw spriteDraw;
  render::SpriteDraw bleed[render::kMaxBleedCopies];
  render::TextRaster textRaster;
  render::TextDraw textDraw;
  // A frame is first prepared (textures made, places worked out), then
  // drawn: in software only inside the rectangles that changed.
  struct DrawOp {
    SDL_Texture* tex;
    SDL_FRect dst;
    bool turned;
    bool pivot;  // turn about `at` instead of the centre
    SDL_FPoint at;
    double angle;  // clockwise, as SDL wants it
    SDL_RendererFlip flip;
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    render::Box bounds;
    bool inset = false;  // leave out the texture's outermost texels (a bleeding copy)
    SDL_Rect src{};
    int core = -1;  // the texture's opaque core (Tex::core)
    int texW = 0, texH = 0;
    render::Box cover{};  // pixels it paints over whatever is under them (software)
  };
  std::vector<DrawOp> ops;
  std::vector<render::Drawn> drawn;
  std::vector<render::Box> damageRects;
  bool drewWhole = true;  // the last frame drawn was drawn whole
  // Software: the window's pixels, which pictures copied at their own size
  // untinted (most of a frame) and fills are drawn into directly; SDL's
  // blitters are generic, and these loops several times quicker. Null: SDL
  // draws everything. SDL's drawing is queued, so what it has queued is run
  // before ours draws over it.
  SDL_Surface* target = nullptr;
  bool ownCompositing = true;
  // Rows blended eight pixels at a time (AVX2), unless PAWCHAIN_NARROW_BLENDS
  // asks for the four-at-a-time loops every x86-64 has (tests).
  bool wide = false;
  bool sdlQueued = false;
  void flushSdl() {
    if (sdlQueued) SDL_RenderFlush(ren);
    sdlQueued = false;
  }
  bool blitOwn(const DrawOp& op, const SDL_Rect& from, const SDL_Rect& clip);
  void fillOwn(const SDL_Rect& r, Uint32 pixel);
  std::vector<render::Box> sendRects;  // the repainted rectangles, fewer
  std::vector<SDL_Rect> presentRects;
  render::DamageTracker damage;
  // PAWCHAIN_CHECK_DAMAGE set: every partly drawn frame is compared with a
  // whole redraw, and differences reported on stderr (tests, benchmarks).
  bool checkDamage = false;
  std::vector<Uint32> checkA, checkB;
  long damageFaults = 0;
  void compareWithWhole(Engine& e);

  TexCache<uint64_t> sprites{kSpriteEntries, kSpriteBytes, destroyTexture};
  // A frame first only looks its textures up; if one is missing it is
  // prepared again, making them: a texture made may push others out of the
  // cache, and only those the frame does not draw may go. Made in draw
  // order instead, a frame needing more than the budget pushed out the
  // pictures it still had to draw and made them again, frame after frame.
  bool lookupOnly = false;
  bool missed = false;
  size_t made = 0;  // textures made for pictures, ever (tests)
  std::vector<float> svgRatio;    // by sprite id; 0 = not known yet
  std::vector<uint8_t> spriteBad;  // by sprite id; warned once, never retried

  // Labels.
  TTF_Font* font = nullptr;
  TTF_Font* fontOutline = nullptr;
  int fontSize = 0, outlineSize = 0, outlineWidth = -1, fontAlign = -1, outlineAlign = -1;
  TexCache<std::string> texts{kTextEntries, kTextBytes, destroyTexture};
  std::string key;  // reused for text cache lookups
  bool warnedText = false;

  // Pointer.
  PointerGate gate;
  float lastVx = 0, lastVy = 0;
  bool backgroundSaved = false;

  // Sound.
  bool audioAvailable = false;  // the device opened at start-up: sound is on
  bool audioOpen = false;
  Uint64 lastSoundMs = 0;
  std::unordered_map<std::string, Sound> sounds;
  audio::ChainPitch chainPitch;
  std::string soundKey;
  Uint64 audioIdleMs = kAudioIdleMs;
  Uint64 audioHoldMs = kAudioHoldMs;
  SDL_AudioDeviceID audioDev = 0;  // SDL_mixer's device, 0 if not found
  bool audioHeld = false;          // its lock is ours: its thread waits
  void holdAudio();
  void releaseAudio();

  // Music: the engine's tune of the moment ("" for silence). It plays
  // through SDL_mixer's music hook, under the effects, and only then keeps
  // the device open; off, it opens nothing and adds no wake-ups.
  std::string musicWant;
  std::string tuneName;
  std::unique_ptr<audio::Tune> tune;  // kept while paused, so it resumes where it was
  bool musicHooked = false;
  Uint64 musicRetryMs = 0;
  float musicGain = 1;                  // the audio thread's alone
  std::atomic<Uint64> duckUntilMs{0};  // an effect sounds until then
  void syncMusic();
  static void mixMusic(void* self, Uint8* stream, int len);

  bool init(Engine& e, int w, int h, std::string& err);
  void shutdown();
  bool pump(Engine& e);
  std::vector<std::string> windowed;  // SVG text of sprites that show a window of their file
  std::string cacheDir;  // where big rasters are kept between runs; empty: nowhere
  bool drawFrame(Engine& e, bool whole);
  SDL_Surface* windowPixels();
  void prepareSprite(const DrawItem& it);
  void prepareText(const DrawItem& it);
  void addOp(const DrawOp& op, uint64_t key, uint64_t look);
  static render::Box opaqueCover(const DrawOp& op);
  void issue(const DrawOp& op, const SDL_Rect& clip);
  CachedTex* spriteTexture(const Sprite& s, float needW, float needH, uint64_t& key);
  CachedTex* exactTexture(const Sprite& s, const render::SpriteDraw& d, uint64_t& pixelsKey);
  CachedTex* tintedTexture(CachedTex& base, uint64_t pixelsKey, DrawOp& op);
  CachedTex* turnedTexture(CachedTex& base, uint64_t pixelsKey, DrawOp& op, Found& f);
  // Tints drawn lately, for tinted copies (software): each tint's number,
  // and the pictures drawn tinted in the last frame and this one, with how
  // many frames in a row.
  std::vector<uint32_t> tintList;
  std::vector<uint64_t> tintedKeys;  // the copies' keys, to drop them with their numbers
  void forgetTints();
  struct Tinted {
    SDL_Texture* tex;
    uint32_t tint;
    int frames;
  };
  std::vector<Tinted> tintedLast, tintedNow;
  Tex upload(SDL_Surface* surf);
  CachedText* textTexture(const std::string& text, const render::TextRaster& tr);
  bool setFont(TTF_Font* f, int& curSize, int& curAlign, int size, Align align);
  void openAudio();
  bool openAudioDevice();
  void closeAudioDevice();
  void idleAudio();
  void play(const Clip& c);
  void toVirtual(float wx, float wy, float& vx, float& vy);
  void sendPointer(Engine& e, PointerGate::Act a, float vx, float vy);
  bool spriteWarned(int id);
};

// ---------------------------------------------------------------- setup

bool SdlBackend::Impl::init(Engine& e, int w, int h, std::string& err) {
  engine = &e;
#if defined(__GLIBC__)
  // Pixel buffers come and go as the texture caches turn over. glibc raises
  // its mmap threshold after the first big free, so later ones would come
  // from the heap and stay there, fragmented: keep them mapped (and given
  // back on free) so memory stays flat through a long session.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Mouse clicks must not come back as made-up touches (and the mouse events
  // SDL makes up from touches are dropped in pump).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err = std::string("no video device (") + SDL_GetError() + ")";
    return false;
  }
  sdlUp = true;

  // Without a display SDL quietly picks a driver that shows nothing.
  const char* drv = SDL_GetCurrentVideoDriver();
  if (!sdlfit::windowVisible(drv, SDL_GetHint(SDL_HINT_VIDEODRIVER), std::getenv("DISPLAY"),
                             std::getenv("WAYLAND_DISPLAY"), err))
    return false;
  // On a desktop whose screen is shorter than the window, shrink it to fit
  // (keeping 9:16). Not with the dummy driver: its fixed size would change
  // reference screenshots.
  bool realDisplay = drv && std::strcmp(drv, "dummy") != 0 && std::strcmp(drv, "offscreen") != 0;
  SDL_Rect usable;
  if (realDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && h > usable.h - 40) {
    int nh = usable.h - 40;
    w = w * nh / h;
    h = nh;
  }
  win = SDL_CreateWindow("pawchain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    err = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(win, 135, 240);
  // Typed text only while the code field asks for it (SDL starts with it on).
  SDL_StopTextInput();
  // The game's paw as the window icon.
  if (std::string_view icon = assetData("paw.svg"); !icon.empty()) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size()))) {
      if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
        SDL_SetWindowIcon(win, s);
        SDL_FreeSurface(s);
      }
      SDL_RWclose(rw);
    }
  }
  // Flags 0: the renderer SDL_RENDER_DRIVER names, or the best one that
  // works; asking for an accelerated one fails with the dummy video driver.
  ren = SDL_CreateRenderer(win, -1, 0);
  if (!ren) {
    err = std::string("cannot create a renderer (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software = SDL_GetRendererInfo(ren, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
  // Shared memory only when PAWCHAIN_XSHM=1 asks: its segment, the window's
  // size, is 2 MB more at the peak (a long session read 38-39 MB with it,
  // 34-37 without, against the 38 MB budget), and small rectangles sent in
  // the request itself cost about the same CPU and wake-ups; big ones go
  // through SDL.
  if (software) xpresent.attach(win, std::getenv("PAWCHAIN_XSHM") != nullptr);

  imgUp = IMG_Init(IMG_INIT_PNG) != 0;

  if (TTF_Init() == 0) {
    ttfUp = true;
    std::string path;
    for (const char* p : kFontPaths) {
      if (SDL_RWops* rw = SDL_RWFromFile(p, "rb")) {
        SDL_RWclose(rw);
        path = p;
        break;
      }
    }
    if (path.empty()) path = fontFromFontconfig();
    if (!path.empty()) {
      font = TTF_OpenFont(path.c_str(), 16);
      fontOutline = TTF_OpenFont(path.c_str(), 16);
    }
    if (!font || !fontOutline) {
      std::fprintf(stderr, "pawchain: no usable font found (%s); labels will not be drawn\n",
                   path.empty() ? "install fonts-dejavu-core" : TTF_GetError());
      if (font) TTF_CloseFont(font);
      if (fontOutline) TTF_CloseFont(fontOutline);
      font = fontOutline = nullptr;
    } else {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      TTF_SetFontHinting(fontOutline, TTF_HINTING_LIGHT);
      fontSize = outlineSize = 16;
    }
  } else {
    std::fprintf(stderr, "pawchain: text engine failed (%s); labels will not be drawn\n", TTF_GetError());
  }

  openAudio();
  e.setSoundSink([this](const Clip& c) { play(c); });
  e.setMusicSink([this](std::string_view t) {
    musicWant.assign(t);
    syncMusic();
  });
  dirty = true;
  return true;
}

void SdlBackend::Impl::openAudio() {
  std::string why;
  {
    QuietStderr quiet;  // ALSA prints several lines of its own without a card
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (!openAudioDevice()) {
      why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!why.empty()) {
    std::fprintf(stderr, "pawchain: no audio device (%s); playing silently\n", why.c_str());
    return;
  }
  audioAvailable = true;
  lastSoundMs = SDL_GetTicks64();
}

bool SdlBackend::Impl::openAudioDevice() {
  QuietStderr quiet;
  // allowed_changes 0: SDL converts to the device, so the chunks we make are
  // always 16-bit mono at kAudioRate.
  if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 1, kAudioBuffer, nullptr, 0) != 0) return false;
  Mix_AllocateChannels(12);
  audioOpen = true;
  // SDL_mixer does not say which device it opened; it is the only one open.
  audioDev = 0;
  for (SDL_AudioDeviceID id = 1; id <= 16 && !audioDev; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) audioDev = id;
  return true;
}

void SdlBackend::Impl::holdAudio() {
  if (audioHeld || !audioOpen || !audioDev) return;
  SDL_LockAudioDevice(audioDev);
  audioHeld = true;
}

void SdlBackend::Impl::releaseAudio() {
  if (!audioHeld) return;
  audioHeld = false;
  SDL_UnlockAudioDevice(audioDev);
}

void SdlBackend::Impl::closeAudioDevice() {
  if (!audioOpen) return;
  releaseAudio();  // closing waits for the thread, which must be let go first
  if (musicHooked) Mix_HookMusic(nullptr, nullptr);
  musicHooked = false;
  Mix_HaltChannel(-1);
  for (auto& kv : sounds)
    if (kv.second.chunk) {
      Mix_FreeChunk(kv.second.chunk);  // the samples stay; a chunk is remade on the next play
      kv.second.chunk = nullptr;
    }
  Mix_CloseAudio();
  audioOpen = false;
}

// Called as events are pumped: closes the device once sound has been silent
// for a while and nobody is pressing.
void SdlBackend::Impl::idleAudio() {
  if (!audioOpen || gate.held() || musicHooked) return;
  const Uint64 silent = SDL_GetTicks64() - lastSoundMs;
  if (silent < std::min(audioHoldMs, audioIdleMs) || Mix_Playing(-1) != 0) return;
  if (silent >= audioIdleMs) closeAudioDevice();
  else holdAudio();
}

// Plays the wanted tune while the window is shown; otherwise lets go of it
// (the device then closes after the usual silence).
void SdlBackend::Impl::syncMusic() {
  const bool want = audioAvailable && !musicWant.empty() && !hidden;
  if (!want || tuneName != musicWant) {
    if (musicHooked) {
      Mix_HookMusic(nullptr, nullptr);  // waits for the audio thread to leave the hook
      musicHooked = false;
      lastSoundMs = SDL_GetTicks64();
    }
    if (!want) return;
  }
  releaseAudio();
  if (tuneName != musicWant || !tune) {
    tune = std::make_unique<audio::Tune>(musicWant, kAudioRate);
    tuneName = musicWant;
  }
  if (!audioOpen) {
    // A device that went away is asked for again now and then, not at every pump.
    Uint64 now = SDL_GetTicks64();
    if (now < musicRetryMs) return;
    if (!openAudioDevice()) {
      musicRetryMs = now + audioIdleMs;
      return;
    }
  }
  if (!musicHooked) {
    musicGain = 1;
    Mix_HookMusic(&Impl::mixMusic, this);
    musicHooked = true;
  }
}

// The audio thread: the tune's next samples, dipped while an effect sounds.
void SdlBackend::Impl::mixMusic(void* self, Uint8* stream, int len) {
  auto* im = static_cast<Impl*>(self);
  const size_t n = static_cast<size_t>(len) / sizeof(int16_t);
  const float target = SDL_GetTicks64() < im->duckUntilMs.load(std::memory_order_relaxed) ? audio::kDuckGain : 1.0f;
  const float seconds = static_cast<float>(n) / kAudioRate;
  const float tau = target < im->musicGain ? audio::kDuckAttack : audio::kDuckRelease;
  const float from = im->musicGain;
  const float to = from + (target - from) * std::min(1.0f, seconds / tau);
  im->musicGain = to;
  im->tune->render(reinterpret_cast<int16_t*>(stream), n, from, to);
}

void SdlBackend::Impl::play(const Clip& c) {
  if (!audioAvailable) return;
  lastSoundMs = SDL_GetTicks64();
  if (!audioOpen && !openAudioDevice()) return;  // the device went away: try again next time
  int step = chainPitch.onClip(c.name, static_cast<double>(SDL_GetTicks64()));
  soundKey.assign(c.name);
  if (step > 0) {
    soundKey += '#';
    soundKey += static_cast<char>('0' + step);
  }
  auto it = sounds.find(soundKey);
  if (it == sounds.end()) {
    Sound s;
    s.pcm = audio::synthClip(c.name, kAudioRate, audio::ChainPitch::factor(step));
    it = sounds.emplace(soundKey, std::move(s)).first;  // the vector's buffer does not move
  }
  Sound& snd = it->second;
  duckUntilMs.store(SDL_GetTicks64() + snd.pcm.size() * 1000 / kAudioRate, std::memory_order_relaxed);
  if (!snd.chunk && !snd.pcm.empty())
    snd.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(snd.pcm.data()),
                                  static_cast<Uint32>(snd.pcm.size() * sizeof(int16_t)));
  if (snd.chunk) Mix_PlayChannel(-1, snd.chunk, 0);  // all channels busy: skip it
  // Let go only now, so the thread's next buffer already mixes the sound.
  releaseAudio();
}

void SdlBackend::Impl::shutdown() {
  if (engine) {
    engine->setSoundSink(nullptr);
    engine->setMusicSink(nullptr);
    engine = nullptr;
  }
  sprites.clear();
  texts.clear();
  if (font) TTF_CloseFont(font);
  if (fontOutline) TTF_CloseFont(fontOutline);
  font = fontOutline = nullptr;
  closeAudioDevice();
  audioAvailable = false;
  sounds.clear();
  tune.reset();
  tuneName.clear();
  musicWant.clear();
  if (ttfUp) TTF_Quit();
  ttfUp = false;
  if (imgUp) IMG_Quit();
  imgUp = false;
  xpresent.detach();  // its graphics context goes with SDL's connection
  if (ren) SDL_DestroyRenderer(ren);
  ren = nullptr;
  if (win) SDL_DestroyWindow(win);
  win = nullptr;
  if (sdlUp) SDL_Quit();
  sdlUp = false;
}

// ---------------------------------------------------------------- input

void SdlBackend::Impl::toVirtual(float wx, float wy, float& vx, float& vy) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(win, &ww, &wh);
  if (SDL_GetRendererOutputSize(ren, &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  render::windowToVirtual(ww, wh, ow, oh, wx, wy, vx, vy);
}

void SdlBackend::Impl::sendPointer(Engine& e, PointerGate::Act a, float vx, float vy) {
  if (!render::sendPointer(e, a, vx, vy)) return;
  // Sounds follow presses: have the device ready before the first one.
  if (a == PointerGate::Act::Down && audioAvailable && !audioOpen) openAudioDevice();
  if (a == PointerGate::Act::Down) releaseAudio();
  lastVx = vx;
  lastVy = vy;
}

void SdlBackend::Impl::toggleFullScreen() {
  dirty = true;
  const bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full || covering) {
    if (full) SDL_SetWindowFullscreen(win, 0);
    if (covering) {
      SDL_SetWindowBordered(win, SDL_TRUE);
      SDL_SetWindowPosition(win, windowRect.x, windowRect.y);
      SDL_SetWindowSize(win, windowRect.w, windowRect.h);
      covering = false;
    }
    return;
  }
  // A window manager reports the frame it puts round the window; without
  // one there is no frame and no one to grant a full-screen request.
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool managed = SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) == 0 &&
                       (top | left | bottom | right) != 0;
  if (managed) {
    SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect screen{};
  const int display = SDL_GetWindowDisplayIndex(win);
  if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) return;
  SDL_GetWindowPosition(win, &windowRect.x, &windowRect.y);
  SDL_GetWindowSize(win, &windowRect.w, &windowRect.h);
  SDL_SetWindowBordered(win, SDL_FALSE);
  SDL_SetWindowPosition(win, screen.x, screen.y);
  SDL_SetWindowSize(win, screen.w, screen.h);
  covering = true;
}

bool SdlBackend::Impl::pump(Engine& e) {
  bool alive = true;
  // The window's shape in points: a resized window shows more of the scene
  // and its bars keep to the edges.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(win, &ww, &wh);
  e.screenResized(ScreenShape{ww, wh, 0, 0, 0, 0});
  SDL_Event ev;
  float vx, vy;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        alive = false;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            alive = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            hidden = true;
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            hidden = false;
            dirty = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            sendPointer(e, gate.cancel(), lastVx, lastVy);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        toVirtual(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), vx, vy);
        sendPointer(e, ev.type == SDL_MOUSEBUTTONDOWN ? gate.mouseDown() : gate.mouseUp(), vx, vy);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        toVirtual(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), vx, vy);
        sendPointer(e, gate.mouseMove(), vx, vy);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win, &ww, &wh);
        toVirtual(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh), vx, vy);
        int64_t id = static_cast<int64_t>(ev.tfinger.fingerId);
        PointerGate::Act a = ev.type == SDL_FINGERDOWN   ? gate.fingerDown(id)
                             : ev.type == SDL_FINGERUP   ? gate.fingerUp(id)
                                                         : gate.fingerMove(id);
        sendPointer(e, a, vx, vy);
        break;
      }
      case SDL_TEXTINPUT:
        if (textOn) e.type(Engine::Typed::Chars, ev.text.text);
        break;
      case SDL_KEYDOWN:
        // While the code field takes text: Backspace (held, it repeats),
        // Enter, and a paste.
        if (textOn) {
          const SDL_Keycode k = ev.key.keysym.sym;
          if (k == SDLK_BACKSPACE) {
            e.type(Engine::Typed::Erase);
            break;
          }
          if (ev.key.repeat) break;
          if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
            e.type(Engine::Typed::Enter);
            break;
          }
          if (k == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL)) {
            if (char* clip = SDL_GetClipboardText()) {
              e.type(Engine::Typed::Chars, clip);
              SDL_free(clip);
            }
            break;
          }
        }
        // Escape and a phone's back button are the game's back action; F11
        // switches the desktop window between full screen and a window.
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
          e.back();
        } else if (ev.key.keysym.sym == SDLK_F11) {
          toggleFullScreen();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        // Phones may kill a backgrounded app without another word: save now,
        // once per trip to the background, and keep running.
        sendPointer(e, gate.cancel(), lastVx, lastVy);
        if (!backgroundSaved) e.applicationQuit();
        backgroundSaved = true;
        hidden = true;
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        backgroundSaved = false;
        hidden = false;
        dirty = true;
        break;
      case SDL_APP_TERMINATING:
        alive = false;  // the app loop then runs the quit calls
        break;
      case SDL_RENDER_DEVICE_RESET:
        // The textures are gone with the device.
        sprites.clear();
        texts.clear();
        dirty = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        dirty = true;
        break;
      default:
        break;
    }
  }
  if (e.quitRequested()) alive = false;
  syncMusic();
  idleAudio();
  return alive;
}

// ---------------------------------------------------------------- drawing

namespace {
// Big detailed pictures (the map) take tens of milliseconds to rasterise;
// their pixels are kept in the user's cache folder, keyed by the picture's
// bytes and size, so later starts only decode a PNG. cacheDir "": no cache.
// knownWidth: the raster's width when the picture's proportions are known
// (0 otherwise), so a cached file of another size is not trusted.
SDL_Surface* rasteriseSvg(std::string_view data, int height, int knownWidth, const std::string& cacheDir) {
  bool big = height >= 256 && data.size() > 16384;
  std::string cached, stamp;
  if (big && !cacheDir.empty()) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char ch : data) h = (h ^ ch) * 1099511628211ULL;
    h = (h ^ static_cast<uint64_t>(height)) * 1099511628211ULL;
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
    cached = cacheDir + name;
    // The file is trusted only when it is what this picture at this size
    // would give; on any doubt the picture is rasterised (and kept) again.
    stamp = std::string(name, 16) + " bytes=" + std::to_string(data.size()) + " h=" + std::to_string(height);
    RasterWant want;
    want.height = height;
    want.width = knownWidth;
    want.maxWidth = 4 * render::kMaxRaster;
    want.stamp = stamp;
    std::string png, why;
    if (readCachedRaster(cached, want, png, why)) {
      SDL_RWops* in = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
      SDL_Surface* c = in ? IMG_LoadPNG_RW(in) : nullptr;
      if (in) SDL_RWclose(in);
      if (c && c->h == height) return c;
      if (c) SDL_FreeSurface(c);
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, 0, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surf && !cached.empty()) {
    std::string tmp = cached + ".tmp" + std::to_string(getpid()), png, err;
    unlink(tmp.c_str());  // never write through whatever sits there
    if (encodePng(surf, png, err) && writeFileChecked(tmp, pngWithStamp(png, stamp), err))
      std::rename(tmp.c_str(), cached.c_str());
    else
      unlink(tmp.c_str());
  }
  return surf;
}

uint64_t spriteKey(int id, int height) {
  return (static_cast<uint64_t>(id) << 32) | static_cast<uint32_t>(height);
}
}  // namespace

bool SdlBackend::Impl::spriteWarned(int id) {
  if (id < 0) return true;
  if (static_cast<size_t>(id) >= spriteBad.size()) spriteBad.resize(static_cast<size_t>(id) + 1, 0);
  return spriteBad[static_cast<size_t>(id)] != 0;
}

CachedTex* SdlBackend::Impl::spriteTexture(const Sprite& s, float needW, float needH, uint64_t& key) {
  if (spriteWarned(s.id)) return nullptr;
  size_t id = static_cast<size_t>(s.id);
  if (id >= svgRatio.size()) svgRatio.resize(id + 1, 0.0f);
  bool known = svgRatio[id] > 0;
  int bh = render::spriteRasterHeight(s, needW, needH, svgRatio[id]);
  uint64_t& k = key;
  k = spriteKey(s.id, bh);
  if (CachedTex* c = sprites.find(k, frame)) return c;
  if (lookupOnly) {
    missed = true;
    return nullptr;
  }

  std::string_view data = assetData(s.file);
  if (s.cropW > 0 && !data.empty()) {
    if (id >= windowed.size()) windowed.resize(id + 1);
    if (windowed[id].empty()) windowed[id] = svgWindow(data, s);
    data = windowed[id];
  }
  if (data.empty()) {
    std::fprintf(stderr, "pawchain: picture %s (%s) is not in the build; it is not drawn\n", s.name.c_str(),
                 s.file.c_str());
    spriteBad[id] = 1;
    return nullptr;
  }
  // Width the raster will have, when the proportions were known on entry.
  auto widthAt = [&](int height) {
    return known ? static_cast<int>(std::lround(svgRatio[id] * static_cast<float>(height))) : 0;
  };
  SDL_Surface* surf = rasteriseSvg(data, bh, widthAt(bh), cacheDir);
  if (surf && !known && surf->h > 0) {
    svgRatio[id] = static_cast<float>(surf->w) / static_cast<float>(surf->h);
    int bh2 = render::spriteRasterHeight(s, needW, needH, svgRatio[id]);
    if (bh2 > bh) {  // the picture is narrower than its sprite box: go taller
      SDL_FreeSurface(surf);
      bh = bh2;
      k = spriteKey(s.id, bh);
      if (CachedTex* c = sprites.find(k, frame)) return c;
      surf = rasteriseSvg(data, bh, widthAt(bh), cacheDir);
    }
  }
  if (!surf) {
    std::fprintf(stderr, "pawchain: cannot draw picture %s (%s): %s\n", s.name.c_str(), s.file.c_str(),
                 IMG_GetError());
    spriteBad[id] = 1;
    return nullptr;
  }
  surf = shrinkIfFlat(surf);
  int tw = surf->w, th = surf->h;
  bool opaque = surfaceOpaque(surf);
  Tex t = upload(surf);
  SDL_FreeSurface(surf);
  if (!t.sdl) {
    std::fprintf(stderr, "pawchain: cannot upload picture %s: %s\n", s.name.c_str(), SDL_GetError());
    spriteBad[id] = 1;
    return nullptr;
  }
  ++made;
  return sprites.put(k, t, tw, th, opaque, frame);
}

// A texture of the surface's pixels. In software, ARGB8888 (the window's
// own layout, which SDL blits on its fast path) and streaming, so that its
// pixels can be read back for exact-size copies without keeping a second
// copy of them.
Tex SdlBackend::Impl::upload(SDL_Surface* surf) {
  SDL_Texture* t = nullptr;
  int core = -1;
  if (!software) {
    t = SDL_CreateTextureFromSurface(ren, surf);
  } else if ((t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surf->w, surf->h))) {
    // Converted straight into the texture's pixels: no third copy of a big picture.
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    ok = ok && SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (ok) core = opaqueInset(pixels, pitch, surf->w, surf->h);
    if (pixels) SDL_UnlockTexture(t);
    if (!ok) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) return Tex{};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return Tex{t, core};
}

// The software renderer stretches a texture drawn at another size on every
// draw (through a scratch surface it allocates each time). A picture drawn
// at w x h pixels is stretched once instead, the same way SDL would, and the
// copy drawn unscaled from then on: the same pixels at a fraction of the
// cost. Copies live in the picture cache under their own keys.
CachedTex* SdlBackend::Impl::exactTexture(const Sprite& s, const render::SpriteDraw& d, uint64_t& pixelsKey) {
  pixelsKey = 0;
  // SDL cuts the destination to whole pixels by truncation.
  const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
  auto exactKey = [&](uint64_t rasterKey) {
    // id (24 bits) | raster height (13) | w (13) | h (13), top bit set.
    uint64_t id = rasterKey >> 32, bh = rasterKey & 0x1fff;
    return (1ull << 63) | (id & 0xffffff) << 39 | bh << 26 | static_cast<uint64_t>(w) << 13 |
           static_cast<uint64_t>(h);
  };
  const bool fits = w > 0 && h > 0 && w <= render::kMaxRaster && h <= render::kMaxRaster;
  // The copy is looked up first, so that a raster only used to make copies
  // is not touched and leaves the cache first.
  size_t id = static_cast<size_t>(s.id);
  if (fits && s.id >= 0 && id < svgRatio.size() && svgRatio[id] > 0) {
    int bh = render::spriteRasterHeight(s, d.rasterW, d.rasterH, svgRatio[id]);
    if (CachedTex* c = sprites.find(exactKey(spriteKey(s.id, bh)), frame)) {
      pixelsKey = exactKey(spriteKey(s.id, bh));
      return c;
    }
  }
  uint64_t srcKey = 0;
  CachedTex* src = spriteTexture(s, d.rasterW, d.rasterH, srcKey);
  if (src && fits) pixelsKey = exactKey(srcKey);  // the raster itself when it has the size
  if (!src || !fits || (w == src->w && h == src->h)) return src;
  const uint64_t k = exactKey(srcKey);
  if (CachedTex* c = sprites.find(k, frame)) return c;
  if (lookupOnly) {
    missed = true;
    return nullptr;
  }
  // Stretched straight from the raster's pixels into the copy's: no scratch
  // surface, so a big picture costs two buffers at most, briefly.
  SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return src;
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  bool ok = SDL_LockTexture(src->tex.sdl, nullptr, &from, &fromPitch) == 0;
  ok = ok && SDL_LockTexture(t, nullptr, &to, &toPitch) == 0;
  SDL_Surface* a = ok ? SDL_CreateRGBSurfaceWithFormatFrom(from, src->w, src->h, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888)
                      : nullptr;
  SDL_Surface* b = ok ? SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  ok = a && b && SDL_SoftStretchLinear(a, nullptr, b, nullptr) == 0;
  const int core = ok ? opaqueInset(to, toPitch, w, h) : -1;
  if (a) SDL_FreeSurface(a);
  if (b) SDL_FreeSurface(b);
  if (to) SDL_UnlockTexture(t);
  if (from) SDL_UnlockTexture(src->tex.sdl);
  if (!ok) {
    SDL_DestroyTexture(t);
    return src;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  bool opaque = src->opaque;
  // A big picture (a backdrop, a map band) is drawn at one size: its raster
  // would only double the memory it takes, so it goes now (drawn at another
  // size later, it is rasterised again, from the disk cache for big ones).
  if (src->bytes >= kDropRasterBytes) sprites.erase(srcKey);
  ++made;
  return sprites.put(k, Tex{t, core}, w, h, opaque, frame);
}

namespace {
bool contains(const render::Box& outer, const render::Box& in) {
  return outer.w > 0 && outer.h > 0 && in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w &&
         in.y + in.h <= outer.y + outer.h;
}

SDL_Rect intersectRect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r{};
  if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
  return r;
}

// FNV-1a over the bytes of a value, for the hash of what an entry looks like.
template <class T>
void mix(uint64_t& h, const T& v) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
}

// Pixels a copy may touch: its whole-pixel rectangle (SDL truncates), or
// for a turned one the circle its corners sweep about the pivot; a pixel of
// margin for filtering.
render::Box opBounds(const SDL_FRect& d, bool turned, SDL_FPoint at) {
  if (!turned) {
    int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    return render::Box{x - 1, y - 1, static_cast<int>(d.w) + 3, static_cast<int>(d.h) + 3};
  }
  float px = d.x + at.x, py = d.y + at.y, r2 = 0;
  for (float cx : {d.x, d.x + d.w})
    for (float cy : {d.y, d.y + d.h}) r2 = std::max(r2, (cx - px) * (cx - px) + (cy - py) * (cy - py));
  int r = static_cast<int>(std::ceil(std::sqrt(r2))) + 3;
  return render::Box{static_cast<int>(std::floor(px)) - r, static_cast<int>(std::floor(py)) - r, 2 * r + 1, 2 * r + 1};
}
}  // namespace

// The pixels an untinted, unturned copy at its own size paints opaque: all of
// it without blending, or its opaque core (as issue() draws it).
render::Box SdlBackend::Impl::opaqueCover(const DrawOp& op) {
  const SDL_Rect from = op.inset ? op.src : SDL_Rect{0, 0, op.texW, op.texH};
  if (op.turned || from.w <= 0 || static_cast<int>(op.dst.w) != from.w || static_cast<int>(op.dst.h) != from.h)
    return render::Box{};
  SDL_Rect c{};
  if (op.blend == SDL_BLENDMODE_NONE) c = from;
  else if (op.core >= 0 && op.blend == SDL_BLENDMODE_BLEND && (op.r & op.g & op.b & op.a) == 255)
    c = intersectRect(from, SDL_Rect{op.core, op.core, op.texW - 2 * op.core, op.texH - 2 * op.core});
  else
    return render::Box{};
  return render::Box{static_cast<int>(op.dst.x) - from.x + c.x, static_cast<int>(op.dst.y) - from.y + c.y, c.w, c.h};
}

void SdlBackend::Impl::addOp(const DrawOp& op, uint64_t key, uint64_t look) {
  mix(look, op.tex);
  // The software renderer (and our own copies) puts an unturned copy at the
  // whole pixels of its rectangle, truncated: a move within a pixel draws
  // nothing new, so only those go into its look (a frame of such moves is
  // not drawn at all, and a picture gliding slowly repaints only when it
  // crosses a pixel). A turned copy is placed to the fraction.
  if (op.turned || !software) {
    mix(look, op.dst);
    mix(look, op.angle);
    mix(look, op.at);
  } else {
    const int at[4] = {static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), static_cast<int>(op.dst.w),
                       static_cast<int>(op.dst.h)};
    mix(look, at);
  }
  mix(look, static_cast<int>(op.flip));
  mix(look, op.r);
  mix(look, op.g);
  mix(look, op.b);
  mix(look, op.a);
  mix(look, static_cast<int>(op.blend));
  mix(look, static_cast<int>(op.inset));
  ops.push_back(op);
  if (software) ops.back().cover = opaqueCover(op);
  drawn.push_back(render::Drawn{key, look, op.bounds});
}

// SDL blends a tinted copy through its generic blitter, pixel by pixel with
// every option tested: several times the cost of an untinted one. A picture
// drawn with the same tint frame after frame (the tiles left out of a held
// chain) gets a copy with the tint worked in, drawn untinted. A tint that
// changes every frame (a fade) is not worth a copy and keeps SDL's way.
// Returns the copy and makes `op` draw it, or null.
CachedTex* SdlBackend::Impl::tintedTexture(CachedTex& base, uint64_t pixelsKey, DrawOp& op) {
  const uint32_t tint = static_cast<uint32_t>(op.r) << 24 | static_cast<uint32_t>(op.g) << 16 |
                        static_cast<uint32_t>(op.b) << 8 | op.a;
  int frames = 1;
  for (const Tinted& t : tintedLast)
    if (t.tex == base.tex.sdl && t.tint == tint) frames = t.frames + 1;
  tintedNow.push_back(Tinted{base.tex.sdl, tint, frames});
  // The copy's key: the picture's with the tint's number in bits the
  // picture's number leaves free (ids below 2^16).
  if ((pixelsKey >> 55) & 0xff) return nullptr;
  size_t n = 0;
  while (n < tintList.size() && tintList[n] != tint) ++n;
  const bool known = n < tintList.size();
  if (!known && (frames < kTintAfterFrames || tintList.size() >= kMaxTints)) return nullptr;
  const uint64_t k = pixelsKey | static_cast<uint64_t>(n + 1) << 55;
  CachedTex* c = known ? sprites.find(k, frame) : nullptr;
  if (!c && frames >= kTintAfterFrames && lookupOnly) {
    missed = true;
    return nullptr;
  }
  if (!c && frames >= kTintAfterFrames) {
    if (!known) tintList.push_back(tint);
    if (std::find(tintedKeys.begin(), tintedKeys.end(), k) == tintedKeys.end()) tintedKeys.push_back(k);
    // As SDL modulates: each channel times the tint's, over 255, truncated.
    const uint32_t mr = op.r, mg = op.g, mb = op.b, ma = op.a;
    const int w = base.w, h = base.h;
    int core = -1;
    SDL_Texture* t = textureFrom(ren, base.tex.sdl, w, h, [&](const void* from, int fromPitch, void* to, int toPitch) {
      for (int y = 0; y < h; ++y) {
        const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + y * fromPitch);
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + y * toPitch);
        for (int x = 0; x < w; ++x) {
          const Uint32 p = in[x];
          out[x] = ((p >> 24) * ma / 255) << 24 | ((p >> 16 & 0xff) * mr / 255) << 16 |
                   ((p >> 8 & 0xff) * mg / 255) << 8 | (p & 0xff) * mb / 255;
        }
      }
    }, core);
    if (!t) return nullptr;
    ++made;
    c = sprites.put(k, Tex{t, core}, base.w, base.h, base.opaque && op.a == 255, frame);
  }
  if (!c) return nullptr;
  op.tex = c->tex.sdl;
  op.core = c->tex.core;
  op.r = op.g = op.b = op.a = 255;
  op.blend = c->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  return c;
}

SdlBackend::Impl::Found& SdlBackend::Impl::foundFor(const DrawItem& it) {
  if (it.index >= found.size()) found.resize(it.index + 1);
  Found& f = found[it.index];
  if (f.serial != it.serial) {  // another object has the place now
    f.serial = it.serial;
    f.tex = nullptr;
    f.label = nullptr;
    f.turnTex = nullptr;
  }
  return f;
}

// exactTexture, first asking what the object found last frame.
CachedTex* SdlBackend::Impl::knownExactTexture(const Sprite& s, const render::SpriteDraw& d, uint64_t& pixelsKey,
                                                Found& f) {
  const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
  const size_t id = static_cast<size_t>(s.id);
  auto rasterH = [&] {
    return s.id >= 0 && id < svgRatio.size() && svgRatio[id] > 0
               ? render::spriteRasterHeight(s, d.rasterW, d.rasterH, svgRatio[id])
               : -1;
  };
  const int bh = rasterH();
  if (f.tex && bh > 0 && f.sprite == &s && f.w == w && f.h == h && f.rasterH == bh &&
      f.spriteGen == sprites.generation()) {
    f.tex->lastUse = frame;
    pixelsKey = f.pixelsKey;
    return f.tex;
  }
  CachedTex* t = exactTexture(s, d, pixelsKey);
  // Kept only when it is the picture at this very size (not a stand-in
  // drawn stretched because the copy could not be made).
  f.tex = t && pixelsKey && t->w == w && t->h == h ? t : nullptr;
  f.sprite = &s;
  f.w = w;
  f.h = h;
  f.rasterH = rasterH();
  f.pixelsKey = pixelsKey;
  f.spriteGen = sprites.generation();
  return t;
}

// SDL's software renderer draws a picture turned by quarter turns, or
// mirrored, through a copy with its pixels moved that it allocates, clears
// and frees on every draw. The moved copy is kept instead, under the
// picture's key with the turn in the bits a tint's number takes (so a tinted
// copy is not turned this way), and `op` draws it plainly where SDL would
// have put it: the same pixels. Other angles keep SDL's way.
CachedTex* SdlBackend::Impl::turnedTexture(CachedTex& base, uint64_t pixelsKey, DrawOp& op, Found& f) {
  if ((pixelsKey >> 55) & 0xff) return nullptr;
  // The same turn at the same place as last frame: known, with its copy.
  const bool same = f.turnTex && f.turnGen == sprites.generation() && f.turnKey == pixelsKey &&
                    f.turnAngle == op.angle && f.turnFlip == static_cast<int>(op.flip) &&
                    std::memcmp(&f.turnDst, &op.dst, sizeof op.dst) == 0;
  CachedTex* c = nullptr;
  sdlturn::QuarterTurn q = f.turn;
  uint64_t k = 0;
  if (same) {
    c = f.turnTex;
    c->lastUse = frame;
  } else {
    if (!sdlturn::quarterTurn(op.dst, op.angle, nullptr, op.flip, base.w, base.h, q)) return nullptr;
    // After the tints' numbers (at most kMaxTints): one value per turn and mirror.
    const uint64_t orient = kMaxTints + 1 + static_cast<uint64_t>(q.turns * 4 + q.flipX * 2 + q.flipY);
    k = pixelsKey | orient << 55;
    c = sprites.find(k, frame);
  }
  if (!c && lookupOnly) {
    missed = true;
    return nullptr;
  }
  if (!c) {
    int core = -1;
    SDL_Texture* t = textureFrom(ren, base.tex.sdl, q.w, q.h, [&](const void* from, int fromPitch, void* to, int toPitch) {
      sdlturn::movePixels(from, fromPitch, base.w, base.h, q, to, toPitch);
    }, core);
    if (!t) return nullptr;
    ++made;
    c = sprites.put(k, Tex{t, core}, q.w, q.h, base.opaque, frame);
  }
  if (k) {
    f.turnDst = op.dst;
    f.turnAngle = op.angle;
    f.turnFlip = static_cast<int>(op.flip);
    f.turn = q;
    f.turnKey = pixelsKey;  // the picture the copy was made from
    f.turnTex = c;
    f.turnGen = sprites.generation();
  }
  op.tex = c->tex.sdl;
  op.core = c->tex.core;
  op.texW = c->w;
  op.texH = c->h;
  op.dst = SDL_FRect{static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.w), static_cast<float>(q.h)};
  op.turned = false;
  op.angle = 0;
  op.flip = SDL_FLIP_NONE;
  op.at = SDL_FPoint{op.dst.w * 0.5f, op.dst.h * 0.5f};
  op.bounds = opBounds(op.dst, false, op.at);
  return c;
}

// Between frames only: this frame's draws may hold the copies.
void SdlBackend::Impl::forgetTints() {
  for (uint64_t k : tintedKeys) sprites.erase(k);
  tintedKeys.clear();
  tintList.clear();
}

void SdlBackend::Impl::prepareSprite(const DrawItem& it) {
  render::SpriteDraw& d = spriteDraw;
  if (!render::placeSprite(*it.obj, it.pos, view, d)) return;
  uint64_t key = 0;
  CachedTex* t = software ? knownExactTexture(*it.obj->sprite(), d, key, foundFor(it))
                          : spriteTexture(*it.obj->sprite(), d.rasterW, d.rasterH, key);
  if (!t) return;
  DrawOp op{};
  op.tex = t->tex.sdl;
  op.core = t->tex.core;
  op.texW = t->w;
  op.texH = t->h;
  op.dst = SDL_FRect{d.x, d.y, d.w, d.h};
  op.turned = d.turned();
  op.angle = -d.rotation;  // SDL turns clockwise; our angles turn counter-clockwise
  op.flip = static_cast<SDL_RendererFlip>((d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0));
  op.r = d.r;
  op.g = d.g;
  op.b = d.b;
  op.a = d.a;
  // Opaque backdrops (the map bands) are copied, not blended: in software
  // that is most of a frame's cost.
  op.blend = render::drawOpaque(t->opaque, d.a) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  op.at = SDL_FPoint{d.w * 0.5f, d.h * 0.5f};
  op.bounds = opBounds(op.dst, op.turned, op.at);
  bool tinted = false;
  if (software && key && (op.r & op.g & op.b & op.a) != 255) {
    if (CachedTex* c = tintedTexture(*t, key, op)) {
      t = c;
      tinted = true;
    }
  }
  uint64_t look = 1469598103934665603ULL;
  mix(look, it.obj->sprite()->id);
  mix(look, t->w);
  mix(look, t->h);
  // A picture with copies beside it, and the copies, leave out the raster's
  // outermost texels, which the rasteriser leaves soft where the picture
  // ends: the seams then join without a line.
  int n = render::bleedCopies(*it.obj, d, view, bleed, render::kMaxBleedCopies, 0.0f);
  if (n > 0) {
    op.dst = SDL_FRect{d.x, d.y, d.w, d.h};  // on whole pixels now
    op.at = SDL_FPoint{d.w * 0.5f, d.h * 0.5f};
    op.bounds = opBounds(op.dst, op.turned, op.at);
    if (t->w > 2 && t->h > 2) {
      op.inset = true;
      op.src = SDL_Rect{1, 1, t->w - 2, t->h - 2};
    }
  }
  if (n == 0 && op.turned && software && key && !tinted) turnedTexture(*t, key, op, foundFor(it));
  addOp(op, it.obj->serial() << 5, look);
  for (int i = 0; i < n; ++i) {
    const render::SpriteDraw& c = bleed[i];
    DrawOp copy = op;
    copy.dst = SDL_FRect{c.x, c.y, c.w, c.h};
    copy.turned = c.turned();
    copy.flip = static_cast<SDL_RendererFlip>((c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0));
    copy.at = SDL_FPoint{c.w * 0.5f, c.h * 0.5f};
    copy.bounds = opBounds(copy.dst, copy.turned, copy.at);
    addOp(copy, (it.obj->serial() << 5) | static_cast<uint64_t>(2 + i), look);
  }
}

// Copies the texture's pixels `from` (texture pixels) to where the op puts
// them, within `clip`, into the window's pixels: blended (tinted or not),
// or for an opaque picture or core copied. False when the texture's pixels
// cannot be read (then SDL draws it).
bool SdlBackend::Impl::blitOwn(const DrawOp& op, const SDL_Rect& from, const SDL_Rect& clip) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(op.tex, nullptr, &pixels, &pitch) != 0) return false;
  flushSdl();
  // Where the texture's first pixel lands, as SDL places a copy: truncated
  // to whole pixels.
  const int x0 = static_cast<int>(op.dst.x) - from.x, y0 = static_cast<int>(op.dst.y) - from.y;
  Uint8* out = static_cast<Uint8*>(target->pixels);
  const int outPitch = target->pitch;
  const bool tinted = (op.r & op.g & op.b & op.a) != 255;
  const Uint32 tint[4] = {op.a, op.r, op.g, op.b};
  auto put = [&](const SDL_Rect& r, bool blend) {
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Rect c = intersectRect(SDL_Rect{x0 + r.x, y0 + r.y, r.w, r.h}, clip);
    if (c.w <= 0 || c.h <= 0) return;
    const Uint8* in = static_cast<const Uint8*>(pixels) + (c.y - y0) * pitch + (c.x - x0) * 4;
    Uint8* to = out + c.y * outPitch + c.x * 4;
    for (int y = 0; y < c.h; ++y, in += pitch, to += outPitch) {
      Uint32* d = reinterpret_cast<Uint32*>(to);
      const Uint32* s = reinterpret_cast<const Uint32*>(in);
      if (tinted) tintRow(d, s, c.w, tint, wide);
      else if (blend) blendRow(d, s, c.w, wide);
      else std::memcpy(to, in, static_cast<size_t>(c.w) * 4);
    }
  };
  const SDL_Rect inner{op.core, op.core, op.texW - 2 * op.core, op.texH - 2 * op.core};
  const bool split = op.core >= 0 && op.blend == SDL_BLENDMODE_BLEND && !tinted;
  const SDL_Rect core = split ? intersectRect(from, inner) : SDL_Rect{};
  if (op.blend == SDL_BLENDMODE_NONE) {
    put(from, false);
  } else if (core.w > 0 && core.h > 0) {
    // The opaque core copied, the ring round it blended.
    put(core, false);
    put(SDL_Rect{from.x, from.y, from.w, core.y - from.y}, true);                             // above
    put(SDL_Rect{from.x, core.y + core.h, from.w, from.y + from.h - core.y - core.h}, true);  // below
    put(SDL_Rect{from.x, core.y, core.x - from.x, core.h}, true);                             // left
    put(SDL_Rect{core.x + core.w, core.y, from.x + from.w - core.x - core.w, core.h}, true);  // right
  } else {
    put(from, true);
  }
  SDL_UnlockTexture(op.tex);
  return true;
}

void SdlBackend::Impl::fillOwn(const SDL_Rect& r, Uint32 pixel) {
  flushSdl();
  Uint8* row = static_cast<Uint8*>(target->pixels) + r.y * target->pitch + r.x * 4;
  for (int y = 0; y < r.h; ++y, row += target->pitch) std::fill_n(reinterpret_cast<Uint32*>(row), r.w, pixel);
}

void SdlBackend::Impl::issue(const DrawOp& op, const SDL_Rect& clip) {
  const SDL_Rect from = op.inset ? op.src : SDL_Rect{0, 0, op.texW, op.texH};
  const bool ownSize = !op.turned && static_cast<int>(op.dst.w) == from.w && static_cast<int>(op.dst.h) == from.h;
  const bool untinted = (op.r & op.g & op.b & op.a) == 255;
  // Tinted copies only blended: a tinted copy without blending is rare and
  // left to SDL.
  if (target && ownSize &&
      (op.blend == SDL_BLENDMODE_BLEND || (op.blend == SDL_BLENDMODE_NONE && untinted)) && blitOwn(op, from, clip))
    return;
  sdlQueued = true;
  SDL_SetTextureColorMod(op.tex, op.r, op.g, op.b);
  SDL_SetTextureAlphaMod(op.tex, op.a);
  SDL_SetTextureBlendMode(op.tex, op.blend);
  const SDL_Rect* src = op.inset ? &op.src : nullptr;
  // An untinted picture copied pixel for pixel with an opaque core: the core
  // is copied without blending and only the ring round it blended. Blending
  // an opaque pixel gives the pixel itself, so the frame is the same.
  if (op.core >= 0 && op.blend == SDL_BLENDMODE_BLEND && untinted && ownSize) {
    const SDL_Rect core = intersectRect(from, SDL_Rect{op.core, op.core, op.texW - 2 * op.core, op.texH - 2 * op.core});
    if (core.w > 0 && core.h > 0) {
      // Where SDL would put the whole copy: truncated to whole pixels.
      const int x0 = static_cast<int>(op.dst.x) - from.x, y0 = static_cast<int>(op.dst.y) - from.y;
      auto copy = [&](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        const SDL_Rect to{x0 + r.x, y0 + r.y, r.w, r.h};
        SDL_RenderCopy(ren, op.tex, &r, &to);
      };
      SDL_SetTextureBlendMode(op.tex, SDL_BLENDMODE_NONE);
      copy(core);
      SDL_SetTextureBlendMode(op.tex, SDL_BLENDMODE_BLEND);
      copy(SDL_Rect{from.x, from.y, from.w, core.y - from.y});                                  // above
      copy(SDL_Rect{from.x, core.y + core.h, from.w, from.y + from.h - core.y - core.h});       // below
      copy(SDL_Rect{from.x, core.y, core.x - from.x, core.h});                                  // left
      copy(SDL_Rect{core.x + core.w, core.y, from.x + from.w - core.x - core.w, core.h});       // right
      return;
    }
  }
  if (!op.turned)
    SDL_RenderCopyF(ren, op.tex, src, &op.dst);
  else
    SDL_RenderCopyExF(ren, op.tex, src, &op.dst, op.angle, op.pivot ? &op.at : nullptr, op.flip);
}

bool SdlBackend::Impl::setFont(TTF_Font* f, int& curSize, int& curAlign, int size, Align align) {
  if (size != curSize) {
    if (TTF_SetFontSize(f, size) != 0) return false;
    curSize = size;
  }
  int a = align == Align::Left ? TTF_WRAPPED_ALIGN_LEFT
          : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                  : TTF_WRAPPED_ALIGN_CENTER;
  if (a != curAlign) {
    TTF_SetFontWrappedAlign(f, a);
    curAlign = a;
  }
  return true;
}

CachedText* SdlBackend::Impl::textTexture(const std::string& text, const render::TextRaster& tr) {
  // Glyphs are drawn white (and the outline grey) and tinted when drawn, so
  // a colour fade reuses the texture instead of rendering text again.
  const int px = tr.px, outline = tr.outline, wrapPx = tr.wrapPx;
  key.assign(text);
  char tail[48];
  int n = std::snprintf(tail, sizeof tail, "\x1f%d/%d/%d/%d", px, outline, wrapPx, static_cast<int>(tr.align));
  key.append(tail, static_cast<size_t>(n));
  if (CachedText* c = texts.find(key, frame)) return c;
  if (lookupOnly) {
    missed = true;
    return nullptr;
  }

  bool multi = wrapPx > 0 || text.find('\n') != std::string::npos;
  auto draw = [&](TTF_Font* f, SDL_Color col, int wrap) -> SDL_Surface* {
    return multi ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), col, static_cast<Uint32>(wrap))
                 : TTF_RenderUTF8_Blended(f, text.c_str(), col);
  };
  if (!setFont(font, fontSize, fontAlign, px, tr.align)) return nullptr;
  SDL_Surface* glyphs = draw(font, SDL_Color{255, 255, 255, 255}, wrapPx);
  if (!glyphs) return nullptr;
  SDL_Surface* out = glyphs;
  if (outline > 0 && setFont(fontOutline, outlineSize, outlineAlign, px, tr.align)) {
    if (outline != outlineWidth) {
      TTF_SetFontOutline(fontOutline, outline);
      outlineWidth = outline;
    }
    // The outlined render is 2*outline wider, so wrap it that much wider to
    // break the lines at the same words.
    constexpr Uint8 g = render::kOutlineGrey;
    SDL_Surface* back = draw(fontOutline, SDL_Color{g, g, g, 255}, wrapPx > 0 ? wrapPx + 2 * outline : 0);
    if (back) {
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, back, &at);
      SDL_FreeSurface(glyphs);
      out = back;
    }
  }
  // As pictures are: in software, pixels the backend can composite itself.
  Tex t = upload(out);
  int tw = out->w, th = out->h;
  SDL_FreeSurface(out);
  if (!t.sdl) return nullptr;
  return texts.put(key, Tex{t.sdl, -1}, tw, th, false, frame);
}

void SdlBackend::Impl::prepareText(const DrawItem& it) {
  if (!font) return;
  render::TextRaster& tr = textRaster;
  if (!render::textRaster(*it.obj, view, tr)) return;
  Found& f = foundFor(it);
  const std::string& text = it.obj->text();
  CachedText* t = nullptr;
  if (f.label && f.textGen == texts.generation() && f.px == tr.px && f.outline == tr.outline &&
      f.wrapPx == tr.wrapPx && f.align == tr.align && f.text == text) {
    t = f.label;
    t->lastUse = frame;
  } else {
    t = textTexture(text, tr);
    f.label = t;
    if (t) {
      f.text.assign(text);
      f.px = tr.px;
      f.outline = tr.outline;
      f.wrapPx = tr.wrapPx;
      f.align = tr.align;
      f.textGen = texts.generation();
      f.look = 1469598103934665603ULL;
      for (unsigned char c : key) f.look = (f.look ^ c) * 1099511628211ULL;  // the text and its raster's size
    }
  }
  if (!t) {
    if (!lookupOnly && !warnedText) {
      std::fprintf(stderr, "pawchain: cannot draw a label: %s\n", TTF_GetError());
      warnedText = true;
    }
    return;
  }
  render::TextDraw& d = textDraw;
  if (!render::placeText(*it.obj, it.pos, view, tr, t->w, t->h, d)) return;
  DrawOp op{};
  op.tex = t->tex.sdl;
  op.texW = t->w;
  op.texH = t->h;
  op.dst = SDL_FRect{d.x, d.y, d.w, d.h};
  op.turned = d.turned();
  op.pivot = true;
  op.at = SDL_FPoint{d.pivotX, d.pivotY};
  op.angle = -d.rotation;
  op.flip = static_cast<SDL_RendererFlip>((d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0));
  op.r = tr.r;
  op.g = tr.g;
  op.b = tr.b;
  op.a = tr.a;
  op.blend = SDL_BLENDMODE_BLEND;
  op.bounds = opBounds(op.dst, op.turned, op.at);
  addOp(op, (it.obj->serial() << 5) | 1, f.look);
}

// The software renderer's own pixels, the window's surface, when they are
// laid out as our pictures' (32-bit, red-green-blue in the low three bytes)
// and can be written without locking; null otherwise.
SDL_Surface* SdlBackend::Impl::windowPixels() {
  SDL_Surface* s = SDL_GetWindowSurface(win);
  if (!s || SDL_MUSTLOCK(s) || !s->pixels || s->format->BytesPerPixel != 4 || s->format->Rmask != 0xff0000 ||
      s->format->Gmask != 0xff00 || s->format->Bmask != 0xff || s->w != outW || s->h != outH)
    return nullptr;
  return s;
}

// Draws the frame; false when nothing on screen changed (then there is
// nothing to present). `whole`: everything, as after a resize.
bool SdlBackend::Impl::drawFrame(Engine& e, bool whole) {
  ++frame;
  if (SDL_GetRendererOutputSize(ren, &outW, &outH) != 0) SDL_GetWindowSize(win, &outW, &outH);
  view = render::frameView(e, outW, outH, box);

  ops.clear();
  drawn.clear();
  tintedLast.swap(tintedNow);
  tintedNow.clear();
  if (tintList.size() >= kMaxTints) forgetTints();
  // Pictures are made at the window's pixels, so a big window needs more.
  sprites.setMaxBytes(std::max(kSpriteBytes, kSpriteScreens * TexCache<uint64_t>::bytesOf(outW, outH)));
  render::collectDrawList(e, items, drawOrder);
  lookupOnly = true;
  missed = false;
  for (;;) {
    for (const DrawItem& it : items) {
      if (it.sprite) prepareSprite(it);
      if (it.label) prepareText(it);
    }
    if (!lookupOnly || !missed) break;
    lookupOnly = false;
    ops.clear();
    drawn.clear();
    tintedNow.clear();
  }
  lookupOnly = false;
  // The software renderer keeps its pixels between frames, so only what
  // changed is drawn again; other renderers redraw the whole frame.
  whole = whole || dirty || !software;
  if (whole) damage.invalidate();
  damage.damage(drawn, box, damageRects);
  lastVersion = e.visualVersion();
  lastAmbient = e.ambientVersion();
  dirty = false;
  if (!whole && damageRects.empty()) return false;
  drewWhole = whole;

  SDL_Rect clip{box.x, box.y, box.w, box.h};
  target = software && ownCompositing ? windowPixels() : nullptr;
  sdlQueued = false;
  if (whole) {
    SDL_RenderSetClipRect(ren, nullptr);
    SDL_SetRenderDrawColor(ren, render::kBarColour.r, render::kBarColour.g, render::kBarColour.b, 255);
    SDL_RenderClear(ren);
    sdlQueued = true;
    damageRects.assign(1, box);
  }
  SDL_SetRenderDrawColor(ren, render::kBackdropColour.r, render::kBackdropColour.g, render::kBackdropColour.b, 255);
  const Uint32 backdrop = target ? SDL_MapRGBA(target->format, render::kBackdropColour.r, render::kBackdropColour.g,
                                               render::kBackdropColour.b, 255)
                                  : 0;
  for (const render::Box& r : damageRects) {
    clip = SDL_Rect{r.x, r.y, r.w, r.h};
    if (target) clip = intersectRect(clip, SDL_Rect{0, 0, target->w, target->h});
    SDL_RenderSetClipRect(ren, &clip);
    // What the last copy that paints all of the rectangle opaque (a board's
    // backdrop) covers is never seen: drawing starts there, without the fill.
    size_t first = ops.size();
    while (first > 0 && !contains(ops[first - 1].cover, r)) --first;
    if (first > 0) {
      --first;
    } else if (target) {
      fillOwn(clip, backdrop);
    } else {
      // Opaque: a plain fill (with blending on, software renderers blend every pixel).
      SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(ren, &clip);
      SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    }
    for (size_t i = first; i < ops.size(); ++i)
      if (render::intersects(ops[i].bounds, r)) issue(ops[i], clip);
  }
  SDL_RenderSetClipRect(ren, nullptr);
  target = nullptr;
  return true;
}

// ---------------------------------------------------------------- backend

SdlBackend::SdlBackend(int width, int height) : impl_(std::make_unique<Impl>()), w_(width), h_(height) {}

SdlBackend::~SdlBackend() { shutdown(); }

namespace {
// $XDG_CACHE_HOME/pawchain/ or ~/.cache/pawchain/, created 0700; "" if neither
// can be made (then nothing is cached).
std::string rasterCacheDir() {
  if (std::getenv("PAWCHAIN_NO_RASTER_CACHE")) return "";
  std::string base;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.cache";
  else return "";
  mkdir(base.c_str(), 0700);
  std::string dir = base + "/pawchain/";
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return dir;
}
}  // namespace

void SdlBackend::Impl::compareWithWhole(Engine& e) {
  size_t n = static_cast<size_t>(outW) * static_cast<size_t>(outH);
  checkA.resize(n);
  checkB.resize(n);
  if (SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, checkA.data(), outW * 4) != 0) return;
  drawFrame(e, true);
  if (SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, checkB.data(), outW * 4) != 0) return;
  long bad = 0;
  for (size_t i = 0; i < n; ++i) bad += checkA[i] != checkB[i];
  if (bad) {
    ++damageFaults;
    std::fprintf(stderr, "pawchain: frame %llu drawn in part differs from a whole redraw in %ld pixels\n",
                 static_cast<unsigned long long>(frame), bad);
  }
}

bool SdlBackend::init(Engine& e, std::string& err) {
  if (!impl_->init(e, w_, h_, err)) {
    impl_->shutdown();
    return false;
  }
  impl_->cacheDir = rasterCacheDir();
  impl_->checkDamage = std::getenv("PAWCHAIN_CHECK_DAMAGE") != nullptr;
#if defined(PAWCHAIN_AVX2)
  impl_->wide = __builtin_cpu_supports("avx2") && !std::getenv("PAWCHAIN_NARROW_BLENDS");
#endif
  return true;
}

bool SdlBackend::pump(Engine& e) { return impl_->ren ? impl_->pump(e) : false; }

bool SdlBackend::copyText(const std::string& text) {
  return impl_->ren && SDL_SetClipboardText(text.c_str()) == 0;
}

void SdlBackend::textInput(bool on) {
  if (!impl_->ren || impl_->textOn == on) return;
  impl_->textOn = on;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool SdlBackend::redrawOwed() const { return !impl_->hidden && impl_->dirty; }

void SdlBackend::present(Engine& e, bool force) {
  Impl& m = *impl_;
  if (!m.ren) return;
  if (!force && (m.hidden || (!m.dirty && !e.changedSince(m.lastVersion, m.lastAmbient)))) return;
  if (e.sceneName() != m.shownScene) {
    // Another scene: its pictures are not the last one's, so the last one's
    // textures go before the new ones are made (the budget holds one scene's
    // working set, not two).
    m.shownScene = e.sceneName();
    m.sprites.clear();
    m.texts.clear();
    m.tintList.clear();
    m.tintedKeys.clear();
  }
  // Checked also when nothing is drawn: what is on screen must then already
  // be the frame.
  const bool drew = m.drawFrame(e, force);
  if (m.checkDamage && !force) m.compareWithWhole(e);
  if (!drew) return;
  if (m.software && !m.drewWhole) {
    // The software renderer draws into the window's own pixels; only the
    // rectangles drawn again go to the screen (a present sends them all).
    render::fewerToSend(m.damageRects, m.sendRects);
    m.presentRects.clear();
    for (const render::Box& r : m.sendRects) m.presentRects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    if (SDL_RenderFlush(m.ren) != 0) {
      SDL_RenderPresent(m.ren);
      return;
    }
    const int n = static_cast<int>(m.presentRects.size());
    if (m.xpresent.present(m.windowPixels(), m.presentRects.data(), n) ||
        SDL_UpdateWindowSurfaceRects(m.win, m.presentRects.data(), n) == 0)
      return;
  }
  SDL_RenderPresent(m.ren);
}

bool SdlBackend::screenshot(Engine& e, const std::string& file, std::string& err) {
  Impl& m = *impl_;
  if (!m.ren) {
    err = "the window is not open";
    return false;
  }
  m.drawFrame(e, true);
  int w = m.outW, h = m.outH;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = s != nullptr;
  if (!ok) err = std::string("cannot take a screenshot: ") + SDL_GetError();
  // Read before presenting: after a present the back buffer may be undefined.
  if (ok && SDL_RenderReadPixels(m.ren, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) != 0) {
    err = std::string("cannot read the frame: ") + SDL_GetError();
    ok = false;
  }
  if (ok && !savePng(s, file, err)) ok = false;
  if (s) SDL_FreeSurface(s);
  SDL_RenderPresent(m.ren);
  return ok;
}

std::string SdlBackend::saveFolder() {
  // Not SDL_GetPrefPath: it takes an empty or relative XDG_DATA_HOME as given.
  return eng::userDataFolder("pawchain", "pawchain");
}

double SdlBackend::nowMs() {
  static const Uint64 start = SDL_GetPerformanceCounter();
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq;
}

void SdlBackend::sleepMs(double ms) {
  if (!(ms > 0)) return;
  // Rounded up: waking a fraction early would only spin the loop once more.
  SDL_Delay(static_cast<Uint32>(std::ceil(std::min(ms, 1000.0))));
}

void SdlBackend::waitEvents(double ms) {
  if (!(ms > 0)) return;
  // Wakes at once for input; the event stays queued for the next pump.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(ms, 1000.0))));
}

void SdlBackend::textureUse(size_t& count, size_t& bytes) const {
  count = impl_->sprites.size() + impl_->texts.size();
  bytes = impl_->sprites.bytes() + impl_->texts.bytes();
}

SdlBackend::AudioState SdlBackend::audioState() const {
  AudioState a;
  a.deviceOpen = impl_->audioOpen;
  a.musicPlaying = impl_->musicHooked;
  a.deviceHeld = impl_->audioHeld;
  return a;
}

void SdlBackend::setAudioIdleMs(double ms) { impl_->audioIdleMs = static_cast<Uint64>(ms > 0 ? ms : 0); }

void SdlBackend::setAudioHoldMs(double ms) { impl_->audioHoldMs = static_cast<Uint64>(ms > 0 ? ms : 0); }

void SdlBackend::setOwnCompositing(bool on) { impl_->ownCompositing = on; }

long SdlBackend::damageFaults() const { return impl_->damageFaults; }

long SdlBackend::presentsWithoutSync() const { return impl_->xpresent.presented(); }

size_t SdlBackend::picturesMade() const { return impl_->made; }

void SdlBackend::shutdown() {
  if (impl_) impl_->shutdown();
}

}  // namespace eng
