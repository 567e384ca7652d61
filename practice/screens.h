#pragma once
// The practice board's result screens, in-level buttons and dog picture.
#include "platform/engine.h"
#include "screens/results.h"

namespace game {

// Defeat screen: dogs left and the two goal counts as digit pictures; one
// time in three an extra move for the next try.
class gameover : public eng::Behaviour {
 public:
  const eng::Sprite* num[10] = {};
  const eng::Sprite* cat_sp[5] = {};
  eng::Object *cat1num = nullptr, *cat10num = nullptr, *cat2num = nullptr, *cat20num = nullptr;
  eng::Object* tplusHod = nullptr;  // optional: shown when an extra move was granted

  void start() override;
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

class pause : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  const eng::Sprite* sp1 = nullptr;
  const eng::Sprite* sp2 = nullptr;
  void onPress() override;
  void onRelease() override;
  void onTap() override;
};

class continue111 : public eng::Behaviour {
 public:
  eng::Object* www = nullptr;
  void onTap() override;
};

class restart111 : public eng::Behaviour {
 public:
  void onTap() override;
};

class exit111 : public eng::Behaviour {
 public:
  void onTap() override;
};

// A dog picture while the practice board has dogs left; a press flips it.
class animation_dog : public eng::Behaviour {
 public:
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
