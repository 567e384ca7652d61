#pragma once
// Where the portrait frame sits in the output, how pointer coordinates map
// onto the virtual screen, how sprite sizes are rounded for the texture
// cache, and which pointer owns the press. Shared by every drawing backend
// (window and browser) so both fit the picture and route the pointer alike.
//
// A backend: each frame, frameView() in draw_list.h maps the camera onto the
// 9:16 frame (letterbox(outputW, outputH), centred in the output) and draws
// over the whole output: the view reaches past the frame, so a screen of any
// shape is filled. Pointer positions in window points go through
// windowToVirtual() (outside the frame they map outside 0..540 / 0..960);
// every press, move and release goes through one PointerGate, which says
// what to send to the engine.
#include <cmath>
#include <cstdint>

namespace eng::render {

constexpr float kVirtualW = 540.0f;
constexpr float kVirtualH = 960.0f;

// The picture's rectangle in output pixels.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The 9:16 frame: the largest 9:16 rectangle centred in an output of ow x oh
// pixels.
inline Box letterbox(int ow, int oh) {
  Box b;
  if (ow <= 0 || oh <= 0) return b;
  // Integer cross-multiplication keeps exact 9:16 outputs exact.
  if (static_cast<int64_t>(ow) * 16 >= static_cast<int64_t>(oh) * 9) {
    b.h = oh;
    b.w = static_cast<int>((static_cast<int64_t>(oh) * 9 + 8) / 16);
  } else {
    b.w = ow;
    b.h = static_cast<int>((static_cast<int64_t>(ow) * 16 + 4) / 9);
  }
  if (b.w > ow) b.w = ow;
  if (b.h > oh) b.h = oh;
  b.x = (ow - b.w) / 2;
  b.y = (oh - b.h) / 2;
  return b;
}

// Output pixel -> virtual 540x960 screen. Points in the bars map outside
// 0..540 / 0..960 on purpose: a drag that leaves the picture keeps moving.
inline void outputToVirtual(const Box& b, float px, float py, float& vx, float& vy) {
  vx = b.w > 0 ? (px - static_cast<float>(b.x)) * kVirtualW / static_cast<float>(b.w) : 0.0f;
  vy = b.h > 0 ? (py - static_cast<float>(b.y)) * kVirtualH / static_cast<float>(b.h) : 0.0f;
}

inline void virtualToOutput(const Box& b, float vx, float vy, float& px, float& py) {
  px = static_cast<float>(b.x) + vx * static_cast<float>(b.w) / kVirtualW;
  py = static_cast<float>(b.y) + vy * static_cast<float>(b.h) / kVirtualH;
}

// Window coordinates (points; on high-density screens fewer than pixels)
// -> virtual screen.
inline void windowToVirtual(int winW, int winH, int outW, int outH, float wx, float wy, float& vx,
                            float& vy) {
  float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
  float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1.0f;
  outputToVirtual(letterbox(outW, outH), wx * sx, wy * sy, vx, vy);
}

// A camera's view mapped onto the frame's rectangle (box), drawn over the
// output's rectangle (clip), which holds the frame.
struct View {
  float boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  float cx = 0, cy = 0;      // world point at the centre
  float halfH = 5, halfW = 5 * 9.0f / 16.0f;
  float pxPerUnit() const { return boxH / (2.0f * halfH); }
  void worldToPixel(float wx, float wy, float& px, float& py) const {
    px = boxX + ((wx - cx) / halfW + 1.0f) * 0.5f * boxW;
    py = boxY + ((cy - wy) / halfH + 1.0f) * 0.5f * boxH;
  }
};

inline View makeView(const Box& b, float cx, float cy, float halfH) {
  View v;
  v.boxX = static_cast<float>(b.x);
  v.boxY = static_cast<float>(b.y);
  v.boxW = static_cast<float>(b.w);
  v.boxH = static_cast<float>(b.h);
  v.clipX = v.boxX;
  v.clipY = v.boxY;
  v.clipW = v.boxW;
  v.clipH = v.boxH;
  v.cx = cx;
  v.cy = cy;
  v.halfH = halfH > 0 ? halfH : 5.0f;
  v.halfW = v.halfH * kVirtualW / kVirtualH;
  return v;
}

// Raster height for a picture drawn `px` pixels tall. Sizes are rounded up to
// steps of about 1/16 so an animated scale reuses a few cached rasters instead
// of rasterising every frame, while the picture is shrunk by at most ~6%
// when drawn (which keeps it sharp).
inline int rasterBucket(float px) {
  if (!(px > 0)) return 4;
  if (px > 8192.0f) px = 8192.0f;
  int n = static_cast<int>(std::ceil(px - 1e-3f));
  if (n < 4) n = 4;
  int p2 = 1;
  while (p2 * 2 <= n) p2 *= 2;
  int step = p2 / 16 > 4 ? p2 / 16 : 4;
  return (n + step - 1) / step * step;
}

// The engine has one pointer: the mouse or the first finger, whichever
// pressed first. Other fingers, and the mouse while a finger drags, are
// ignored until the owner lets go.
class PointerGate {
 public:
  enum class Act : uint8_t { None, Move, Down, Up };

  Act mouseDown() { return take(Owner::Mouse, 0); }
  Act mouseUp() { return owner_ == Owner::Mouse ? release() : Act::None; }
  Act mouseMove() const { return owner_ == Owner::Finger ? Act::None : Act::Move; }
  Act fingerDown(int64_t id) { return take(Owner::Finger, id); }
  Act fingerMove(int64_t id) const { return owns(id) ? Act::Move : Act::None; }
  Act fingerUp(int64_t id) { return owns(id) ? release() : Act::None; }
  // Focus lost or the app went to the background: the release will never
  // come, so end the press here.
  Act cancel() { return owner_ != Owner::None ? release() : Act::None; }
  bool held() const { return owner_ != Owner::None; }

 private:
  enum class Owner : uint8_t { None, Mouse, Finger };
  bool owns(int64_t id) const { return owner_ == Owner::Finger && finger_ == id; }
  Act take(Owner o, int64_t id) {
    if (owner_ != Owner::None) return Act::None;
    owner_ = o;
    finger_ = id;
    return Act::Down;
  }
  Act release() {
    owner_ = Owner::None;
    return Act::Up;
  }
  Owner owner_ = Owner::None;
  int64_t finger_ = 0;
};

}  // namespace eng::render
