#pragma once
// The campaign board's in-level buttons.
#include "platform/engine.h"

namespace game {

class pause333 : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;  // the pause panel
  const eng::Sprite* sp1 = nullptr;
  const eng::Sprite* sp2 = nullptr;
  const eng::Clip* clip = nullptr;
  void onPress() override;
  void onRelease() override;
  void onTap() override;
};

class continue333 : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

class restart333 : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

class exit333 : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

}  // namespace game
