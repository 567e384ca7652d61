#pragma once
// The campaign board's result screens, long-chain reward and cat icons.
#include <string>

#include "platform/engine.h"

namespace game {

// Victory or defeat reward multiplier for a level: (level / 10) x factor,
// taken in double precision and truncated toward zero.
int rewardFactor(int level, double factor);
// One victory reward: the draw times the factor; 0 gives a fresh draw.
// `extra` receives the VIP loot bonus on top of it (kol x pUvelDob / 100).
int victoryReward(int lo, int hi, double factor, int& extra);
// "N moves to spare!", with its singular and zero forms.
std::string movesLeftText(int moves);

// The defeat screen: what was left, extra moves, every third defeat a VIP
// experience point. Does its work once, when it starts.
class gameover333 : public eng::Behaviour {
 public:
  // cat_sp[] portraits by cat kind (on "cat1morda", "cat2morda"); tdog111 dogs
  // left; tcat111 / tcat222 the goal tiles left of slots 1 / 2.
  const eng::Sprite* cat_sp[5] = {};
  eng::Object* tdog111 = nullptr;
  eng::Object* tcat111 = nullptr;
  eng::Object* tcat222 = nullptr;
  eng::Object* tplusHod = nullptr;  // optional: shown when an extra move was granted
  // Optional: a picture on the card that takes the board dog's look.
  eng::Object* dogPicture = nullptr;
  eng::Object* boardDog = nullptr;

  void start() override;
  // cat_fun  shows the goal count of the slot whose kind is `kind` (slot 1 first).
  void cat_fun(int kind);

 private:
  eng::Object* morda(const char* name) const;
};

// The victory screen: pays gems and fish by level; a tap returns to the map.
class youwin333 : public eng::Behaviour {
 public:
  // tgem / trib  the gem / fish reward "+N"; kol the reward being paid.
  eng::Object* tgem = nullptr;
  eng::Object* trib = nullptr;
  // Optional: the VIP loot bonus beside each reward, shown when not zero.
  eng::Object* tgemVip = nullptr;
  eng::Object* tribVip = nullptr;
  eng::Object* tmoves = nullptr;  // optional: the moves that were left
  int kol = 0;

  void start() override;
  void onTap() override;
};

// The reward of a long chain: flies from the middle to a counter and pays
// half the chain length in fish or gems.
class nagrada333 : public eng::Behaviour {
 public:
  // nag the flying reward, nag1 its icon (sp_rib fish, sp_gem gems; sp_pusto once
  // paid); tprizz "N" in flight; tcoin / tgem the board's fish / gem counters.
  eng::Object* nag = nullptr;
  eng::Object* nag1 = nullptr;
  const eng::Sprite *sp_rib = nullptr, *sp_gem = nullptr, *sp_pusto = nullptr;
  eng::Object* tprizz = nullptr;
  eng::Object* tcoin = nullptr;
  eng::Object* tgem = nullptr;
  // vekNach the flight's start (0, 0, 0); hu the kind (0 gems, else fish); pause
  // ticks in flight (-1 idle); hod the board's moves when the last flight began.
  eng::Vec3 vekNach{};
  int hu = 0;
  int pause = 0;
  int hod = 0;

  void update() override;
};

// One cat slot of the level: portrait, element picture and the cat's level.
class ca333 : public eng::Behaviour {
 public:
  // numberIcon the slot shown, 0-3 (cat1who..cat4who); ca_m its portrait, ca_s its
  // element picture (sp_cat[] / sp_stih[] by kind); tca "xN" the cat's level.
  int numberIcon = 0;
  eng::Object* ca_m = nullptr;
  eng::Object* ca_s = nullptr;
  const eng::Sprite* sp_cat[5] = {};
  const eng::Sprite* sp_stih[5] = {};
  eng::Object* tca = nullptr;

  void start() override;
};

}  // namespace game
