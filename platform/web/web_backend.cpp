#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/music.h"
#include "audio/synth.h"
#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/pointer.h"
#include "platform/render/screen_fit.h"
#include "platform/render/texture_cache.h"
#include "platform/sprites.h"
#include "platform/web/web_art.h"

// The page side (library.js).
extern "C" {
int pw_canvas_width();
int pw_canvas_height();
void pw_begin_frame(int outW, int outH, int boxX, int boxY, int boxW, int boxH, int barRgb, int backdropRgb);
void pw_draw_quads(const float* quads, int count);
void pw_end_frame();
int pw_sprite_texture(const char* file, int bundle, float cropX, float cropY, float cropW, float cropH, int opaque,
                      int width, int height, float need, float ratio);
int pw_text_texture(const char* text, int textLen, int px, int outline, int outlineGrey, int wrapPx, int align, int* w,
                    int* h);
void pw_free_texture(int handle);
void pw_play_pcm(const char* key, const int16_t* pcm, int samples, int rate);
int pw_audio_ready();
void pw_music(const char* name);
int pw_can_vibrate();
void pw_vibrate(const int* pattern, int count);
}

namespace eng {

namespace {

using render::Box;
using render::PointerGate;
using render::View;

constexpr size_t kSpriteEntries = 256;
constexpr size_t kSpriteBytes = 24u << 20;
// Pictures are rasterised at the canvas's own pixels, so a big screen needs
// more: the budget covers this many canvases of them. The map on a phone
// (bands taller than the screen, a pulse that changes a button's size) draws
// over two.
constexpr size_t kSpriteScreens = 3;
constexpr size_t kTextEntries = 256;
constexpr size_t kTextBytes = 6u << 20;
constexpr int kAudioRate = 44100;
// Floats per quad handed to the page: texture, four corners, tint.
constexpr int kQuadFloats = 13;

int rgb(render::Rgb c) { return c.r << 16 | c.g << 8 | c.b; }

struct Sound {
  bool made = false;
  std::vector<int16_t> pcm;
};

}  // namespace

struct WebBackend::Impl {
  Engine* engine = nullptr;
  uint64_t lastVersion = 0, lastAmbient = 0;
  bool dirty = true;
  bool hidden = false;
  bool backgroundSaved = false;
  uint64_t frame = 0;
  Box box;
  View view;
  render::SpriteDraw bleed[render::kMaxBleedCopies];
  std::vector<render::DrawItem> items;
  std::vector<float> quads;

  render::TextureCache<uint64_t, int> sprites{kSpriteEntries, kSpriteBytes, [](int& t) { pw_free_texture(t); }};
  render::TextureCache<std::string, int> texts{kTextEntries, kTextBytes, [](int& t) { pw_free_texture(t); }};
  // By sprite id: its picture's entry (nullptr until looked up, or when the
  // build has none) and whether it was looked up.
  std::vector<const WebArt*> art;
  std::vector<bool> artLooked;
  std::string key;

  PointerGate gate;
  float lastVx = 0, lastVy = 0;

  std::unordered_map<std::string, Sound> sounds;
  audio::ChainPitch chainPitch;
  std::string soundKey;

