// The campaign board's result screens, long-chain reward and buttons.
#include "board/tab3.h"
#include "scenes/build.h"
#include "scenes/scenes.h"

namespace game {

using namespace build;

void buildCampaignScreens(tab3* t) {
  // Result screens and the long-chain reward: switched on by the board.
  eng::Object* youwin = sprite("youwin", "result_win", {0.06f, 0.2f, -4}, 1.0f, 200);
  youwin->setCollider(5.8f, 10.3f);
  label("youwinText", "YOU WIN!", {0.06f, 1.6f, -4.1f}, 0.6f, kGold, eng::Align::Center, 201, youwin);
  youwin->setActive(false);
  eng::Object* gameover = sprite("gameover", "result_lose", {0.06f, 0.2f, -4}, 1.0f, 200);
  gameover->setCollider(5.8f, 10.3f);
  label("gameoverText", "OUT OF MOVES", {0.06f, 1.6f, -4.1f}, 0.5f, kCream, eng::Align::Center, 201, gameover);
  gameover->setActive(false);
  eng::Object* nagrada = sprite("nagrada", "fish", {0.09f, 1.0f, -3}, 1.3f, 60);
  nagrada->setActive(false);
  t->gameover = gameover;
  t->youwin = youwin;
  t->nagrada = nagrada;
}

}  // namespace game
