#pragma once
#include <string>

#include "platform/engine.h"

namespace game {

// Gives a button its pressed look (darker, 4% smaller) while held.
class pressLook : public eng::Behaviour {
 public:
  void start() override;
  void onPress() override;
  void onRelease() override;

 private:
  eng::Vec3 scale_{1, 1, 1};
  eng::Color color_{1, 1, 1, 1};
};

// A button that loads a scene when tapped.
class loadButton : public eng::Behaviour {
 public:
  std::string scene;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

}  // namespace game
