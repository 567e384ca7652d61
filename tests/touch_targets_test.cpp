// Every button of every screen is big enough for a finger: its collider
// (the hit area, not the picture) measured in CSS pixels on a 390x844 phone
// and on a small 320x568 one, and no two buttons' hit areas overlap. The
// screens are found, not listed: each scene at rest, then each of its
// panels and result screens (the inactive top-level objects that hold
// colliders) switched on in turn, so a button someone adds is measured too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

struct Target {
  std::string name, screen;
  float x0, y0, x1, y1;  // world units
};

bool hasColliderBelow(const eng::Object* o) {
  if (o->hasCollider()) return true;
  for (const eng::Object* c : o->children())
    if (hasColliderBelow(c)) return true;
  return false;
}

std::string pathOf(const eng::Object* o) {
  std::string p = o->name();
  for (const eng::Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

// The active buttons now on screen. Board cells keep their size, and a
// collider as large as the screen (a dim sheet, the map's drag area, a
// card that swallows taps) is no button.
bool under(const eng::Object* o, const eng::Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// A panel with a screen-sized collider keeps every tap off what lies below.
bool modal(const eng::Object* o) {
  eng::Vec3 s = o->worldScale();
  if (o->hasCollider() && std::fabs(o->colliderW() * s.x) >= 5.5f && std::fabs(o->colliderH() * s.y) >= 9.5f) return true;
  for (const eng::Object* c : o->children())
    if (modal(c)) return true;
  return false;
}

void collect(eng::Engine& e, const std::string& screen, std::vector<Target>& out, const eng::Object* only = nullptr) {
  for (const auto& up : e.objects()) {
    const eng::Object* o = up.get();
    if (o->destroyed() || !o->hasCollider() || !o->activeInHierarchy()) continue;
    if (only && !under(o, only)) continue;
    const std::string& n = o->name();
    if (n.rfind("Clon", 0) == 0 || n.rfind("slot", 0) == 0) continue;
    eng::Vec3 p = o->position(), s = o->worldScale();
    float w = std::fabs(o->colliderW() * s.x), h = std::fabs(o->colliderH() * s.y);
    if (w >= 2.0f && h >= 2.0f) continue;
    out.push_back({pathOf(o), screen, p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2});
  }
}

// Each scene at rest and with each of its panels shown.
std::vector<std::vector<Target>> everyScreen(test::Game& g) {
  std::vector<std::vector<Target>> screens;
  const char* setup = "set guidanceShown 1\nset map2NoteShown 1\nset level 5\nset rib 5000\nset gem 5000\n";
  for (const char* scene : {"main", "play333", "play", "playMap2", "level"}) {
    g.run(std::string(setup) + "load " + scene + "\ntick 260");
    eng::Engine& e = g.engine();
    screens.emplace_back();
    collect(e, scene, screens.back());
    std::vector<eng::Object*> panels;
    eng::Object* cam = e.camera();
    for (const auto& up : e.objects()) {
      eng::Object* o = up.get();
      if (!o->destroyed() && !o->activeSelf() && (!o->parent() || o->parent() == cam) && hasColliderBelow(o))
        panels.push_back(o);
    }
    for (eng::Object* p : panels) {
      p->setActive(true);
      g.run("tick 45");  // cards pop in
      screens.emplace_back();
      collect(e, std::string(scene) + " with " + p->name(), screens.back(), modal(p) ? p : nullptr);
      p->setActive(false);
      g.run("tick 1");
    }
    if (std::string(scene) == "main") {
      g.run("tap portal\ntick 90");
      screens.emplace_back();
      collect(e, "main, second map", screens.back());
    }
  }
  return screens;
}

TEST(TouchTargets, EveryButtonIsBigEnoughOnPhonesAndNoneOverlap) {
  test::Game g(3);
  std::vector<std::vector<Target>> screens = everyScreen(g);
  // CSS pixels a world unit takes: the cameras show 10.3 units of height
  // in the 9:16 frame, which a 390x844 phone fits by its width and a
  // 320x568 one by its height.
  const float unitPx = 960.0f / 10.3f;
  const struct Phone {
    const char* name;
    float cssPerUnit, least;
  } phones[] = {{"390x844", unitPx * 390.0f / 540.0f, 44}, {"320x568", unitPx * 568.0f / 960.0f, 36}};
  size_t measured = 0;
  for (const auto& screen : screens) {
    for (const Target& t : screen) {
      ++measured;
      for (const Phone& ph : phones) {
        float w = (t.x1 - t.x0) * ph.cssPerUnit, h = (t.y1 - t.y0) * ph.cssPerUnit;
        EXPECT_TRUE(w >= ph.least && h >= ph.least)
            << t.name << " on " << t.screen << ": " << w << "x" << h << " CSS px at " << ph.name;
      }
    }
    for (size_t i = 0; i < screen.size(); ++i)
      for (size_t j = i + 1; j < screen.size(); ++j) {
        const Target &a = screen[i], &b = screen[j];
        bool meet = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
        EXPECT_FALSE(meet) << a.name << " and " << b.name << " overlap on " << a.screen;
      }
  }
  // The walk found the screens: the map's buttons, the panels', the boards'.
  EXPECT_GT(screens.size(), 10u);
  EXPECT_GT(measured, 40u);
}

}  // namespace
