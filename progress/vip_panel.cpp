/*
 * Fills in the VIP panel and handles the taps that show or hide it. start() takes level and points
 * from param, sizes the bar, calls bonus() before it prints the bonus fields, and ends with the
 * text from nextLevelText(). Labels that are not set are skipped.
 */
#include "progress/vip_panel.h"

#include <string>

#include "platform/strings.h"
#include "progress/param.h"

namespace game {

std::string vip::nextLevelText(int level) {
  std::string s = "Win: +5 VIP points. Every third defeat: +1.";
  // Only levels 1 to 9 have a next one; this also keeps the lookup below from asking for level 11.
  if (level < 1 || level >= 10) return s;
  static const char* names[6] = {"extra move", "dog damage", "loot bonus", "bombs sooner", "multiplier luck",
                                 "upgrade discount"};
  const int* now = bonusesAt(level);
  const int* next = bonusesAt(level + 1);
  std::string gains;
  for (int i = 0; i < 6; ++i) {
    if (next[i] <= now[i]) continue;
    if (!gains.empty()) gains += ", ";
    // Entry 0 is a count, the rest percentages: a rise from 10 to 15 at entry 1 reads "+5% dog
    // damage".
    gains += eng::numbered("+", next[i] - now[i], i == 0 ? " " : "% ");
    gains += names[i];
  }
  if (!gains.empty()) {
    s += eng::numbered(" Next, VIP", level + 1, ": ");
    s += gains;
    s += ".";
  }
  return s;
}

void vip::start() {
  std::string lvl = "VIP" + std::to_string(param::vip);
  if (param::vip > 9) lvl += " (max)";
  if (tvipLvl) tvipLvl->setText(lvl);
  int need = param::fun_vipXpForNextLvl();
  if (tvipXp) tvipXp->setText(std::to_string(param::vipXp) + "/" + std::to_string(need));
  if (xpFill) {
    // The bar fills from its left end; full at the top level's threshold too.
    double share = need > 0 ? static_cast<double>(param::vipXp) / need : 1.0;
    if (share < 0) share = 0;
    if (share > 1) share = 1;
    float w = static_cast<float>(share);
    eng::Vec3 p = xpFill->localPosition();
    eng::Vec3 s = xpFill->localScale();
    // The centre moves so the left end stays put: width 2 at scale 1 around 0 ends at -1, and a
    // quarter share puts the centre at -0.75.
    float left = p.x - xpFillWidth * 0.5f * s.x;
    xpFill->setLocalScale({w, s.y, s.z});
    xpFill->setLocalPosition({left + xpFillWidth * 0.5f * w, p.y, p.z});
    xpFill->setActive(w > 0);
  }
  bonus();
  auto pct = [](int v) { return std::to_string(v) + "%"; };
  if (tDopHod) tDopHod->setText(pDopHod);
  if (tUvelAt) tUvelAt->setText(pct(pUvelAt));
  if (tUvelDob) tUvelDob->setText(pct(pUvelDob));
  if (tBombPadBis) tBombPadBis->setText(pct(pBombPadBis));
  if (tUvelMnojBlok) tUvelMnojBlok->setText(pct(ptUvelMnojBlok));
  if (tUmenKolRes) tUmenKolRes->setText(pct(pUmenKolRes));
  if (thint) thint->setText(nextLevelText(param::vip));
}

void knopVipClose::onTap() {
  if (!fonVip) return;
  // Other values of ok change nothing and play no sound.
  if (ok == 1) fonVip->setActive(true);
  else if (ok == 0) fonVip->setActive(false);
  else return;
  eng::E().playSound(clip);
}

void eventNag::skritie() {
  if (mmm) mmm->setActive(false);
}

}  // namespace game
