#pragma once
// The campaign board's in-level buttons.
#include "platform/engine.h"

namespace game {

// In-level button: opens the pause panel www; sp1 normal, sp2 pressed look.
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

// Pause panel button: hides the panel www again.
class continue333 : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Restart button (pause panel, defeat screen): the same level afresh (reloads "play333"); presses back on.
class restart333 : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Map button (pause panel, defeat screen): loads "main"; presses back on.
class exit333 : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

}  // namespace game
