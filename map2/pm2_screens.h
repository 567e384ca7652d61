#pragma once
#include "platform/engine.h"

namespace game {

// The second map's victory screen: pays gems and fish once, when it starts;
// a tap returns to the map.
class pm2_youwin : public eng::Behaviour {
 public:
  eng::Object* tgem = nullptr;
  eng::Object* trib = nullptr;
  eng::Object* tgemVip = nullptr;  // the VIP extra beside each amount
  eng::Object* tribVip = nullptr;
  const eng::Clip* coinClip = nullptr;
  // kol  the reward being paid (gems first, then fish).
  int kol = 0;

  // A reward draw times the level's multiplier: (level / 10) x factor,
  // truncated; levels below 1 count as 0.
  static int fun_kol(int draw, int level, double factor);
  // The VIP loot extra on a reward: kol x percent / 100, rounded down.
  static int fun_vipDob(int kol, int percent);
  // One reward: the draw and its VIP extra, as the victory screen pays it.
  static int draw(int lo, int hi, double factor, int& extra);

  void start() override;
  void onTap() override;

 private:
  int pay(int lo, int hi, double factor, int& balance, const char* key, eng::Object* label, eng::Object* vipLabel);
};

// Board button: the same level again.
class pm2_restart : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Board button: back to the map.
class pm2_exit : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Pause panel button: hides the panel and gives the board its taps back,
// unless the level is already won or lost.
class pm2_continue : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;  // the pause panel
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Board button: opens the pause panel; the board takes no taps until
// continue.
class pm2_pause : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// A burst where a cell was removed: grows, fades and removes itself.
class pm2_burst : public eng::Behaviour {
 public:
  void update() override;

 private:
  int t_ = 0;
};

}  // namespace game
