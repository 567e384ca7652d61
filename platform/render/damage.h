#pragma once
// Which parts of the picture changed since the last frame, for backends that
// can redraw part of a frame (SDL's software renderer keeps its pixels from
// one frame to the next; a GPU backend redraws everything and needs none of
// this).
//
// A backend describes each frame as the list of what it draws, in drawing
// order: one entry per picture or label with a key naming it (the object and
// whether picture or label), a hash of everything that decides its pixels
// (texture, rectangle, tint, rotation...) and the pixel rectangle it may
// touch. damage() compares the list with the last frame's and gives the
// rectangles to repaint: everything inside them redrawn in order (backdrop
// first) gives the same pixels as a full redraw. Nothing changed: no
// rectangle, and the frame need not be presented at all.
#include <cstdint>
#include <vector>

#include "platform/render/screen_fit.h"

namespace eng::render {

struct Drawn {
  uint64_t key;   // what is drawn: stable from frame to frame
  uint64_t look;  // everything that decides its pixels
  Box bounds;     // the pixels it may touch
};

class DamageTracker {
 public:
  // The next damage() repaints the whole picture (first frame, resize,
  // lost pixels).
  void invalidate() { valid_ = false; }

  // Rectangles of `picture` to repaint, given this frame's list in drawing
  // order; `now` becomes the last frame's list (its storage is swapped).
  void damage(std::vector<Drawn>& now, const Box& picture, std::vector<Box>& out);

 private:
  struct Place {
    uint64_t key;
    size_t at;  // index in its list
  };
  void add(const Box& b);
  void fewer();
  void keptOrder();
  std::vector<Drawn> prev_;
  std::vector<Place> prevKeys_, nowKeys_;  // sorted by key
  std::vector<size_t> from_, link_, tails_;
  std::vector<uint8_t> kept_;
  std::vector<Box> rects_;
  Box picture_;
  bool valid_ = false;
};

// The repainted rectangles as fewer ones to send to the screen: near ones
// united (pixels between them are sent again unchanged), pairwise apart,
// at most twelve. Repainting is cheapest in small rectangles, sending in few.
void fewerToSend(const std::vector<Box>& drawn, std::vector<Box>& out);

// Box helpers.
bool intersects(const Box& a, const Box& b);
Box unite(const Box& a, const Box& b);
Box intersection(const Box& a, const Box& b);  // w or h 0 when they do not meet

}  // namespace eng::render
