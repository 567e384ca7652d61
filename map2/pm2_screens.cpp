#include "map2/pm2_screens.h"

#include <cstdint>
#include <string>

#include "map2/pm2.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "platform/strings.h"

namespace game {

// ---------------------------------------------------------------- victory

int pm2_youwin::fun_kol(int draw, int level, double factor) {
  // A stored level is not range-checked; a reward never takes anything away.
  int64_t q = level > 0 ? level / 10 : 0;
  auto m = static_cast<int64_t>(static_cast<double>(q) * factor);
  return satMul(draw, m);
}

int pm2_youwin::fun_vipDob(int kol, int percent) {
  if (kol <= 0 || percent <= 0) return 0;
  return sat(static_cast<int64_t>(kol) * percent / 100);
}

int pm2_youwin::draw(int lo, int hi, double factor, int& extra) {
  int kol = fun_kol(eng::rng().range(lo, hi), param::levelMap2, factor);
  if (kol == 0) kol = eng::rng().range(lo, hi);
  extra = fun_vipDob(kol, vip::pUvelDob);
  return kol;
}

int pm2_youwin::pay(int lo, int hi, double factor, int& balance, const char* key, eng::Object* label,
                    eng::Object* vipLabel) {
  int extra = 0;
  kol = draw(lo, hi, factor, extra);
  if (label) label->setText(eng::numbered("+", kol));
  if (vipLabel) {
    vipLabel->setText(extra > 0 ? eng::numbered("+", extra, " VIP") : "");
    vipLabel->setActive(extra > 0);
  }
  balance = satAdd(balance, static_cast<int64_t>(kol) + extra);
  eng::store().setInt(key, balance);
  return kol;
}

void pm2_youwin::start() {
  {
    // The reward the win owes, and the settled debt: one transaction.
    eng::StoreEvent event;
    pay(25, 35, 1.2, param::gem, "gem", tgem, tgemVip);
    pay(25, 45, 1.4, param::rib, "rib", trib, tribVip);
    settleReward(kMap2RewardOwed);
  }
  eng::E().playSound(coinClip);
}

void pm2_youwin::onTap() { eng::E().loadScene("main"); }

// ---------------------------------------------------------------- buttons

void pm2_restart::onTap() {
  eng::E().playSound(clip);
  pm2::pm2ClickTable = true;
  eng::E().loadScene("playMap2");
}

void pm2_exit::onTap() {
  eng::E().playSound(clip);
  eng::E().loadScene("main");
}

void pm2_continue::onTap() {
  eng::E().playSound(clip);
  // A won or lost board waits for its result screen; its taps stay off.
  if (!pm2::levelEnd) pm2::pm2ClickTable = true;
  if (www) www->setActive(false);
}

void pm2_pause::onTap() {
  // Nothing to pause once the level is decided: its result screen is coming.
  if (pm2::levelEnd) return;
  eng::E().playSound(clip);
  pm2::pm2ClickTable = false;
  if (www) www->setActive(true);
}

// ---------------------------------------------------------------- effects

void pm2_burst::update() {
  ++t_;
  float k = static_cast<float>(t_) / 18.0f;
  object()->setLocalScale({0.6f + k, 0.6f + k, 1});
  object()->setColor({1, 1, 1, 1.0f - k});
  if (t_ >= 18) eng::E().destroy(object());
}

}  // namespace game
