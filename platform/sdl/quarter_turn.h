#pragma once
// A picture turned by a whole number of quarter turns, or mirrored, is drawn
// by SDL's software renderer as a copy of its pixels moved into place: SDL
// makes that copy again, in a new surface it allocates and clears, for every
// draw (the map's bottom bar, turned upside down, took a third of the map's
// time that way). Made once and drawn as a plain copy at the place SDL would
// have put it, it gives the same pixels.
#include <SDL.h>

namespace eng::sdlturn {

struct QuarterTurn {
  int turns = 0;  // quarter turns clockwise, 0..3
  bool flipX = false, flipY = false;
  int x = 0, y = 0, w = 0, h = 0;  // where the moved pixels go, in output pixels
};

// How SDL_RenderCopyExF(renderer, texture of texW x texH, nullptr, &dst,
// angle, center, flip) draws in software, when that is moving pixels: false
// when the angle (degrees clockwise) is not a whole number of quarter turns
// or the destination is not the texture's own size (SDL then stretches it
// first). `center` null: the middle of `dst`, as SDL takes it.
bool quarterTurn(const SDL_FRect& dst, double angle, const SDL_FPoint* center, SDL_RendererFlip flip, int texW,
                 int texH, QuarterTurn& out);

// The texture's pixels (ARGB, w x h) moved as `q` says into `to` (q.w x q.h).
void movePixels(const void* from, int fromPitch, int w, int h, const QuarterTurn& q, void* to, int toPitch);

}  // namespace eng::sdlturn
