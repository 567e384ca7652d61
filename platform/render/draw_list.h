#pragma once
// What a frame shows and where, in output pixels: the part of drawing that
// does not depend on the graphics API. The window backend (SDL) and the
// browser backend (WebGL) both draw through it, so they place every pixel
// the same way.
//
// A backend draws a frame like this:
//   View view = frameView(engine, outW, outH, box);   // frame + camera; box: the output
//   fill `box` with kBackdropColour;
//   collectDrawList(engine, items);                    // back to front
//   for each item:
//     if (item.sprite && placeSprite(*item.obj, item.pos, view, sd))
//       texture = cache lookup of (sprite id, spriteRasterHeight(...));
//       draw it into sd.x/y/w/h, tinted sd.r/g/b/a, turned by sd.rotation
//       about the centre and mirrored by sd.flipX/flipY when sd.turned();
//       blending off when drawOpaque(texture is opaque, sd.a);
//       then the same texture into each of bleedCopies(...).
//     if (item.label && textRaster(*item.obj, view, tr))
//       texture = cache lookup of (text, tr.px, tr.outline, tr.wrapPx, tr.align):
//         white glyphs over a kOutlineGrey outline tr.outline pixels wide,
//         lines wrapped at tr.wrapPx (widened by 2*outline for the outline);
//       if (placeText(*item.obj, item.pos, view, tr, texW, texH, td)) draw
//         it into td.x/y/w/h, tinted tr.r/g/b/a, turned about td.pivot.
// Textures are linearly filtered; angles here turn counter-clockwise.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render/screen_fit.h"

namespace eng {
class Engine;
}

namespace eng::render {

struct Rgb {
  uint8_t r, g, b;
};
// Bars around the portrait picture, and the picture's own backdrop before
// the scene covers it: dark, warm, calm.
constexpr Rgb kBarColour{22, 16, 13};
constexpr Rgb kBackdropColour{44, 32, 26};

// Largest raster edge made for a picture.
constexpr int kMaxRaster = 4096;
// Outline of labels: a fraction of the glyph size, in a dark grey that the
// text colour then tints like the glyphs.
constexpr float kOutlineFrac = 0.08f;
constexpr uint8_t kOutlineGrey = 60;

// 0..1 -> 0..255, rounded; out of range and NaN clamp.
uint8_t toByte(float v);

// The camera's view mapped onto the 9:16 frame in an output of outW x outH
// pixels and reaching past it; `box` is the whole output, which it fills.
View frameView(const Engine& e, int outW, int outH, Box& box);

struct DrawItem {
  float z;
  int order;
  uint64_t serial;
  Object* obj;
  Vec3 pos;     // world position
  bool sprite;  // has a picture to draw
  bool label;   // has text to draw (over its picture)
  uint32_t index;  // the object's place among the engine's objects (creation order)
};

// Every active object with a picture or text, back to front: far (large z)
// first, then draw order, then creation. `items` is reused (no allocation
// once it has grown).
void collectDrawList(const Engine& e, std::vector<DrawItem>& items);

// The same list, for a backend that collects it every frame: the last
// frame's order is kept, and used again while the same objects are drawn at
// the same depths and draw orders (an animating scene moves its objects
// about, but seldom reorders them), so most frames sort nothing.
struct DrawOrderMemo {
  struct Key {
    const Object* obj;
    uint64_t serial;
    float z;
    int order;
  };
  std::vector<DrawItem> fresh;  // this frame's, in creation order
  std::vector<Key> keys;        // what the kept order was sorted from
  std::vector<uint32_t> sorted;  // back to front, as places in `fresh`
};
void collectDrawList(const Engine& e, std::vector<DrawItem>& items, DrawOrderMemo& memo);

struct SpriteDraw {
  float x, y, w, h;        // destination rectangle, output pixels
  float rasterW, rasterH;  // pixels the raster must cover (a turning card squeezes one raster)
  float rotation;          // degrees counter-clockwise about the rectangle's centre
  bool flipX, flipY;
  uint8_t r, g, b, a;  // tint and alpha
  // Rotated or mirrored: needs the general copy, not the plain one.
  bool turned() const;
};

// False when the picture is too small, transparent or off the picture box
// (then no raster is made for it).
bool placeSprite(const Object& o, const Vec3& pos, const View& v, SpriteDraw& out);

// The copies of a bleeding picture (Object::setBleed) that cover the rest
// of the output beside it, each mirrored against its neighbour; at most
// `max`, and none for other pictures. Same raster as the picture itself.
// Each copy reaches `overlap` pixels over its seam: a backend that cannot
// leave out a raster's soft outermost texels covers them so (only with
// opaque pictures: a translucent one would show the overlap darker). The
// picture's own rectangle is moved to whole pixels for that (draw it after).
int bleedCopies(const Object& o, SpriteDraw& sd, const View& v, SpriteDraw* out, int max, float overlap);
constexpr int kMaxBleedCopies = 24;

// Raster height for a picture of width/height `ratio` (0: not known yet,
// the sprite box's own ratio is used) covering needW x needH pixels, rounded
// to a bucket so an animated scale reuses a few rasters.
int spriteRasterHeight(const Sprite& s, float needW, float needH, float ratio);

// An opaque texture drawn at full alpha is copied without blending.
inline bool drawOpaque(bool textureOpaque, uint8_t alpha) { return textureOpaque && alpha == 255; }

struct TextRaster {
  int px;       // glyph size in pixels
  int outline;  // outline width in pixels, 0: none
  int wrapPx;   // wrap width in pixels, 0: no wrapping (lines still break at '\n')
  Align align;
  uint8_t r, g, b, a;  // tint and alpha
  Vec3 scale;          // world scale of the label
};

// What raster the label needs; false when it is not drawn at all.
bool textRaster(const Object& o, const View& v, TextRaster& out);

struct TextDraw {
  float x, y, w, h;        // destination rectangle, output pixels
  float pivotX, pivotY;    // rotation centre, relative to x, y (the object's position)
  float rotation;          // degrees counter-clockwise
  bool flipX, flipY;
  bool turned() const;
};

// Where a label's raster of texW x texH pixels goes; false when off the
// picture box or squeezed to nothing.
bool placeText(const Object& o, const Vec3& pos, const View& v, const TextRaster& tr, int texW, int texH,
               TextDraw& out);

}  // namespace eng::render
