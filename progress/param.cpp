/*
 * Keeps the player's progress in static ints and mirrors it to the key-value store, so other
 * screens can read and change it without holding an object. On entering the map, awake() loads the
 * store, runs the registered hooks and fills the labels; start() then writes the record back,
 * draws the prize box, drops outdated extra moves and tries one VIP level-up. The VIP bonuses are
 * derived from the VIP level through a table and have to be recomputed by vip::bonus() when that
 * level changes. The developer controls at the end write memory and store together.
 */
#include "progress/param.h"

#include <algorithm>
#include <vector>

#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/sat.h"

namespace game {

// These starting values are repeated in resetStatics(), so change both together. load() also falls
// back on them when a key is missing from the store.
int param::level = 1, param::vip = 1, param::vipXp = 0, param::vipPriProigrish = 0;
int param::rib = 100, param::gem = 50;
int param::cat0lvl = 1, param::cat1lvl = 1, param::cat2lvl = 1, param::cat3lvl = 1, param::cat4lvl = 1;
int param::levelPlusHod = 1, param::plusHod = 0, param::posledPlusHod = 0, param::levelMap2 = 1;
int param::clickCat = 0, param::gde = 1, param::fonfon = 0;

void param::resetStatics() {
  level = 1;
  vip = 1;
  vipXp = 0;
  vipPriProigrish = 0;
  rib = 100;
  gem = 50;
  cat0lvl = cat1lvl = cat2lvl = cat3lvl = cat4lvl = 1;
  levelPlusHod = 1;
  plusHod = 0;
  posledPlusHod = 0;
  levelMap2 = 1;
  clickCat = 0;
  gde = 1;
  fonfon = 0;
}

// The table is static, so the hook below can use it without capturing it and it stays valid after
// this function returns.
void param::registerFields() {
  static const std::pair<const char*, int*> f[] = {
      {"level", &level},       {"vip", &vip},         {"vipXp", &vipXp},
      {"vipPriProigrish", &vipPriProigrish},          {"rib", &rib},
      {"gem", &gem},           {"cat0lvl", &cat0lvl}, {"cat1lvl", &cat1lvl},
      {"cat2lvl", &cat2lvl},   {"cat3lvl", &cat3lvl}, {"cat4lvl", &cat4lvl},
      {"levelPlusHod", &levelPlusHod},                {"plusHod", &plusHod},
      {"posledPlusHod", &posledPlusHod},              {"levelMap2", &levelMap2},
      {"clickCat", &clickCat}, {"gde", &gde},         {"fonfon", &fonfon}};
  for (auto& [n, p] : f) eng::inspectInt(std::string("param.") + n, p);
  // A script's `set` changes the record in memory too, so the next save
  // keeps it rather than writing the old value back.
  eng::addStoreSetHook("param", [](std::string_view key, int value) {
    if (key == "fonfon" || key == "clickCat" || key == "gde") return;  // never stored
    for (auto& [n, p] : f)
      if (key == n) *p = value;
    // Must follow the loop above, because bonus() reads the new level from param::vip.
    if (key == "vip") vip::bonus();
    // hourPriz belongs to an object rather than to the class, so it has no row in the table; each
    // live record is updated instead.
    if (key == "hourPriz")
      for (auto& o : eng::E().objects())
        if (!o->destroyed())
          if (auto* rec = o->get<param>()) rec->hourPriz = value;
  });
}

// The pointer reaches the value in memory. Writing through it leaves the store unchanged until
// save() or a setInt of that cat's key.
int* param::catLevelRef(int cat11) {
  switch (cat11) {
    case 0: return &cat0lvl;
    case 1: return &cat1lvl;
    case 2: return &cat2lvl;
    case 3: return &cat3lvl;
    case 4: return &cat4lvl;
    default: return nullptr;
  }
}

int param::fun_catLevel(int cat11) {
  int* p = catLevelRef(cat11);
  return p ? *p : -1;
}

int param::fun_catLevelUp(int cat11, int resurs) {
  // Closed forms of the step sums (fish 10 + 18, +9 per level; gems 10 + 14,
  // +7 per level): a loop over a huge stored level would never end.
  int64_t L = fun_catLevel(cat11);
  if (resurs != 1 && resurs != 2) return -1;
  // An unknown cat kind gives level -1 and so also costs 10, the base price.
  if (L < 1) return 10;
  __int128 l = L;
  // Level 3 costs 10 + 54 + 27 = 91 fish or 10 + 42 + 21 = 73 gems. With a level near INT_MAX the
  // product would overflow even 64 bits, hence the 128-bit arithmetic and the clamp.
  __int128 cost = resurs == 1 ? 10 + 18 * l + 9 * l * (l - 1) / 2 : 10 + 14 * l + 7 * l * (l - 1) / 2;
  return cost > INT_MAX ? INT_MAX : static_cast<int>(cost);
}

int param::fun_vipXpForNextLvl() {
  if (vip < 1) return 0;
  __int128 v = vip;
  // VIP 1 needs 5 + 15 = 20 points, VIP 2 needs 20 + 30 = 50, VIP 3 needs 45 + 45 = 90.
  __int128 need = 5 * v * v + 15 * v;
  return need > INT_MAX ? INT_MAX : static_cast<int>(need);
}

// Buys at most one level per call and carries the rest over: VIP 1 with 27 points becomes VIP 2
// with 7. At VIP 10 the points stay unspent and keep adding up.
void param::fun_vipPlus() {
  int need = fun_vipXpForNextLvl();
  if (vipXp < need) return;
  if (vip >= 10) return;
  vipXp = sat(static_cast<int64_t>(vipXp) - need);
  vip = satAdd(vip, 1);
  eng::StoreEvent event;
  eng::store().setInt("vip", vip);
  eng::store().setInt("vipXp", vipXp);
}

void oweReward(const char* key) {
  auto& s = eng::store();
  // A negative stored count is treated as none, so -3 becomes 1.
  s.setInt(key, satAdd(std::max(0, s.getInt(key, 0)), 1));
}

void settleReward(const char* key) {
  auto& s = eng::store();
  if (int owed = s.getInt(key, 0); owed > 0) s.setInt(key, owed - 1);
}

// Overwrites the record in memory, so a change that was not stored is lost here. A new stored
// field needs a line here and in save(), and belongs in resetStatics() and registerFields() too.
void param::load() {
  // A key missing from the save (a first run that began on a board, a
  // salvaged save) reads as the value held now, which is its first-run
  // value unless this run already changed it.
  auto& s = eng::store();
  level = s.getInt("level", level);
  rib = s.getInt("rib", rib);
  gem = s.getInt("gem", gem);
  cat0lvl = s.getInt("cat0lvl", cat0lvl);
  cat1lvl = s.getInt("cat1lvl", cat1lvl);
  cat4lvl = s.getInt("cat4lvl", cat4lvl);
  cat2lvl = s.getInt("cat2lvl", cat2lvl);
  cat3lvl = s.getInt("cat3lvl", cat3lvl);
  hourPriz = s.getInt("hourPriz", hourPriz);
  levelPlusHod = s.getInt("levelPlusHod", levelPlusHod);
  plusHod = s.getInt("plusHod", plusHod);
  vip = s.getInt("vip", vip);
  vipXp = s.getInt("vipXp", vipXp);
  levelMap2 = s.getInt("levelMap2", levelMap2);
  posledPlusHod = s.getInt("posledPlusHod", posledPlusHod);
  vipPriProigrish = s.getInt("vipPriProigrish", vipPriProigrish);
}

void param::save() {
  auto& s = eng::store();
  eng::StoreEvent event;
  s.setInt("level", level);
  s.setInt("vip", vip);
  s.setInt("vipXp", vipXp);
  s.setInt("rib", rib);
  s.setInt("gem", gem);
  s.setInt("cat0lvl", cat0lvl);
  s.setInt("cat2lvl", cat2lvl);
  s.setInt("cat4lvl", cat4lvl);
  s.setInt("cat1lvl", cat1lvl);
  s.setInt("cat3lvl", cat3lvl);
  s.setInt("hourPriz", hourPriz);
  s.setInt("levelPlusHod", levelPlusHod);
  s.setInt("plusHod", plusHod);
  s.setInt("posledPlusHod", posledPlusHod);
  s.setInt("levelMap2", levelMap2);
  s.setInt("vipPriProigrish", vipPriProigrish);
}

namespace {
std::vector<void (*)()> g_mapEnteredHooks;
}  // namespace

// Registering the same hook again has no effect, so its step runs once per map visit. Hooks run in
// the order they were added.
void param::addMapEnteredHook(void (*hook)()) {
  if (std::find(g_mapEnteredHooks.begin(), g_mapEnteredHooks.end(), hook) == g_mapEnteredHooks.end())
    g_mapEnteredHooks.push_back(hook);
}

void param::awake() {
  load();
  // Hooks run after load() so that they see the stored values, and before the labels so that what
  // they change is shown.
  for (auto hook : g_mapEnteredHooks) hook();
  if (tlevel) tlevel->setText(level);
  if (trib) trib->setText(rib);
  if (tgem) tgem->setText(gem);
  if (tvip) tvip->setText(vip);
  if (cam) {
    if (gde == 1) cam->setPosition({0, 0, -10});
    else if (gde == 2) cam->setPosition({20, 0, -10});
  }
}

void param::start() {
  eng::StoreEvent event;
  // Stores what the hooks changed in memory during awake(), along with defaults for keys the store
  // lacked.
  save();
  // fonfon is static and outlives the map object, so later map visits in the same run skip the
  // card. The pointer is cleared because the card is destroyed two seconds later.
  if (fonfon == 0 && fon3) {
    fon3->setActive(true);
    eng::E().destroy(fon3, 2.0f);
    fon3 = nullptr;
    fonfon = 10;
  }
  hourPriz = eng::rng().range(0, 10);
  // One draw in ten shows the box.
  if (boxPrizz) boxPrizz->setActive(hourPriz == 0);
  // Extra moves count for one campaign level. If they were earned on level 7 and the player is now
  // on 8, the record moves to 8 with 0 extra moves; posledPlusHod is left as it is.
  if (level != levelPlusHod) {
    levelPlusHod = level;
    plusHod = 0;
    eng::store().setInt("levelPlusHod", levelPlusHod);
    eng::store().setInt("plusHod", plusHod);
  }
  fun_vipPlus();
}

// Balances are changed directly by other classes, such as the prizes, so the labels are refreshed
// here rather than by whoever changes them.
void param::update() {
  if (trib) trib->setText(rib);
  if (tgem) tgem->setText(gem);
}

void param::onApplicationQuit() { save(); }

// ---------------------------------------------------------------- vip

int vip::pDopHod = 0, vip::pUvelAt = 0, vip::pUvelDob = 0, vip::pBombPadBis = 0, vip::ptUvelMnojBlok = 0,
    vip::pUmenKolRes = 0;

void vip::resetStatics() { pDopHod = pUvelAt = pUvelDob = pBombPadBis = ptUvelMnojBlok = pUmenKolRes = 0; }

void vip::registerFields() {
  eng::inspectInt("vip.pDopHod", &pDopHod);
  eng::inspectInt("vip.pUvelAt", &pUvelAt);
  eng::inspectInt("vip.pUvelDob", &pUvelDob);
  eng::inspectInt("vip.pBombPadBis", &pBombPadBis);
  eng::inspectInt("vip.ptUvelMnojBlok", &ptUvelMnojBlok);
  eng::inspectInt("vip.pUmenKolRes", &pUmenKolRes);
}

// Rows run from VIP 2 to VIP 10, hence level - 2: VIP 4 reads the third row, {1, 3, 3, 2, 1, 2}.
// Other levels get six zeros, so callers can index the result without a null check.
const int* vip::bonusesAt(int level) {
  static const int none[6] = {0, 0, 0, 0, 0, 0};
  static const int table[9][6] = {
      {0, 1, 1, 0, 0, 0},  {0, 2, 2, 2, 1, 0},  {1, 3, 3, 2, 1, 2},   {2, 5, 5, 4, 2, 2}, {2, 7, 5, 4, 2, 3},
      {3, 10, 6, 5, 3, 4}, {3, 12, 7, 6, 3, 5}, {3, 13, 8, 6, 4, 6}, {4, 15, 9, 6, 5, 7}};
  return level < 2 || level > 10 ? none : table[level - 2];
}

void vip::bonus() {
  resetStatics();
  const int* r = bonusesAt(param::vip);
  // The indexes follow the column order of the table in bonusesAt(); reordering one means
  // reordering the other.
  pDopHod = r[0];
  pUvelAt = r[1];
  pUvelDob = r[2];
  pBombPadBis = r[3];
  ptUvelMnojBlok = r[4];
  pUmenKolRes = r[5];
}

// ---------------------------------------------------------------- developer controls

void reset::onTap() {
  // The balances differ from the first-run ones in resetStatics(). VIP, second-map progress and
  // owed rewards are kept.
  param::level = 1;
  param::rib = 1500;
  param::gem = 500;
  param::cat0lvl = param::cat1lvl = param::cat2lvl = param::cat3lvl = param::cat4lvl = 1;
  auto& s = eng::store();
  eng::StoreEvent event;
  // Stored at once, since the next load() would otherwise bring the old values back.
  s.setInt("level", param::level);
  s.setInt("rib", param::rib);
  s.setInt("gem", param::gem);
  s.setInt("cat0lvl", param::cat0lvl);
  s.setInt("cat2lvl", param::cat2lvl);
  s.setInt("cat4lvl", param::cat4lvl);
  s.setInt("cat1lvl", param::cat1lvl);
  s.setInt("cat3lvl", param::cat3lvl);
}

void upDown::start() { lvl = param::level; }

// Steps from the stored level, or from the one in memory if none is stored. Stepping down from 1
// gives 0, which is raised back to 1.
void upDown::onTap() {
  if (kuda != -1 && kuda != 1) return;
  // Level 1 is the lowest level the boards are built for.
  int v = satAdd(eng::store().getInt("level", param::level), kuda);
  if (v < 1) v = 1;
  lvl = v;
  param::level = v;
  eng::store().setInt("level", v);
  if (tlvl) tlvl->setText(lvl);
}

}  // namespace game
