#pragma once
// The practice board's result screens, in-level buttons and dog picture.
#include "platform/engine.h"
#include "screens/results.h"

namespace game {

// Defeat screen: dogs left and the two goal counts as digit pictures; one
// time in three an extra move for the next try.
class gameover : public eng::Behaviour {
 public:
  // num[d] the digit picture d; cat_sp[] portraits by cat kind (on "cat1morda",
  // "cat2morda"); cat1num / cat10num ones / tens digit of goal 1, cat2num /
  // cat20num of goal 2. The dog count goes on the object "dog1num".
  const eng::Sprite* num[10] = {};
  const eng::Sprite* cat_sp[5] = {};
  eng::Object *cat1num = nullptr, *cat10num = nullptr, *cat2num = nullptr, *cat20num = nullptr;
  eng::Object* tplusHod = nullptr;  // optional: shown when an extra move was granted

  void start() override;
  // cat_fun  shows the goal count of the slot whose kind is `kind` (slot 1 first).
  void cat_fun(int kind);
  // Ones and tens pictures of a goal count.
  void showCount(int count, eng::Object* ones, eng::Object* tens) const;

 private:
  eng::Object* byName(const char* name) const;
};

// Victory screen of a practice game: it pays nothing and changes no stored
// progress (practice is practice); it tells the moves left, and a tap
// returns to the map.
class youwin : public eng::Behaviour {
 public:
  eng::Object* tmoves = nullptr;
  void start() override;
  void onTap() override;
};

// In-level button: opens the pause panel www; sp1 normal, sp2 pressed look.
class pause : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  const eng::Sprite* sp1 = nullptr;
  const eng::Sprite* sp2 = nullptr;
  void onPress() override;
  void onRelease() override;
  void onTap() override;
};

// Pause panel button: hides the panel www again.
class continue111 : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  void onTap() override;
};

// Restart button: the practice board afresh (reloads "play").
class restart111 : public eng::Behaviour {
 public:
  void onTap() override;
};

// Map button: back to the map (loads "main").
class exit111 : public eng::Behaviour {
 public:
  void onTap() override;
};

// A dog picture while the practice board has dogs left; a press flips it.
class animation_dog : public eng::Behaviour {
 public:
  // sp_dog the dog, sp_pusto empty; cnvs the hit-point plate turned with it.
  const eng::Sprite* sp_dog = nullptr;
  const eng::Sprite* sp_pusto = nullptr;
  eng::Object* cnvs = nullptr;
  void update() override;
  void onPress() override;
};

}  // namespace game

namespace game {

// The auto-play button (object "auto"): starts the auto-player's delay.
class autoPlay : public eng::Behaviour {
 public:
  void onTap() override;
};

}  // namespace game
