#include "progress/prizes.h"

#include <algorithm>
#include <cstdio>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "progress/effects.h"

namespace game {

namespace {
// "+N" for a reward label (built with snprintf: GCC 12 warns falsely on the
// string concatenation).
std::string plusText(long long n) {
  char b[24];
  std::snprintf(b, sizeof b, "+%lld", n);
  return b;
}
}  // namespace

int prizzAmount(bool fish, int b, int level) {
  int64_t q = level / 10;
  // The factor is taken in double precision and truncated, as the level
  // table of the rewards says; the product is clamped (stored levels are
  // unchecked).
  int64_t m = static_cast<int64_t>(static_cast<double>(q) * (fish ? 1.5 : 1.2));
  return satMul(b, m);
}

int prizAmount(int draw, int level) {
  // Levels below 0 only come from a damaged save; they add nothing rather
  // than take the prize away.
  return satAdd(draw, satMul(2, std::max(level, 0)));
}

// ---------------------------------------------------------------- prizz

void prizz::start() { pause = -1; }

void prizz::onTap() {
  if (clickOk != 0 || !box) return;
  vek = box->position();
  box->setSprite(sp_pusto);
  hu = eng::rng().range(0, 3);
  int b = eng::rng().range(15, 20);
  kol = prizzAmount(hu != 0, b, param::level);
  // Below level 10 the factor is 0: a fresh draw instead. A negative level
  // (a damaged save) would make the prize negative; it gets a fresh draw too.
  if (kol <= 0) kol = eng::rng().range(15, 20);
  if (tprizz) tprizz->setText(plusText(kol));
  if (nag) nag->setSprite(hu != 0 ? sp_rib : sp_gem);
  pause = 0;
}

void prizz::update() {
  if (pause >= 0 && box) {
    ++pause;
    clickOk = 1;
    if (pause >= 71) {
      eng::Vec3 to = hu != 0 ? eng::Vec3{-1.23f, 4.51f, 0} : eng::Vec3{1.19f, 4.5f, 0};
      box->setPosition(eng::moveTowards(box->position(), to, 0.21f));
    }
    if (pause == 100) {
      auto& s = eng::store();
      if (hu != 0) {
        param::rib = satAdd(param::rib, kol);
        s.setInt("rib", param::rib);
      } else {
        param::gem = satAdd(param::gem, kol);
        s.setInt("gem", param::gem);
      }
      pause = -1;
      box->setSprite(sp_box);
      box->setPosition(vek);
      box->setActive(false);
      clickOk = 0;
    }
  }
  // The pulse runs whether or not a reward is under way.
  eng::Object* o = object();
  eng::Vec3 sc = o->localScale();
  if (key_ttt == 1) {
    ttt += 0.05f;
    o->setLocalScale({sc.x + 0.005f, sc.y + 0.005f, sc.z});
    if (ttt > 1) key_ttt = -1;
  } else {
    ttt -= 0.05f;
    o->setLocalScale({sc.x - 0.005f, sc.y - 0.005f, sc.z});
    if (ttt < 0) key_ttt = 1;
  }
}

// ---------------------------------------------------------------- priz

void priz::onTap() {
  if (key != 0) return;
  if (prizz) prizz->setActive(true);
  key = 1;
  bool fish = eng::rng().range(0, 3) != 0;
  eng::E().playSound(hitSound);
  auto& s = eng::store();
  if (fish) {
    rrrrr = prizAmount(eng::rng().range(50, 100), param::level);
    if (grgr) grgr->setSprite(r);
    param::rib = satAdd(param::rib, rrrrr);
    s.setInt("rib", param::rib);
    eng::log("rib=" + std::to_string(param::rib));
  } else {
    rrrrr = prizAmount(eng::rng().range(10, 50), param::level);
    if (grgr) grgr->setSprite(g);
    param::gem = satAdd(param::gem, rrrrr);
    s.setInt("gem", param::gem);
    eng::log("gem=" + std::to_string(param::gem));
  }
  if (nagrada) nagrada->setText(plusText(rrrrr));
  if (box) {
    eng::Vec3 sc = box->localScale();
    box->setLocalScale({sc.x + 0.1f, sc.y + 0.1f, sc.z});
  }
  if (prizz)
    if (auto* a = prizz->get<animation>()) a->play(clip);
  eng::E().destroy(eng::E().find("box0"), 1.0f);
  eng::E().destroy(eng::E().find("priz"), 1.5f);
  if (next) next->setActive(true);
}

}  // namespace game
