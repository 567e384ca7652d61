#pragma once
#include "platform/engine.h"

namespace game {

// The player record: everything remembered between runs, mirrored in the
// key-value store. One object of this class stands in the map scene.
class param : public eng::Behaviour {
 public:
  static int level, vip, vipXp, vipPriProigrish, rib, gem;
  static int cat0lvl, cat1lvl, cat2lvl, cat3lvl, cat4lvl;
  static int levelPlusHod, plusHod, posledPlusHod, levelMap2;
  static int clickCat, gde;

  static int fun_catLevel(int cat11);
  static int fun_catLevelUp(int cat11, int resurs);
  static int fun_vipXpForNextLvl();
  static void fun_vipPlus();
  // Pointer to the stored level of a cat kind, nullptr outside 0..4.
  static int* catLevelRef(int cat11);

  static void resetStatics();
  static void registerFields();
  static int fonfonValue() { return fonfon; }

  eng::Object* tlevel = nullptr;
  eng::Object* trib = nullptr;
  eng::Object* tgem = nullptr;
  eng::Object* tvip = nullptr;
  eng::Object* fon3 = nullptr;
  eng::Object* boxPrizz = nullptr;
  eng::Object* cam = nullptr;
  int hourPriz = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationQuit() override;

 private:
  static int fonfon;
  void load();
  void save();
};

// The six VIP bonuses, recomputed from the record's VIP level by bonus().
// An object of this class is the VIP panel: it shows the VIP level, the
// experience towards the next level and the bonuses, once, when it starts.
class vip : public eng::Behaviour {
 public:
  static int pDopHod, pUvelAt, pUvelDob, pBombPadBis, ptUvelMnojBlok, pUmenKolRes;
  static void bonus();
  static void resetStatics();
  static void registerFields();

  eng::Object* tvipLvl = nullptr;
  eng::Object* tvipXp = nullptr;
  eng::Object *tDopHod = nullptr, *tUvelAt = nullptr, *tUvelDob = nullptr, *tBombPadBis = nullptr,
              *tUvelMnojBlok = nullptr, *tUmenKolRes = nullptr;
  // Optional: the fill of the experience bar, stretched to the share gathered.
  eng::Object* xpFill = nullptr;
  float xpFillWidth = 0;  // world width of the full bar

  void start() override;
};

// Recomputes the VIP bonuses when its object starts.
class endParam : public eng::Behaviour {
 public:
  void start() override { vip::bonus(); }
};

// Developer control: resets level, balances and cat levels.
class reset : public eng::Behaviour {
 public:
  void onTap() override;
};

// Developer control: steps the stored level up or down by `kuda`.
class upDown : public eng::Behaviour {
 public:
  eng::Object* tlvl = nullptr;
  int kuda = 0;
  void start() override;
  void onTap() override;

 private:
  int lvl = 0;
};

}  // namespace game
