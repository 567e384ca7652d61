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

// How close a defeat was: the hit points still to deal (the current dog's
// and every dog still to come) against the level's total.
struct DefeatGap {
  long long left = 0, total = 0;
  bool close() const { return total > 0 && left * 100 < total * 15; }
};
DefeatGap defeatGap(int dogsLeft, int dogHp, int dogFullHp, int dogsAtStart);
// The line under the defeat card's bar: "So close! 4900 left", "25496 of
// 66176 hit points left", or that the dog was beaten when only cats were
// missing.
std::string defeatGapText(const DefeatGap& gap);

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
  // Optional: the hit points left ("tdogLeft") and their bar (a fill whose
  // left edge stays at barLeft, full at barWidth).
  eng::Object* tdogLeft = nullptr;
  eng::Object* hpBar = nullptr;
  float barLeft = 0, barWidth = 1;
  // Optional: the button to the cat screen, shown when a goal cat's upgrade
  // is affordable, with that cat's portrait on it.
  eng::Object* upgradeButton = nullptr;
  eng::Object* upgradePortrait = nullptr;

  void start() override;
  // cat_fun  shows the goal count of the slot whose kind is `kind` (slot 1 first).
  void cat_fun(int kind);

 private:
  eng::Object* morda(const char* name) const;
};

// The defeat card's way to the cat screen: opens the goal cat it was shown
// for, remembering the level so the cat screen can offer a retry.
class upgrade333 : public eng::Behaviour {
 public:
  int kind = 0;
  const eng::Clip* clip = nullptr;
  void onTap() override;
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
  // Optional: what the badge shows, "Lv2". tca keeps its "x2" (scripts read
  // it) but is not drawn, so a cat's level never reads as a tile multiplier.
  eng::Object* badgeText = nullptr;

  void start() override;
};

}  // namespace game
