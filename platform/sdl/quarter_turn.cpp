#include "platform/sdl/quarter_turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::sdlturn {

bool quarterTurn(const SDL_FRect& dst, double angle, const SDL_FPoint* center, SDL_RendererFlip flip, int texW,
                 int texH, QuarterTurn& out) {
  // SDL keeps the destination in whole pixels, truncated.
  const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w != texW || h != texH || w <= 0 || h <= 0) return false;
  const int quarters = static_cast<int>(angle / 90);
  if (quarters != angle / 90) return false;
  out.turns = ((quarters % 4) + 4) % 4;
  out.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
  out.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  out.w = out.turns & 1 ? h : w;
  out.h = out.turns & 1 ? w : h;
  // Where SDL puts the turned copy: the corner pixels' centres turned about
  // the centre, rounded down, in doubles as SDL works it out (a sine of
  // 1e-16 at half a turn can move it by a pixel, so it is not simplified).
  const double cx = center ? center->x : dst.w / 2.0f, cy = center ? center->y : dst.h / 2.0f;
  const double rad = angle * (3.141592653589793238462643383279502884 / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  double minX = 0, minY = 0;
  bool first = true;
  for (double px : {0.5, w - 0.5})
    for (double py : {0.5, h - 0.5}) {
      const double dx = px - cx, dy = py - cy;
      const double rx = c * dx - s * dy + cx, ry = s * dx + c * dy + cy;
      minX = first ? rx : std::min(minX, rx);
      minY = first ? ry : std::min(minY, ry);
      first = false;
    }
  out.x = x0 + static_cast<int>(std::floor(minX));
  out.y = y0 + static_cast<int>(std::floor(minY));
  return true;
}

void movePixels(const void* from, int fromPitch, int w, int h, const QuarterTurn& q, void* to, int toPitch) {
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) + y * fromPitch)[x];
  };
  for (int y = 0; y < q.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) + y * toPitch);
    for (int x = 0; x < q.w; ++x) {
      // The source pixel of each output pixel, turned clockwise, then mirrored
      // in the picture's own axes.
      int sx, sy;
      switch (q.turns) {
        case 1: sx = y, sy = h - 1 - x; break;
        case 2: sx = w - 1 - x, sy = h - 1 - y; break;
        case 3: sx = w - 1 - y, sy = x; break;
        default: sx = x, sy = y; break;
      }
      if (q.flipX) sx = w - 1 - sx;
      if (q.flipY) sy = h - 1 - sy;
      row[x] = at(sx, sy);
    }
  }
}

}  // namespace eng::sdlturn
