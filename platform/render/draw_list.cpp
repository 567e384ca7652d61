#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/sprites.h"

namespace eng::render {

namespace {
constexpr float kDegToRad = 0.017453292f;

bool outside(const View& v, float x, float y, float r) {
  return x + r < v.clipX || x - r > v.clipX + v.clipW || y + r < v.clipY || y - r > v.clipY + v.clipH;
}

bool hasPicture(const Object& o) { return o.hasSprite() && o.sprite() && !o.sprite()->file.empty(); }
bool hasLabel(const Object& o) { return o.hasText() && !o.text().empty(); }
}  // namespace

uint8_t toByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

View frameView(const Engine& e, int outW, int outH, Box& box) {
  Object* cam = e.camera();
  Vec3 c = cam ? cam->position() : Vec3{0, 0, -10};
  View v = makeView(letterbox(outW, outH), c.x, c.y, cam ? cam->cameraSize() : 5.0f);
  // The view fills the whole output: no bars beside or above the frame.
  box = Box{0, 0, outW > 0 ? outW : 0, outH > 0 ? outH : 0};
  v.clipX = 0;
  v.clipY = 0;
  v.clipW = static_cast<float>(box.w);
  v.clipH = static_cast<float>(box.h);
  return v;
}

int bleedCopies(const Object& o, SpriteDraw& sd, const View& v, SpriteDraw* out, int max, float overlap) {
  if ((!o.bleedX() && !o.bleedY()) || !(sd.w > 0) || !(sd.h > 0) || max <= 0) return 0;
  // How many steps of the picture's size reach each side of the output.
  auto reach = [](bool on, float at, float size, float lo, float hi, int& before, int& after) {
    before = after = 0;
    if (!on) return;
    before = std::clamp(static_cast<int>(std::ceil((at - lo) / size)), 0, 3);
    after = std::clamp(static_cast<int>(std::ceil((hi - (at + size)) / size)), 0, 3);
  };
  int left, right, up, down;
  auto reachAll = [&] {
    reach(o.bleedX(), sd.x, sd.w, v.clipX, v.clipX + v.clipW, left, right);
    reach(o.bleedY(), sd.y, sd.h, v.clipY, v.clipY + v.clipH, up, down);
  };
  reachAll();
  if (left + right + up + down == 0) return 0;  // the picture covers the output alone: drawn as it is
  // The seams on whole pixels, so neighbours neither leave a gap nor cover
  // a line twice (which a translucent sheet would show darker).
  auto snap = [](float& at, float& size) {
    float a = std::round(at), b = std::round(at + size);
    if (b > a) {
      at = a;
      size = b - a;
    }
  };
  if (left + right > 0) snap(sd.x, sd.w);
  if (up + down > 0) snap(sd.y, sd.h);
  reachAll();
  int n = 0;
  for (int j = -up; j <= down; ++j)
    for (int i = -left; i <= right; ++i) {
      if ((i == 0 && j == 0) || n >= max) continue;
      SpriteDraw c = sd;
      c.x = sd.x + static_cast<float>(i) * sd.w;
      c.y = sd.y + static_cast<float>(j) * sd.h;
      if (i != 0) c.w += overlap;
      if (i > 0) c.x -= overlap;
      if (j != 0) c.h += overlap;
      if (j > 0) c.y -= overlap;
      // Every other copy mirrored: each seam joins a picture to its own edge.
      if (i & 1) c.flipX = !c.flipX;
      if (j & 1) c.flipY = !c.flipY;
      out[n++] = c;
    }
  return n;
}

namespace {
// The objects to draw, in creation order.
void gather(const Engine& e, std::vector<DrawItem>& items) {
  items.clear();
  const auto& all = e.objects();
  for (size_t i = 0; i < all.size(); ++i) {
    Object* o = all[i].get();
    if (o->destroyed()) continue;
    bool sprite = hasPicture(*o);
    bool label = hasLabel(*o);
    if (!sprite && !label) continue;
    if (!o->activeInHierarchy()) continue;
    Vec3 p = o->position();
    items.push_back(DrawItem{p.z, o->order(), o->serial(), o, p, sprite, label, static_cast<uint32_t>(i)});
  }
}

bool backToFront(const DrawItem& a, const DrawItem& b) {
  if (a.z != b.z) return a.z > b.z;
  if (a.order != b.order) return a.order < b.order;
  return a.serial < b.serial;
}
}  // namespace

void collectDrawList(const Engine& e, std::vector<DrawItem>& items) {
  gather(e, items);
  std::sort(items.begin(), items.end(), backToFront);
}

void collectDrawList(const Engine& e, std::vector<DrawItem>& items, DrawOrderMemo& m) {
  gather(e, m.fresh);
  const size_t n = m.fresh.size();
  bool same = m.keys.size() == n;
  for (size_t i = 0; same && i < n; ++i) {
    const DrawItem& it = m.fresh[i];
    const DrawOrderMemo::Key& k = m.keys[i];
    same = k.obj == it.obj && k.serial == it.serial && k.z == it.z && k.order == it.order;
  }
  if (!same) {
    m.keys.resize(n);
    m.sorted.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const DrawItem& it = m.fresh[i];
      m.keys[i] = DrawOrderMemo::Key{it.obj, it.serial, it.z, it.order};
      m.sorted[i] = static_cast<uint32_t>(i);
    }
    // Serials differ, so the order is total: the same as sorting the items.
    std::sort(m.sorted.begin(), m.sorted.end(),
              [&](uint32_t a, uint32_t b) { return backToFront(m.fresh[a], m.fresh[b]); });
  }
  items.resize(n);
  for (size_t i = 0; i < n; ++i) items[i] = m.fresh[m.sorted[i]];
}