  void drawFrame(Engine& e);
  void addSprite(const render::DrawItem& it, bool draw);
  void addText(const render::DrawItem& it, bool draw);
  void addQuad(int tex, float x, float y, float w, float h, float pivotX, float pivotY, float rotation, bool flipX,
               bool flipY, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  const WebArt* artOf(const Sprite& s);
  void play(const Clip& c);
  void send(Engine& e, PointerGate::Act a, float vx, float vy);
};

// ---------------------------------------------------------------- drawing

const WebArt* WebBackend::Impl::artOf(const Sprite& s) {
  size_t id = static_cast<size_t>(s.id);
  if (id >= art.size()) {
    art.resize(id + 1, nullptr);
    artLooked.resize(id + 1, false);
  }
  if (!artLooked[id]) {
    artLooked[id] = true;
    art[id] = webArt(s.file);
    if (!art[id])
      std::fprintf(stderr, "pawchain: picture %s (%s) is not in the build; it is not drawn\n", s.name.c_str(),
                   s.file.c_str());
  }
  return art[id];
}

// The four corners of the rectangle (x, y, w, h) turned `rotation` degrees
// counter-clockwise about (x + pivotX, y + pivotY), in the order of the
// texture's corners (0,0) (1,0) (1,1) (0,1); a mirrored picture swaps them.
void WebBackend::Impl::addQuad(int tex, float x, float y, float w, float h, float pivotX, float pivotY,
                               float rotation, bool flipX, bool flipY, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  float cx = x + pivotX, cy = y + pivotY;
  float l = -pivotX, t = -pivotY, rr = w - pivotX, bb = h - pivotY;
  if (flipX) std::swap(l, rr);
  if (flipY) std::swap(t, bb);
  const float dx[4] = {l, rr, rr, l}, dy[4] = {t, t, bb, bb};
  float c = 1, s = 0;
  if (std::fmod(rotation, 360.0f) != 0.0f) {
    c = std::cos(rotation * 0.017453292f);
    s = std::sin(rotation * 0.017453292f);
  }
  quads.push_back(static_cast<float>(tex));
  for (int i = 0; i < 4; ++i) {
    // Counter-clockwise on a screen whose y grows downwards.
    quads.push_back(cx + dx[i] * c + dy[i] * s);
    quads.push_back(cy - dx[i] * s + dy[i] * c);
  }
  quads.push_back(r / 255.0f);
  quads.push_back(g / 255.0f);
  quads.push_back(b / 255.0f);
  quads.push_back(a / 255.0f);
}

// With `draw` false the item's picture is only looked up (marked as used by
// this frame), nothing is made or drawn.
void WebBackend::Impl::addSprite(const render::DrawItem& it, bool draw) {
  const Sprite& s = *it.obj->sprite();
  render::SpriteDraw d;
  if (!render::placeSprite(*it.obj, it.pos, view, d)) return;
  const WebArt* a = artOf(s);
  if (!a) return;
  bool window = s.cropW > 0 && s.cropH > 0;
  float ratio = window ? s.cropW / s.cropH : a->w / a->h;
  int bh = render::spriteRasterHeight(s, d.rasterW, d.rasterH, ratio);
  uint64_t k = (static_cast<uint64_t>(s.id) << 32) | static_cast<uint32_t>(bh);
  auto* t = sprites.find(k, frame);
  if (!draw) return;
  if (!t) {
    int bw = std::max(1, static_cast<int>(static_cast<float>(bh) * ratio));
    // The page rasterises in the background; the quad is skipped until then.
    // A window reaching past the picture's edge has transparent pixels there.
    bool opaque = a->opaque && (!window || (s.cropX >= 0 && s.cropY >= 0 && s.cropX + s.cropW <= a->w &&
                                            s.cropY + s.cropH <= a->h));
    // The height asked for before rounding, and the proportions: the page
    // foresees the first screen's sizes from them (drawing.js).
    float need = std::max(d.rasterH, ratio > 0 ? d.rasterW / ratio : d.rasterH);
    int h = pw_sprite_texture(a->file, a->bundle, window ? s.cropX : 0, window ? s.cropY : 0, window ? s.cropW : 0,
                              window ? s.cropH : 0, opaque ? 1 : 0, bw, bh, need, ratio);
    if (h <= 0) return;
    t = sprites.put(k, h, bw, bh, false, frame);
  }
  // The copies first, reaching over the seam when opaque: the picture's own
  // soft edge then blends over them.
  int n = render::bleedCopies(*it.obj, d, view, bleed, render::kMaxBleedCopies, d.a == 255 ? 2.0f : 0.0f);
  for (int i = 0; i < n; ++i) {
    const render::SpriteDraw& c = bleed[i];
    addQuad(t->tex, c.x, c.y, c.w, c.h, c.w * 0.5f, c.h * 0.5f, c.rotation, c.flipX, c.flipY, c.r, c.g, c.b, c.a);
  }
  addQuad(t->tex, d.x, d.y, d.w, d.h, d.w * 0.5f, d.h * 0.5f, d.rotation, d.flipX, d.flipY, d.r, d.g, d.b, d.a);
}

void WebBackend::Impl::addText(const render::DrawItem& it, bool draw) {
  render::TextRaster tr;
  if (!render::textRaster(*it.obj, view, tr)) return;
  const std::string& text = it.obj->text();
  key.assign(text);
  char tail[48];
  int n = std::snprintf(tail, sizeof tail, "\x1f%d/%d/%d/%d", tr.px, tr.outline, tr.wrapPx, static_cast<int>(tr.align));
  key.append(tail, static_cast<size_t>(n));
  auto* t = texts.find(key, frame);
  if (!draw) return;
  if (!t) {
    int w = 0, h = 0;
    int handle = pw_text_texture(text.data(), static_cast<int>(text.size()), tr.px, tr.outline, render::kOutlineGrey, tr.wrapPx,
                                 static_cast<int>(tr.align), &w, &h);
    if (handle <= 0) return;
    t = texts.put(key, handle, w, h, false, frame);
  }
  render::TextDraw d;
  if (!render::placeText(*it.obj, it.pos, view, tr, t->w, t->h, d)) return;
  addQuad(t->tex, d.x, d.y, d.w, d.h, d.pivotX, d.pivotY, d.rotation, d.flipX, d.flipY, tr.r, tr.g, tr.b, tr.a);
}

void WebBackend::Impl::drawFrame(Engine& e) {
  ++frame;
  int outW = pw_canvas_width(), outH = pw_canvas_height();
  sprites.setMaxBytes(
      std::max(kSpriteBytes, kSpriteScreens * render::TextureCache<uint64_t, int>::bytesOf(outW, outH)));
  view = render::frameView(e, outW, outH, box);
  pw_begin_frame(outW, outH, box.x, box.y, box.w, box.h, rgb(render::kBarColour), rgb(render::kBackdropColour));
  render::collectDrawList(e, items);
  quads.clear();
  // Every picture of the frame is looked up before a missing one is made, as
  // making one may push others out of the cache and only those this frame
  // does not draw may go. In draw order instead, a screen needing more than
  // the budget (the map on a phone) pushed out pictures still to be drawn,
  // made them again and pushed out others, frame after frame: the page never
  // stopped rasterising.
  for (int pass = 0; pass < 2; ++pass) {
    for (const render::DrawItem& it : items) {
      if (it.sprite) addSprite(it, pass == 1);
      if (it.label) addText(it, pass == 1);
    }
  }
  pw_draw_quads(quads.data(), static_cast<int>(quads.size() / kQuadFloats));
  pw_end_frame();
  lastVersion = e.visualVersion();
  lastAmbient = e.ambientVersion();
  dirty = false;
}

// ---------------------------------------------------------------- sound

void WebBackend::Impl::play(const Clip& c) {
  if (!pw_audio_ready()) return;  // no gesture yet: phones keep the page silent
  int step = chainPitch.onClip(c.name, emscripten_get_now());
  soundKey.assign(c.name);
  if (step > 0) {
    soundKey += '#';
    soundKey += static_cast<char>('0' + step);
  }
  Sound& s = sounds[soundKey];
  if (!s.made) {
    s.pcm = audio::synthClip(c.name, kAudioRate, audio::ChainPitch::factor(step));
    s.made = true;
  }
  if (!s.pcm.empty()) pw_play_pcm(soundKey.c_str(), s.pcm.data(), static_cast<int>(s.pcm.size()), kAudioRate);
}

// ---------------------------------------------------------------- music

// The page renders a tune into its own buffer once sound is unlocked, a
// slice at a time (audio.js); one tune is rendered at a time.
namespace {
std::unique_ptr<audio::Tune> g_rendering;
std::vector<float> g_slice;
}  // namespace

}  // namespace eng

extern "C" {

// Starts rendering a tune; its length in samples (0 for no such tune).
EMSCRIPTEN_KEEPALIVE int pawweb_music_begin(const char* name, int rate) {
  if (!name || !audio::isTune(name)) return 0;
  eng::g_rendering = std::make_unique<audio::Tune>(name, rate);
  return static_cast<int>(eng::g_rendering->loopSamples());
}

// Renders up to `n` more samples into the slice buffer; how many.
EMSCRIPTEN_KEEPALIVE int pawweb_music_slice(int n) {
  if (!eng::g_rendering || n <= 0) return 0;
  eng::g_slice.resize(static_cast<size_t>(n));
  eng::g_rendering->render(eng::g_slice.data(), eng::g_slice.size(), 1.0f);
  return n;
}

EMSCRIPTEN_KEEPALIVE const float* pawweb_music_samples() { return eng::g_slice.data(); }

EMSCRIPTEN_KEEPALIVE void pawweb_music_end() {
  eng::g_rendering.reset();
  std::vector<float>().swap(eng::g_slice);
}

}  // extern "C"

namespace eng {

// ---------------------------------------------------------------- input

void WebBackend::Impl::send(Engine& e, PointerGate::Act a, float vx, float vy) {
  if (!render::sendPointer(e, a, vx, vy)) return;
  lastVx = vx;
  lastVy = vy;
}

void WebBackend::pointer(Engine& e, int kind, int id, bool mouse, float x, float y) {
  Impl& m = *impl_;
  float vx = 0, vy = 0;
  render::outputToVirtual(render::letterbox(pw_canvas_width(), pw_canvas_height()), x, y, vx, vy);
  PointerGate::Act a = PointerGate::Act::None;
  switch (kind) {
    case 0:
      a = mouse ? m.gate.mouseMove() : m.gate.fingerMove(id);
      break;
    case 1:
      a = mouse ? m.gate.mouseDown() : m.gate.fingerDown(id);
      break;
    case 2:
      a = mouse ? m.gate.mouseUp() : m.gate.fingerUp(id);
      break;
    case 4:
      // The page stopped taking input (the phone turned sideways): end
      // whatever press is held, where it was.
      a = m.gate.cancel();
      vx = m.lastVx;
      vy = m.lastVy;
      break;
    default:
      // The browser took the pointer (a system gesture): end the press where it was.
      if (mouse ? m.gate.mouseUp() != PointerGate::Act::None : m.gate.fingerUp(id) != PointerGate::Act::None)
        a = PointerGate::Act::Up;
      vx = m.lastVx;
      vy = m.lastVy;
      break;
  }
  m.send(e, a, vx, vy);
}

void WebBackend::pageHidden(Engine& e) {
  Impl& m = *impl_;
  // A hidden page may be discarded without another event: end a held press
  // and save now, once per trip to the background.
  m.send(e, m.gate.cancel(), m.lastVx, m.lastVy);
  if (!m.backgroundSaved) e.applicationQuit();
  m.backgroundSaved = true;
  m.hidden = true;
}

void WebBackend::pageShown() {
  impl_->backgroundSaved = false;
  impl_->hidden = false;
  impl_->dirty = true;
}

void WebBackend::contextRestored() {
  // The old textures died with the context; drawing brings them back.
  impl_->sprites.clear();
  impl_->texts.clear();
  impl_->dirty = true;
}

bool WebBackend::pageIsHidden() const { return impl_->hidden; }

void WebBackend::invalidate() { impl_->dirty = true; }

void WebBackend::virtualToCanvas(float vx, float vy, float& px, float& py) const {
  render::virtualToOutput(render::letterbox(pw_canvas_width(), pw_canvas_height()), vx, vy, px, py);
}

// ---------------------------------------------------------------- backend

WebBackend::WebBackend(bool manualClock) : impl_(std::make_unique<Impl>()), manual_(manualClock) {}
WebBackend::~WebBackend() { shutdown(); }

bool WebBackend::init(Engine& e, std::string&) {
  impl_->engine = &e;
  e.setSoundSink([this](const Clip& c) { impl_->play(c); });
  e.setMusicSink([](std::string_view t) { pw_music(std::string(t).c_str()); });
  // Haptics only where the browser vibrates and the pointer is a finger.
  e.setHapticsAvailable(pw_can_vibrate() != 0);
  e.setHapticSink([](const std::vector<int>& p) { pw_vibrate(p.data(), static_cast<int>(p.size())); });
  impl_->items.reserve(512);
  impl_->quads.reserve(512 * kQuadFloats);
  return true;
}

bool WebBackend::pump(Engine& e) { return !e.quitRequested(); }

void WebBackend::present(Engine&, bool force) {
  if (force) impl_->dirty = true;
}

bool WebBackend::redrawOwed() const { return !impl_->hidden && impl_->dirty; }

bool WebBackend::wantsFrame(const Engine& e) const {
  const Impl& m = *impl_;
  return !m.hidden && (m.dirty || e.changedSince(m.lastVersion, m.lastAmbient));
}

bool WebBackend::drawIfChanged(Engine& e, bool force) {
  Impl& m = *impl_;
  if (!force && !wantsFrame(e)) return false;
  m.drawFrame(e);
  return true;
}

bool WebBackend::screenshot(Engine&, const std::string&, std::string& err) {
  err = "screenshots in the browser are taken by the browser (the page's canvas), not by the script";
  return false;
}

double WebBackend::nowMs() { return emscripten_get_now(); }

void WebBackend::shutdown() {
  if (impl_ && impl_->engine) {
    impl_->engine->setSoundSink(nullptr);
    impl_->engine->setMusicSink(nullptr);
    impl_->engine->setHapticSink(nullptr);
    impl_->engine = nullptr;
  }
}

}  // namespace eng
