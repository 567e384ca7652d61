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
  const eng::Sprite* cat_sp[5] = {};
  eng::Object* tdog111 = nullptr;
  eng::Object* tcat111 = nullptr;
  eng::Object* tcat222 = nullptr;
  eng::Object* tplusHod = nullptr;  // optional: shown when an extra move was granted
  // Optional: a picture on the card that takes the board dog's look.
  eng::Object* dogPicture = nullptr;
  eng::Object* boardDog = nullptr;

  void start() override;
  void cat_fun(int kind);

 private:
  eng::Object* morda(const char* name) const;
};

// The victory screen: pays gems and fish by level; a tap returns to the map.
class youwin333 : public eng::Behaviour {
 public:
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
  eng::Object* nag = nullptr;
  eng::Object* nag1 = nullptr;
  const eng::Sprite *sp_rib = nullptr, *sp_gem = nullptr, *sp_pusto = nullptr;
  eng::Object* tprizz = nullptr;
  eng::Object* tcoin = nullptr;
  eng::Object* tgem = nullptr;
  eng::Vec3 vekNach{};
  int hu = 0;
  int pause = 0;
  int hod = 0;

  void update() override;
};

// One cat slot of the level: portrait, element picture and the cat's level.
class ca333 : public eng::Behaviour {
 public:
  int numberIcon = 0;
  eng::Object* ca_m = nullptr;
  eng::Object* ca_s = nullptr;
  const eng::Sprite* sp_cat[5] = {};
  const eng::Sprite* sp_stih[5] = {};
  eng::Object* tca = nullptr;

  void start() override;
};

}  // namespace game
