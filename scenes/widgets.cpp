/*
 * Holds tap behaviours that buttons share and lays out the row of cat portraits. buildCatBar()
 * gives each portrait a pressLook, a catVibor with its index and a child arrow whose strelkaUp
 * gets the same index.
 */
#include "scenes/widgets.h"

#include "progress/cats.h"
#include "scenes/build.h"

namespace game {

// Remembers the look to return to, so a colour or scale set on the object later is lost at the
// next release.
void pressLook::start() {
  scale_ = object()->localScale();
  color_ = object()->color();
}

void pressLook::onPress() {
  object()->setLocalScale({scale_.x * 0.96f, scale_.y * 0.96f, scale_.z});
  object()->setColor({color_.r * 0.82f, color_.g * 0.82f, color_.b * 0.82f, color_.a});
}

void pressLook::onRelease() {
  object()->setLocalScale(scale_);
  object()->setColor(color_);
}

void loadButton::onTap() {
  eng::E().playSound(clip);
  eng::E().loadScene(scene);
}

void buildCatBar(const CatBarLayout& layout) {
  using namespace build;
  const std::string cat = layout.prefix.empty() ? "catVibor" : layout.prefix + "CatVibor";
  const std::string arrow = layout.prefix.empty() ? "strelkaUp" : layout.prefix + "StrelkaUp";
  for (int k = 0; k < 5; ++k) {
    // With the default layout the cats run from -1.36 to -1.36 + 4 * 0.68 = 1.36, centred on x =
    // 0.
    const float x = layout.firstX + layout.stepX * static_cast<float>(k);
    const std::string n = std::to_string(k);
    if (k == layout.haloFor) sprite("catChosen", "halo", {x, layout.y, -1.05f}, 1.05f, 21);
    eng::Object* c = sprite(cat + n, "cat" + n, {x, layout.y, -1.1f}, layout.catScale, 22);
    c->setCollider(0.345f, 0.345f);
    c->add<pressLook>();
    auto* cv = c->add<catVibor>();
    cv->clickCat1 = k;
    cv->clip = clip("click");
    eng::Object* a = sprite(arrow + n, "pusto", {x + layout.arrowDx, layout.arrowY, -1.2f}, layout.arrowScale, 24, c);
    auto* su = a->add<strelkaUp>();
    su->strelka = spr("arrow_up");
    su->pusto = spr("pusto");
    su->catHu = k;
  }
}

}  // namespace game
