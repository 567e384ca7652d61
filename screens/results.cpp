/*
 * Turns the board's closing state, read from tab3's statics, into the defeat and victory screens,
 * and pays what was earned. gameover333::start() shows what was left and then moves the defeat
 * counters; youwin333::start() pays two victoryReward() draws; nagrada333 pays during play, when
 * its flight lands. Balances are changed in param with satAdd and then written to the store, so
 * both hold the same number. The two start() methods change saved progress, so a second call would
 * count or pay again.
 */
#include "screens/results.h"

#include <string>

#include "board/tab3.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "progress/upgrade_guide.h"
#include "platform/strings.h"

namespace game {

// The division by ten is done in integers first: level 37 gives q = 3, so a factor of 1.2 yields 3
// (from 3.6) and 1.4 yields 4 (from 4.2).
int rewardFactor(int level, double factor) {
  int q = level / 10;
  return sat(static_cast<int64_t>(static_cast<double>(q) * factor));
}

// A draw of 30 at level 37 with factor 1.2 pays 90; a pUvelDob of 15 then adds an extra of 13.
// When the product is not positive a second number is drawn, so low levels use up more of the
// random sequence.
int victoryReward(int lo, int hi, double factor, int& extra) {
  int kol = satMul(eng::rng().range(lo, hi), rewardFactor(param::level, factor));
  // Levels 0 to 9 give a factor of 0 and so a fresh, unmultiplied draw; a
  // negative level (a damaged save) would give a negative reward: the same.
  if (kol <= 0) kol = eng::rng().range(lo, hi);
  // The VIP loot bonus comes on top of the reward, never on the balance.
  extra = sat(static_cast<int64_t>(kol) * vip::pUvelDob / 100);
  // A negative bonus percentage must not eat into the reward itself.
  if (extra < 0) extra = 0;
  return kol;
}

std::string movesLeftText(int moves) {
  if (moves <= 0) return "Won on the last move!";
  if (moves == 1) return "1 move to spare!";
  return eng::numbered("", moves, " moves to spare!");
}

// ---------------------------------------------------------------- gameover333

DefeatGap defeatGap(int dogsLeft, int dogHp, int dogFullHp, int dogsAtStart) {
  // With 3 dogs left, 400 hit points on the current one, 1000 on a full one and 4 at the start,
  // left is 400 + 2 x 1000 = 2400 and total is 4000. Negative inputs count as 0, and the sums are
  // long long because the product can exceed an int.
  DefeatGap g;
  if (dogsLeft > 0) g.left = (dogHp > 0 ? dogHp : 0) + static_cast<long long>(dogsLeft - 1) * (dogFullHp > 0 ? dogFullHp : 0);
  g.total = static_cast<long long>(dogsAtStart > 0 ? dogsAtStart : 0) * (dogFullHp > 0 ? dogFullHp : 0);
  // Keeps left / total at 1 or below, so the bar cannot outgrow its plate.
  if (g.left > g.total) g.total = g.left;
  return g;
}

// The order matters: nothing left is tested before close(), which would also hold for 0. Of a
// total of 4000, 599 left is close and 600 is not.
std::string defeatGapText(const DefeatGap& g) {
  if (g.left <= 0) return "The dog is beaten: only cats were missing";
  if (g.close()) return eng::numbered("So close! ", g.left, " left");
  return eng::numbered("", g.left, eng::numbered(" of ", g.total, " hit points left"));
}

eng::Object* gameover333::morda(const char* name) const {
  // The portraits of this screen, found by name; the board's own portraits
  // carry the same names and were created first.
  if (eng::Object* o = object()->descendant(name)) return o;
  return eng::E().find(name);
}

void gameover333::cat_fun(int kind) {
  if (kind == tab3::cat1who) {
    if (tcat111) tcat111->setText(tab3::cat1);
  } else if (kind == tab3::cat2who) {
    if (tcat222) tcat222->setText(tab3::cat2);
  }
}

void gameover333::start() {
  if (dogPicture && boardDog && boardDog->sprite()) dogPicture->setSprite(boardDog->sprite());
  if (tdog111) tdog111->setText(tab3::dog1);
  // An unknown kind gives nullptr, and the callers then leave the portrait as it is.
  auto portrait = [](int kind, const eng::Sprite* const* sp) { return kind >= 0 && kind < 5 ? sp[kind] : nullptr; };
  if (eng::Object* m = morda("cat1morda"))
    if (const eng::Sprite* s = portrait(tab3::cat1who, cat_sp)) m->setSprite(s);
  if (eng::Object* m = morda("cat2morda"))
    if (const eng::Sprite* s = portrait(tab3::cat2who, cat_sp)) m->setSprite(s);
  cat_fun(tab3::cat1who);
  cat_fun(tab3::cat2who);
  // Without a current board the dogs left stand in for the starting count, so the total covers
  // only those.
  const int dogsAtStart = tab3::current ? tab3::current->dogsAtStart : tab3::dog1;
  const DefeatGap gap = defeatGap(tab3::dog1, tab3::dogH, tab3::dogH1, dogsAtStart);
  if (tdogLeft) tdogLeft->setText(defeatGapText(gap));
  if (hpBar) {
    const float k = gap.total > 0 ? static_cast<float>(static_cast<double>(gap.left) / static_cast<double>(gap.total)) : 0;
    const eng::Vec3 p = hpBar->position();
    // The scale never drops to 0; an empty bar is hidden through its alpha below instead.
    hpBar->setLocalScale({k > 0.02f ? k : 0.02f, 1, 1});
    // The position is the bar's centre, so it moves by half the filled width to hold the left edge
    // still: a width of 2 at k = 0.6 puts it 0.6 right of barLeft.
    hpBar->setPosition({barLeft + barWidth * k * 0.5f, p.y, p.z});
    hpBar->setColor({1, 1, 1, k > 0 ? 1.0f : 0.0f});
  }
  if (upgradeButton) {
    // A negative kind means no cat to offer. It hides the button and also makes
    // upgrade333::onTap() do nothing.
    const int kind = upgrades::goalCatToUpgrade(tab3::cat1who, tab3::cat1, tab3::cat2who, tab3::cat2);
    upgradeButton->setActive(kind >= 0);
    if (auto* u = upgradeButton->get<upgrade333>()) u->kind = kind;
    if (kind >= 0 && upgradePortrait) upgradePortrait->setSprite(cat_sp[kind]);
  }

  auto& s = eng::store();
  eng::StoreEvent event;  // the defeat counters together
  param::posledPlusHod = satAdd(param::posledPlusHod, 1);
  param::vipPriProigrish = satAdd(param::vipPriProigrish, 1);
  if (param::vipPriProigrish > 2) {
    param::vipPriProigrish = 0;
    param::vipXp = satAdd(param::vipXp, 1);
    s.setInt("vipXp", param::vipXp);
  }
  s.setInt("vipPriProigrish", param::vipPriProigrish);
  bool granted = false;
  // The counter was raised above, so a defeat without a grant leaves 1 and the next one is certain
  // to grant. The draw stands first in the condition, so each defeat uses one random number even
  // when the grant is already certain.
  if (eng::rng().range(0, 2) == 0 || param::posledPlusHod >= 2) {
    param::posledPlusHod = 0;
    param::plusHod = satAdd(param::plusHod, 1);
    eng::log("param.plusHod=" + std::to_string(param::plusHod));
    s.setInt("plusHod", param::plusHod);
    granted = true;
  }
  s.setInt("posledPlusHod", param::posledPlusHod);
  if (tplusHod) tplusHod->setActive(granted);
}

void upgrade333::onTap() {
  if (kind < 0) return;
  param::clickCat = kind;
  // Must be set before the scene loads, because the level is what the cat screen needs to offer
  // the retry.
  upgrades::retryLevel = param::level;
  tab3::ClickTable = true;
  eng::E().playSound(clip);
  eng::E().loadScene("level");
}

// ---------------------------------------------------------------- youwin333

void youwin333::start() {
  auto& s = eng::store();
  // The reward the win owes: gems, fish and the settled debt together.
  eng::StoreEvent event;
  auto showExtra = [](eng::Object* label, int extra) {
    if (!label) return;
    label->setActive(extra > 0);
    label->setText(eng::numbered("+", extra, " VIP"));
  };
  if (tmoves) tmoves->setText(movesLeftText(tab3::hod));
  // Both kol and extra are overwritten by the next victoryReward() call, so the gems must be shown
  // and paid before the fish are drawn.
  int extra = 0;
  kol = victoryReward(25, 35, 1.2, extra);
  if (tgem) tgem->setText(eng::numbered("+", kol));
  showExtra(tgemVip, extra);
  // The sum is formed in 64 bits, so a large reward and its bonus cannot overflow before satAdd
  // limits the balance.
  param::gem = satAdd(param::gem, static_cast<int64_t>(kol) + extra);
  s.setInt("gem", param::gem);
  kol = victoryReward(25, 45, 1.4, extra);
  if (trib) trib->setText(eng::numbered("+", kol));
  showExtra(tribVip, extra);
  param::rib = satAdd(param::rib, static_cast<int64_t>(kol) + extra);
  s.setInt("rib", param::rib);
  settleReward(kCampaignRewardOwed);
}

void youwin333::onTap() { eng::E().loadScene("main"); }

// ---------------------------------------------------------------- nagrada333

void nagrada333::update() {
  if (!nag) return;
  // Only chains of four or more start a flight, and remembering the move count keeps the same
  // chain from starting a second one on later ticks.
  if (tab3::kolblok > 3 && tab3::hod != hod) {
    vekNach = {0, 0, 0};
    hod = tab3::hod;
    nag->setPosition(vekNach);
    if (tprizz) tprizz->setText(tab3::kolblok / 2);
    hu = eng::rng().range(0, 3);
    if (nag1) nag1->setSprite(hu != 0 ? sp_rib : sp_gem);
    pause = 1;
  }
  if (pause < 0) return;
  ++pause;
  eng::Vec3 to = hu != 0 ? eng::Vec3{-0.81f, 4.2f, 0} : eng::Vec3{0.87f, 4.21f, 0};
  // The counters lie about 4.3 units from the start, so at 0.2 a tick the flight takes 22 ticks.
  nag->setPosition(eng::moveTowards(nag->position(), to, 0.2f));
  if (nag->position() == to) {
    auto& s = eng::store();
    // Half the chain, rounded down: a chain of 7 pays 3.
    int pay = tab3::kolblok / 2;
    if (hu != 0) {
      param::rib = satAdd(param::rib, pay);
      s.setInt("rib", param::rib);
      if (tcoin) tcoin->setText(param::rib);
    } else {
      param::gem = satAdd(param::gem, pay);
      s.setInt("gem", param::gem);
      if (tgem) tgem->setText(param::gem);
    }
    nag->setSprite(sp_pusto);
    nag->setPosition(vekNach);
    pause = -1;
    nag->setActive(false);
  }
  // A time limit for a flight that has not reached its counter; it ends without paying.
  if (pause > 100) {
    pause = -1;
    nag->setActive(false);
  }
}

// ---------------------------------------------------------------- ca333

void ca333::start() {
  int k;
  // A numberIcon outside 0 to 3 returns before anything is changed.
  switch (numberIcon) {
    case 0: k = tab3::cat1who; break;
    case 1: k = tab3::cat2who; break;
    case 2: k = tab3::cat3who; break;
    case 3: k = tab3::cat4who; break;
    default: return;
  }
  if (k < 0 || k > 4) {
    // A level with fewer cat kinds leaves this slot empty.
    object()->setActive(false);
    return;
  }
  if (ca_m) ca_m->setSprite(sp_cat[k]);
  if (ca_s) ca_s->setSprite(sp_stih[k]);
  if (tca) tca->setText(eng::numbered("x", param::fun_catLevel(k)));
  if (badgeText) {
    badgeText->setText(eng::numbered("Lv", param::fun_catLevel(k)));
    if (tca) tca->setColor({1, 1, 1, 0});
  }
}

}  // namespace game