bool SpriteDraw::turned() const { return flipX || flipY || std::fmod(rotation, 360.0f) != 0.0f; }
bool TextDraw::turned() const { return flipX || flipY || std::fmod(rotation, 360.0f) != 0.0f; }

bool placeSprite(const Object& o, const Vec3& pos, const View& v, SpriteDraw& out) {
  const Sprite* s = o.sprite();
  if (!s) return false;
  Vec3 sc = o.worldScale();
  float ppu = v.pxPerUnit();
  float turn = std::cos(o.turnY() * kDegToRad);
  float wUnits = s->w * sc.x * turn;  // signed: negative = mirrored
  float hUnits = s->h * sc.y;
  float dw = std::fabs(wUnits) * ppu, dh = std::fabs(hUnits) * ppu;
  if (dw < 0.25f || dh < 0.25f) return false;
  Color c = o.color();
  uint8_t alpha = toByte(c.a);
  if (alpha == 0) return false;
  float px, py;
  v.worldToPixel(pos.x, pos.y, px, py);
  // Off the picture (the map scrolls whole screens away): skip early.
  if (outside(v, px, py, 0.5f * std::sqrt(dw * dw + dh * dh))) return false;
  out.x = px - dw * 0.5f;
  out.y = py - dh * 0.5f;
  out.w = dw;
  out.h = dh;
  // Rasterised for the unturned width: a turning card squeezes one texture.
  out.rasterW = std::fabs(s->w * sc.x) * ppu;
  out.rasterH = dh;
  out.rotation = o.worldRotation();
  out.flipX = wUnits < 0;
  out.flipY = hUnits < 0;
  out.r = toByte(c.r);
  out.g = toByte(c.g);
  out.b = toByte(c.b);
  out.a = alpha;
  return true;
}

int spriteRasterHeight(const Sprite& s, float needW, float needH, float ratio) {
  if (!(ratio > 0)) ratio = s.h > 0 ? s.w / s.h : 1.0f;
  // The rasteriser keeps the picture's own proportions, so choose the height
  // that covers both the drawn width and height.
  float need = std::max(needH, ratio > 0 ? needW / ratio : needH);
  return std::min(rasterBucket(need), kMaxRaster);
}

bool textRaster(const Object& o, const View& v, TextRaster& out) {
  const TextStyle& st = o.textStyle();
  Vec3 sc = o.worldScale();
  float ppu = v.pxPerUnit();
  float sy = std::fabs(sc.y);
  int px = static_cast<int>(std::lround(st.size * sy * ppu));
  if (px < 2 || px > 1024) return false;
  uint8_t alpha = toByte(st.color.a * o.color().a);
  if (alpha == 0) return false;
  out.px = px;
  out.outline = st.outline ? std::max(1, static_cast<int>(std::lround(px * kOutlineFrac))) : 0;
  // Texture pixels follow the vertical scale; a different horizontal scale
  // stretches the texture, so the wrap width is measured the same way.
  out.wrapPx = st.boxWidth > 0 ? std::max(1, static_cast<int>(std::lround(st.boxWidth * sy * ppu))) : 0;
  out.align = st.align;
  out.r = toByte(st.color.r);
  out.g = toByte(st.color.g);
  out.b = toByte(st.color.b);
  out.a = alpha;
  out.scale = sc;
  return true;
}

bool placeText(const Object& o, const Vec3& pos, const View& v, const TextRaster& tr, int texW, int texH,
               TextDraw& out) {
  const Vec3 sc = tr.scale;
  float sy = std::fabs(sc.y);
  float turn = std::cos(o.turnY() * kDegToRad);
  float stretch = (sy > 0 ? std::fabs(sc.x) / sy : 1.0f) * std::fabs(turn);
  float dw = static_cast<float>(texW) * stretch, dh = static_cast<float>(texH);
  if (dw < 0.25f) return false;
  float px0, py0;
  v.worldToPixel(pos.x, pos.y, px0, py0);
  // Anchor: the object's position is the label's centre, left or right edge.
  float ax = tr.align == Align::Left ? 0.0f : tr.align == Align::Right ? dw : dw * 0.5f;
  if (outside(v, px0, py0, std::sqrt(dw * dw + dh * dh))) return false;
  out.x = std::round(px0 - ax);
  out.y = std::round(py0 - dh * 0.5f);
  out.w = dw;
  out.h = dh;
  out.pivotX = px0 - out.x;
  out.pivotY = py0 - out.y;
  out.rotation = o.worldRotation();
  out.flipX = sc.x * turn < 0;
  out.flipY = sc.y < 0;
  return true;
}

}  // namespace eng::render
