#include "scenes/build.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <cstdio>

namespace game::build {

const eng::Sprite* spr(std::string_view name) {
  const eng::Sprite* s = eng::findSprite(name);
  if (!s) std::fprintf(stderr, "pawchain: no sprite \"%.*s\"\n", static_cast<int>(name.size()), name.data());
  return s;
}

const eng::Clip* clip(std::string_view name) { return eng::defineClip(name); }

eng::Object* sprite(std::string_view name, std::string_view sp, eng::Vec3 pos, float scale, int order,
                    eng::Object* parent) {
  eng::Object* o = eng::E().create(name, parent);
  o->setSprite(spr(sp));
  o->setPosition(pos);
  o->setLocalScale({scale, scale, 1});
  o->setOrder(order);
  return o;
}

eng::Object* label(std::string_view name, std::string_view text, eng::Vec3 pos, float size, eng::Color color,
                   eng::Align align, int order, eng::Object* parent) {
  eng::Object* o = eng::E().create(name, parent);
  eng::TextStyle st;
  st.size = size;
  st.color = color;
  st.align = align;
  o->setTextStyle(st);
  o->setText(text);
  o->setPosition(pos);
  o->setOrder(order);
  return o;
}

eng::Object* camera(eng::Vec3 pos, float halfHeight) {
  eng::Object* c = eng::E().create("cam");
  c->setCamera(halfHeight);
  c->setPosition(pos);
  return c;
}

namespace {
struct BleedLimit {
  eng::Object* obj;
  bool x, y;
};
std::vector<BleedLimit> g_limits;  // for the scene being built; fitToScreen() empties it
}  // namespace

void limitBleed(eng::Object* o, bool sideways, bool upAndDown) { g_limits.push_back({o, sideways, upAndDown}); }

void fitToScreen() {
  std::vector<BleedLimit> limits;
  limits.swap(g_limits);
  auto& e = eng::E();
  eng::Object* cam = e.camera();
  if (!cam) return;
  const float halfH = cam->cameraSize(), halfW = halfH * eng::Engine::kScreenW / eng::Engine::kScreenH;
  const float camY = cam->position().y;
  // The bars' band: the top and bottom 16% of the frame.
  const float band = halfH * 0.835f;
  // 1% short of the frame still counts: the art rounds its sizes.
  const float fullW = 2 * halfW * 0.99f, fullH = 2 * halfH * 0.99f;
  for (const auto& up : e.objects()) {
    eng::Object* o = up.get();
    if (o->destroyed() || o == cam) continue;
    eng::Vec3 sc = o->worldScale();
    // Sideways only for scenery, not for a bar (whose rounded ends would
    // repeat): a picture a quarter of the frame tall or more.
    if (o->hasSprite() && o->sprite()) {
      float w = std::fabs(o->sprite()->w * sc.x), h = std::fabs(o->sprite()->h * sc.y);
      bool x = w >= fullW && h >= fullH * 0.25f, y = h >= fullH;
      for (const BleedLimit& l : limits)
        if (l.obj == o) {
          x = x && l.x;
          y = y && l.y;
        }
      o->setBleed(x, y);
    }
    if (o->hasCollider() && std::fabs(o->colliderW() * sc.x) >= fullW && std::fabs(o->colliderH() * sc.y) >= fullH)
      e.growWithScreen(o);
    // A button's hit area is at least a fingertip, whatever its picture:
    // 44 CSS px on a 390x844 phone, 36 on a 320x568 one. Board cells keep
    // theirs (they tile the board).
    const std::string& n = o->name();
    if (o->hasCollider() && n.rfind("Clon", 0) != 0 && n.rfind("slot", 0) != 0 && sc.x != 0 && sc.y != 0) {
      const float least = 0.67f * halfH / 5.15f;
      float w = std::max(o->colliderW(), least / std::fabs(sc.x)), h = std::max(o->colliderH(), least / std::fabs(sc.y));
      if (w != o->colliderW() || h != o->colliderH()) o->setCollider(w, h);
    }
    // A group without a look of its own (the map's scrolling layer) is no bar.
    if ((o->parent() && o->parent() != cam) || !(o->hasSprite() || o->hasText() || o->hasCollider())) continue;
    float y = o->position().y - camY;
    if (y > band) e.pinToEdge(o, eng::Engine::Edge::Top);
    else if (y < -band) e.pinToEdge(o, eng::Engine::Edge::Bottom);
  }
}

}  // namespace game::build
