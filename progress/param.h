#pragma once
#include <string>

#include "platform/engine.h"

namespace game {

// The player record: everything remembered between runs, mirrored in the
// key-value store. One object of this class stands in the map scene.
class param : public eng::Behaviour {
 public:
  // Stored under their own names (keys "level", "rib", ...) unless noted:
  // level            campaign level to play next (from 1); +1 on each campaign or practice win
  // vip              VIP level 1-10; vipXp experience towards the next (+5 a campaign win)
  // vipPriProigrish  campaign defeats towards the next VIP point, 0-2
  // rib              fish, the first currency; gem gems, the second
  static int level, vip, vipXp, vipPriProigrish, rib, gem;
  // cat0lvl..cat4lvl  level of cat kind 0..4 (bought on the cat screen)
  static int cat0lvl, cat1lvl, cat2lvl, cat3lvl, cat4lvl;
  // levelPlusHod   the campaign level the extra moves were earned on
  // plusHod        extra moves, added to that level's moves; reset on a new level
  // posledPlusHod  campaign defeats since the last extra move was granted
  // levelMap2      second-map level to play next
  static int levelPlusHod, plusHod, posledPlusHod, levelMap2;
  // Not stored: clickCat the cat kind the cat screen shows; gde the map shown, 1 or 2.
  static int clickCat, gde;

  // fun_catLevel  level of cat kind cat11, -1 outside 0-4; fun_catLevelUp its next
  // level's cost in fish (resurs 1) or gems (resurs 2); fun_vipXpForNextLvl the
  // experience the next VIP level needs; fun_vipPlus one VIP level-up if earned.
  static int fun_catLevel(int cat11);
  static int fun_catLevelUp(int cat11, int resurs);
  static int fun_vipXpForNextLvl();
  static void fun_vipPlus();
  // Pointer to the stored level of a cat kind, nullptr outside 0..4.
  static int* catLevelRef(int cat11);

  static void resetStatics();
  static void registerFields();
  static int fonfonValue() { return fonfon; }
  // Steps of the layers above (the boards' and rewards' screens) run each
  // time the record is loaded on entering the map. The scenes register them
  // once at start-up, so the record never names what sits above it; the
  // list outlives resetStatics() like any other registration.
  static void addMapEnteredHook(void (*hook)());

  // Map labels: tlevel level, trib fish, tgem gems, tvip VIP level.
  eng::Object* tlevel = nullptr;
  eng::Object* trib = nullptr;
  eng::Object* tgem = nullptr;
  eng::Object* tvip = nullptr;
  // fon3  the title card, shown for 2 s on the first map visit of a run.
  eng::Object* fon3 = nullptr;
  // boxPrizz the map prize box (shown when hourPriz is 0); cam the map camera.
  eng::Object* boxPrizz = nullptr;
  eng::Object* cam = nullptr;
  // hourPriz  the last prize draw, 0-9 (stored; every map start draws anew).
  int hourPriz = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationQuit() override;

 private:
  // fonfon  0 until the title card was shown in this run, then 10 (not stored).
  static int fonfon;
  void load();
  void save();
};

// Wins whose victory reward is still to be paid, stored with the win itself:
// the victory screen pays one and settles it; a win whose screen never came
// (a kill, a quit, back and exit) is paid on the next map visit.
constexpr const char* kCampaignRewardOwed = "winRewardOwed";  // campaign wins owed a reward
constexpr const char* kMap2RewardOwed = "map2RewardOwed";     // second-map wins owed a reward
// Adds one owed reward to `key` (in the caller's store event).
void oweReward(const char* key);
// Settles one owed reward, if any (in the caller's store event).
void settleReward(const char* key);

// The six VIP bonuses, recomputed from the record's VIP level by bonus().
// An object of this class is the VIP panel: it shows the VIP level, the
// experience towards the next level and the bonuses, once, when it starts.
class vip : public eng::Behaviour {
 public:
  // pDopHod         extra moves on every campaign level
  // pUvelAt         percent added to the damage dealt to the dogs
  // pUvelDob        loot bonus in percent on the victory rewards
  // pBombPadBis     lowers the campaign board's bomb threshold (30, at least 10)
  // ptUvelMnojBlok  better odds for multiplier tiles
  // pUmenKolRes     percent off the cats' upgrade costs
  static int pDopHod, pUvelAt, pUvelDob, pBombPadBis, ptUvelMnojBlok, pUmenKolRes;
  static void bonus();
  // The six bonuses of a VIP level, in the order above (all 0 below VIP 2).
  static const int* bonusesAt(int level);
  // How VIP points are earned and what the next level adds; "" at the top.
  static std::string nextLevelText(int level);
  static void resetStatics();
  static void registerFields();

  // Panel labels: tvipLvl "VIP3", tvipXp "35/50", tDopHod..tUmenKolRes the bonuses.
  eng::Object* tvipLvl = nullptr;
  eng::Object* tvipXp = nullptr;
  eng::Object *tDopHod = nullptr, *tUvelAt = nullptr, *tUvelDob = nullptr, *tBombPadBis = nullptr,
              *tUvelMnojBlok = nullptr, *tUmenKolRes = nullptr;
  // Optional: the fill of the experience bar, stretched to the share gathered.
  eng::Object* xpFill = nullptr;
  float xpFillWidth = 0;  // world width of the full bar
  eng::Object* thint = nullptr;  // optional: nextLevelText of the record's level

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
  // kuda  the step: -1 down, +1 up (anything else does nothing); lvl the level shown.
  int kuda = 0;
  void start() override;
  void onTap() override;

 private:
  int lvl = 0;
};

}  // namespace game
