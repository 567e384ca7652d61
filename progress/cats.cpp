#include "progress/cats.h"

#include <climits>
#include <cmath>
#include <string>

#include "platform/store.h"
#include "platform/strings.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "progress/upgrade_guide.h"

namespace game {

namespace {
const char* key(int kind) {
  static const char* k[] = {"cat0lvl", "cat1lvl", "cat2lvl", "cat3lvl", "cat4lvl"};
  return kind >= 0 && kind < 5 ? k[kind] : nullptr;
}
std::string levelText(int L) { return "Level - " + std::to_string(L); }
std::string nextText(int L) { return "Level Up - " + std::to_string(satAdd(L, 1)); }
std::string attackText(int a) { return "Attack - " + std::to_string(a); }
}  // namespace

int catCostToPay(int kind, int resurs) {
  int64_t full = param::fun_catLevelUp(kind, resurs);
  return sat(full * (100 - static_cast<int64_t>(vip::pUmenKolRes)) / 100);
}

int catAttack(int level) { return sat(180 + 20 * static_cast<int64_t>(level)); }

std::string upgradeValueText(int level) {
  const int64_t now = catAttack(level), next = catAttack(satAdd(level, 1));
  std::string s = "Attack " + std::to_string(now) + " \u2192 " + std::to_string(next);
  if (now > 0 && next > now) {
    const int64_t pct = ((next - now) * 100 + now / 2) / now;  // rounded
    if (pct >= 1) s += ": this cat's chains hit " + std::to_string(pct) + " % harder";
  }
  return s;
}

// ---------------------------------------------------------------- loadlevel

const char* loadlevel::catName(int kind) {
  static const char* n[] = {"Ginger", "Slate", "Cream", "Tuxedo", "Lilac"};
  return kind >= 0 && kind < 5 ? n[kind] : "";
}

void loadlevel::start() {
  cat1 = param::clickCat;
  if (cat1 >= 0 && cat1 < 5) {
    if (eng::Object* c = eng::E().find("cat")) c->setSprite(cat[cat1]);
    if (elem) elem->setSprite(sp_stih[cat1]);
  }
  if (tname) tname->setText(catName(cat1));
  if (riba) riba->setText(param::rib);
  if (gem) gem->setText(param::gem);
  catLevel = param::fun_catLevel(cat1);
  if (catLvl) catLvl->setText(levelText(catLevel));
  if (nextCatLvl) nextCatLvl->setText(nextText(catLevel));
  gem1 = catCostToPay(cat1, 2);
  rib1 = catCostToPay(cat1, 1);
  if (needRib) needRib->setText(rib1);
  if (needGem) needGem->setText(gem1);
  attack = catAttack(catLevel);
  if (tattack) tattack->setText(attackText(attack));
  if (tvalue) tvalue->setText(upgradeValueText(catLevel));
  if (eng::Object* b = eng::E().find("levelup"))
    b->setSprite(param::rib < rib1 || param::gem < gem1 ? sp_lvl[2] : sp_lvl[0]);
  if (tskidka) {
    tskidka->setActive(vip::pUmenKolRes > 0);
    tskidka->setText("VIP -" + std::to_string(vip::pUmenKolRes) + "%");
  }
}

// ---------------------------------------------------------------- levelup

void levelup::start() {
  cat1 = param::clickCat;
  catLevel = param::fun_catLevel(cat1);
  gem1 = catCostToPay(cat1, 2);
  rib1 = catCostToPay(cat1, 1);
  attack = catAttack(catLevel);
  if (portrait) portraitScale_ = portrait->localScale();
  if (cheer) cheer->setActive(false);
  if (retry) retry->setActive(false);
  showShort();
}

std::string levelup::shortText(int fishShort, int gemsShort) {
  std::string s;
  if (fishShort > 0) s = eng::numbered("Need ", fishShort, " more fish");
  if (gemsShort > 0) s += s.empty() ? eng::numbered("Need ", gemsShort, " more gems") : eng::numbered(" and ", gemsShort, " gems");
  return s;
}

void levelup::showShort() {
  const int64_t fish = static_cast<int64_t>(rib1) - param::rib, gems = static_cast<int64_t>(gem1) - param::gem;
  const std::string t = shortText(sat(fish), sat(gems));
  if (shortNote) {
    shortNote->setActive(!t.empty());
    shortNote->setText(t);
  }
  // The cost that falls short turns red.
  auto tintCost = [](eng::Object* o, bool shortOf) {
    if (!o) return;
    eng::TextStyle st = o->textStyle();
    st.color = shortOf ? eng::Color{0.82f, 0.2f, 0.18f, 1} : eng::Color{0.30f, 0.20f, 0.14f, 1};
    o->setTextStyle(st);
  };
  tintCost(needRib, fish > 0);
  tintCost(needGem, gems > 0);
}

void levelup::update() {
  if (cheer_ <= 0) return;
  --cheer_;
  const float k = 1 - static_cast<float>(cheer_) / 60.0f;  // 0 -> 1 over the celebration
  if (portrait) {
    // A happy bounce of the cat.
    const float b = cheer_ > 30 ? 0.16f * std::sin((k * 2) * 3.1416f) : 0.0f;
    portrait->setLocalScale({portraitScale_.x * (1 + b), portraitScale_.y * (1 + b), portraitScale_.z});
  }
  if (cheer) {
    eng::Vec3 p = cheer->position();
    cheer->setPosition({p.x, 2.2f + 0.7f * k, p.z});
    eng::TextStyle st = cheer->textStyle();
    st.color.a = k < 0.7f ? 1.0f : (1 - k) / 0.3f;
    cheer->setTextStyle(st);
    if (cheer_ == 0) cheer->setActive(false);
  }
}

bool levelup::canPay() const { return param::rib >= rib1 && param::gem >= gem1; }

void levelup::onPress() {
  if (canPay() && levelup1) levelup1->setSprite(sp_lvl[1]);
}

void levelup::onRelease() {
  if (canPay() && levelup1) levelup1->setSprite(sp_lvl[0]);
}

void levelup::onTap() {
  if (!canPay()) return;
  auto& s = eng::store();
  // The level and both balances land together or not at all.
  eng::StoreEvent event;
  if (effect1) eng::E().instantiate(effect1, object()->position(), 0);
  catLevel = satAdd(catLevel, 1);
  if (int* rec = param::catLevelRef(cat1)) {
    *rec = catLevel;
    s.setInt(key(cat1), catLevel);
  }
  if (catLvl) catLvl->setText(levelText(catLevel));
  if (nextCatLvl) nextCatLvl->setText(nextText(catLevel));
  // canPay() held, so both balances cover their costs: no overflow here.
  param::rib -= rib1;
  param::gem -= gem1;
  if (riba) riba->setText(param::rib);
  if (gem) gem->setText(param::gem);
  s.setInt("rib", param::rib);
  s.setInt("gem", param::gem);
  upgrades::upgradeMade();
  gem1 = catCostToPay(cat1, 2);
  rib1 = catCostToPay(cat1, 1);
  if (needRib) needRib->setText(rib1);
  if (needGem) needGem->setText(gem1);
  attack = satAdd(attack, 20);
  if (tattack) tattack->setText(attackText(attack));
  if (tvalue) tvalue->setText(upgradeValueText(catLevel));
  if (retry && upgrades::retryLevel > 0) retry->setActive(true);
  if (!canPay() && levelup1) levelup1->setSprite(sp_lvl[2]);
  eng::E().playSound(hitSound);
  showShort();
  cheer_ = 60;
  if (cheer) {
    cheer->setActive(true);
    cheer->setText(eng::numbered("Level ", catLevel, "!"));
  }
  // The arrows on the cat row read the balances just stored.
  for (auto& o : eng::E().objects())
    if (!o->destroyed())
      if (auto* a = o->get<strelkaUp>()) a->refresh();
}

void retryFromCats::onTap() {
  if (upgrades::retryLevel <= 0) return;
  // The level the defeat card came from is the record's level still.
  upgrades::retryLevel = 0;
  eng::E().playSound(clip);
  eng::E().loadScene("play333");
}

// ---------------------------------------------------------------- catLevel

void catLevel::start() {
  if (strelkaUp) strelkaUp->setActive(false);
  xxx = 0;
  for (int k = 0; k < kCatKinds; ++k) {
    coin = param::fun_catLevelUp(k, 1);
    gem = param::fun_catLevelUp(k, 2);
    if (param::rib >= coin && param::gem >= gem) {
      clickCat1 = k;
      xxx = 1;
      if (strelkaUp) strelkaUp->setActive(true);
      break;
    }
  }
}

void catLevel::onTap() {
  param::clickCat = clickCat1;
  eng::E().playSound(clip);
  eng::E().loadScene("level");
}

// ---------------------------------------------------------------- catVibor

void catVibor::onTap() {
  param::clickCat = clickCat1;
  eng::E().playSound(clip);
  eng::E().loadScene("level");
}

// ---------------------------------------------------------------- strelkaUp

void strelkaUp::refresh() {
  auto& s = eng::store();
  if (s.hasKey("rib")) {
    rib0 = s.getInt("rib", param::rib);
    gem0 = s.getInt("gem", param::gem);
  }
  if (catHu >= 0 && catHu < 5) catLevel = param::fun_catLevel(catHu);
  int64_t L = catLevel;
  if (L < 1) {
    rib1 = gem1 = 10;
  } else {
    // Its own gem step (12, growing by 6); wide, since stored levels are unchecked.
    __int128 l = L;
    __int128 f = 10 + 18 * l + 9 * l * (l - 1) / 2;
    __int128 g = 10 + 12 * l + 3 * l * (l - 1);
    rib1 = f > INT_MAX ? INT_MAX : static_cast<int>(f);
    gem1 = g > INT_MAX ? INT_MAX : static_cast<int>(g);
  }
  object()->setSprite(rib0 > rib1 && gem0 > gem1 ? strelka : pusto);
}

}  // namespace game
