#include "scenes/widgets.h"

namespace game {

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

}  // namespace game
