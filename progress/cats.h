#pragma once
// The cat screen and the buttons that lead to it.
#include <string>

#include "platform/engine.h"

namespace game {

// The cat kinds the player owns and levels up (param::cat0lvl..cat4lvl).
inline constexpr int kCatKinds = 5;

// What an upgrade of cat kind `kind` costs the player in fish (resurs 1) or
// gems (resurs 2), after the VIP cost bonus; rounded down.
int catCostToPay(int kind, int resurs);
// Attack shown for a cat level: 180 + 20 per level, clamped to 32 bits.
int catAttack(int level);
// What the next level changes, in the player's terms: "Attack 200 → 220:
// this cat's chains hit 10 % harder" (the block value a chain multiplies).
std::string upgradeValueText(int level);

// Set-up of the cat screen (scene "level").
class loadlevel : public eng::Behaviour {
 public:
  // Labels: riba fish, gem gems, catLvl "Level - N", nextCatLvl "Level Up - N+1",
  // needRib / needGem the cost to pay, tattack "Attack - N".
  eng::Object *riba = nullptr, *gem = nullptr, *catLvl = nullptr, *nextCatLvl = nullptr, *needRib = nullptr,
              *needGem = nullptr, *tattack = nullptr;
  // cat[] portraits by kind (object "cat"); sp_lvl[] button normal, pressed, greyed out.
  const eng::Sprite* cat[5] = {};
  const eng::Sprite* sp_lvl[3] = {};
  // Optional extras of this screen: the cat's name, its element picture and
  // a note of the VIP discount.
  eng::Object* tname = nullptr;
  eng::Object* elem = nullptr;
  // sp_stih[] element pictures by cat kind.
  const eng::Sprite* sp_stih[5] = {};
  eng::Object* tskidka = nullptr;
  eng::Object* tvalue = nullptr;  // optional: upgradeValueText of the cat

  void start() override;
  static const char* catName(int kind);

 private:
  // cat1 the kind shown, catLevel its level, rib1 / gem1 the cost after the VIP bonus.
  int cat1 = 0, catLevel = 0, rib1 = 0, gem1 = 0, attack = 200;
};

// The upgrade button of the cat screen.
class levelup : public eng::Behaviour {
 public:
  // levelup1  the button object whose picture changes (object "levelup").
  eng::Object* levelup1 = nullptr;
  const eng::Sprite* sp_lvl[3] = {};  // normal, pressed, greyed out
  eng::Object *riba = nullptr, *gem = nullptr, *catLvl = nullptr, *nextCatLvl = nullptr, *needRib = nullptr,
              *needGem = nullptr, *tattack = nullptr;
  const eng::Clip* hitSound = nullptr;
  // effect1  the burst made where the button is when a level is bought.
  eng::Template effect1;
  // Optional feedback: the note naming the balance that falls short, the
  // cat's portrait and the "Level up!" cheer that pops up after a purchase.
  eng::Object* shortNote = nullptr;
  eng::Object* portrait = nullptr;
  eng::Object* cheer = nullptr;
  eng::Object* tvalue = nullptr;  // optional: upgradeValueText, kept current
  // Optional: "Retry level N", shown after an upgrade when a defeat card led
  // here.
  eng::Object* retry = nullptr;

  void start() override;
  void update() override;
  // "Need 12 more fish", "... gems", or both; "" when the upgrade is affordable.
  static std::string shortText(int fishShort, int gemsShort);
  void onPress() override;
  void onRelease() override;
  void onTap() override;
  bool canPay() const;

 private:
  // As loadlevel; rib1 and gem1 are 11 until the button starts.
  int cat1 = 0, catLevel = 0, rib1 = 11, gem1 = 11, attack = 200;
  int cheer_ = 0;  // ticks of the celebration still to run
  eng::Vec3 portraitScale_{1, 1, 1};
  void showShort();
};

// "Retry level N" on the cat screen: back to the board the player lost.
class retryFromCats : public eng::Behaviour {
 public:
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// The map's cats button: opens the first cat that can be upgraded.
class catLevel : public eng::Behaviour {
 public:
  eng::Object* strelkaUp = nullptr;  // the arrow on the button
  const eng::Clip* clip = nullptr;
  void start() override;
  void onTap() override;
  int chosen() const { return clickCat1; }

 private:
  // clickCat1 the kind to open (0 when none is affordable); coin / gem the last
  // costs looked at; xxx 1 once an affordable cat was found.
  int clickCat1 = 0, coin = 0, gem = 0, xxx = 0;
};

// A cat portrait that opens the cat screen for its own cat.
class catVibor : public eng::Behaviour {
 public:
  // clickCat1  the cat kind of this portrait.
  int clickCat1 = 0;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// An arrow on a portrait, shown when that cat's next level is affordable by
// the arrow's own cost rule.
class strelkaUp : public eng::Behaviour {
 public:
  // strelka the arrow, pusto empty; catHu the cat kind it watches.
  const eng::Sprite* strelka = nullptr;
  const eng::Sprite* pusto = nullptr;
  int catHu = 0;
  void start() override { refresh(); }
  // The start rule again, for the cat screen after a purchase changed the
  // balances: an arrow must not promise an upgrade the player cannot pay.
  void refresh();

 private:
  // rib0 / gem0 the stored balances, catLevel the cat's level, rib1 / gem1 its own
  // cost rule's costs (gems: step 12, growing by 6 a level).
  int rib0 = 11, gem0 = 11, catLevel = 0, rib1 = 11, gem1 = 11;
};

}  // namespace game
