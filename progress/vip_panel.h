#pragma once
// Controls of the VIP panel (the panel itself is a `vip` object).
#include "platform/engine.h"

namespace game {

// Opens (ok = 1) or closes (ok = 0) the VIP panel.
class knopVipClose : public eng::Behaviour {
 public:
  int ok = 1;
  // fonVip  the VIP panel object.
  eng::Object* fonVip = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Hides an object. The map binds it to taps on the dim backdrop around the
// VIP panel, so a tap beside the card closes the panel as players expect.
class eventNag : public eng::Behaviour {
 public:
  // mmm  the object skritie() hides.
  eng::Object* mmm = nullptr;
  void skritie();
  void onTap() override { skritie(); }
};

}  // namespace game
