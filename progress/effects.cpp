#include "progress/effects.h"

#include "platform/sprites.h"

namespace game {

void fxBurst::update() {
  ++t_;
  float k = static_cast<float>(t_) / static_cast<float>(life);
  object()->setLocalScale({0.6f + 1.2f * k, 0.6f + 1.2f * k, 1});
  object()->setColor({1, 1, 1, 1.0f - k});
  if (t_ >= life) eng::E().destroy(object());
}

eng::Object* makeBurst() {
  eng::Object* o = eng::E().create("effect");
  o->setSprite(eng::findSprite("burst"));
  o->setOrder(40);
  o->add<fxBurst>();
  return o;
}

namespace {
// The clips the scenes play by name.
constexpr animation::Clip kClips[] = {
    // The glow of an opened prize chest: pops out, turns a little, settles.
    {"chestOpen", 40, 0.2f, 1.25f, 40.0f, 1.0f, 0.9f},
    // A reward icon that springs into view.
    {"pop", 14, 0.3f, 1.0f, 0.0f, 1.0f, 1.0f},
};
}  // namespace

bool animation::play(std::string_view name) {
  for (const Clip& c : kClips) {
    if (name != c.name) continue;
    if (!clip_) base_ = object()->localScale();
    clip_ = &c;
    t_ = 0;
    update();
    return true;
  }
  return false;
}

void animation::update() {
  if (!clip_) return;
  float k = clip_->ticks > 0 ? static_cast<float>(t_) / static_cast<float>(clip_->ticks) : 1.0f;
  if (k > 1) k = 1;
  // Ease out: fast start, soft landing.
  float e = 1.0f - (1.0f - k) * (1.0f - k);
  float s = clip_->scaleFrom + (clip_->scaleTo - clip_->scaleFrom) * e;
  object()->setLocalScale({base_.x * s, base_.y * s, base_.z});
  object()->setRotation(clip_->turn * e);
  eng::Color c = object()->color();
  c.a = clip_->alphaFrom + (clip_->alphaTo - clip_->alphaFrom) * e;
  object()->setColor(c);
  if (t_ >= clip_->ticks) {
    clip_ = nullptr;
    return;
  }
  ++t_;
}

}  // namespace game
