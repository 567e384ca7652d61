#include "scenes/build.h"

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

}  // namespace game::build
