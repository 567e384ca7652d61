#include "progress/vip_panel.h"

#include <string>

#include "progress/param.h"

namespace game {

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
}

void knopVipClose::onTap() {
  if (!fonVip) return;
  if (ok == 1) fonVip->setActive(true);
  else if (ok == 0) fonVip->setActive(false);
  else return;
  eng::E().playSound(clip);
}

void eventNag::skritie() {
  if (mmm) mmm->setActive(false);
}

}  // namespace game
