// Scene "play": the practice board with its auto-player, result screens,
// buttons and dog picture.
#include <string>

#include "practice/click_tab.h"
#include "progress/param.h"
#include "practice/screens.h"
#include "practice/tab.h"
#include "scenes/board_ui.h"
#include "scenes/build.h"
#include "scenes/chain_tile.h"
#include "scenes/game.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "screens/feedback.h"

namespace game {

using namespace build;
using namespace boardui;

namespace {


eng::Object* makeTile() {
  auto* h = makeChainTile<clickTab>();
  return h->object();
}

eng::Object* makeWall() { return makeWallCell(); }

void buildPause() {
  eng::Object* panel = overlay("pausePanel", -6, 300, 0.6f);
  sprite("pauseCard", "card", {kCx, 0.0f, -6.1f}, 0.82f, 301, panel);
  label("pauseTitle", "PAUSED", {kCx, 1.9f, -6.2f}, 0.4f, kCream, eng::Align::Center, 303, panel);
  wideButton("continue111", "button_green", "CONTINUE", {kCx, 0.75f, -6.2f}, 0.9f, 304, panel)
      ->add<continue111>()->www = panel;
  wideButton("restart111", "button_blue", "RESTART", {kCx, -0.35f, -6.2f}, 0.9f, 304, panel)->add<restart111>();
  wideButton("exit111", "button", "MAP", {kCx, -1.45f, -6.2f}, 0.9f, 304, panel)->add<exit111>();
  panel->setActive(false);

  eng::Object* p = sprite("pause", "pause", {-2.42f, 4.45f, -1}, 0.9f, 40);
  p->setCollider(0.6f, 0.6f);
  auto* pb = p->add<pause>();
  pb->www = panel;
  pb->sp1 = spr("pause");
  pb->sp2 = spr("pause_down");
}

// AUTO turns green once tapped and stays so while the auto-player is on, so
// the player sees that the board plays itself. Shown or hidden only when
// that changes.
class autoLitLook : public eng::Behaviour {
 public:
  eng::Object* lit = nullptr;
  void update() override {
    const bool on = tab::pause000 >= 0;
    if (lit && lit->activeSelf() != on) lit->setActive(on);
  }
};

// The defeat card's dog: the picture the board showed.
class practiceDogLook : public eng::Behaviour {
 public:
  const animation_dog* dog = nullptr;
  void start() override {
    if (dog && dog->sp_dog) object()->setSprite(dog->sp_dog);
  }
};

void buildVictory(tab* t) {
  eng::Object* win = overlay("youwin", -4, 200, 0.66f);
  resultCard(win, "result_win_plain", "ribbon_win", "YOU WIN!");
  auto* yw = win->add<youwin>();
  plainLabel("youwinLevel", "Practice " + std::to_string(param::level) + " complete!", {kCx, 0.0f, -4.3f}, 0.26f,
             kDark, 204, win);
  // The moves to spare on the same plate as the campaign's card, under the cats.
  sprite("youwinMovesPlate", "moves_plate", {kCx, 0.76f, -4.25f}, 1.0f, 203, win);
  yw->tmoves = plainLabel("youwinMoves", "", {kCx, 0.76f, -4.3f}, 0.22f, kDark, eng::Align::Center, 204, win);
  eng::Object* note = plainLabel("youwinPractice", "No rewards here: practice games leave your progress as it is.",
                                 {kCx, -0.95f, -4.3f}, 0.2f, kDark, 204, win);
  eng::TextStyle st = note->textStyle();
  st.boxWidth = 2.9f;
  note->setTextStyle(st);
  label("youwinHint", "Tap to continue", {kCx, -4.75f, -4.3f}, 0.26f, kCream, eng::Align::Center, 205, win);
  win->setActive(false);
  t->youwin = win;
}

void buildDefeat(tab* t, const animation_dog* dog) {
  eng::Object* lose = overlay("gameover", -4, 200, 0.66f);
  resultCard(lose, "result_lose_plain", "ribbon_lose", "OUT OF MOVES");
  auto* go = lose->add<gameover>();
  sprite("gameoverDog", "dog0", {kCx - 0.16f, 1.76f, -4.25f}, 1.07f, 203, lose)->add<practiceDogLook>()->dog = dog;
  for (int d = 0; d < 10; ++d) go->num[d] = spr("digit" + std::to_string(d));
  for (int k = 0; k < 5; ++k) go->cat_sp[k] = spr("cat" + std::to_string(k));
  // Laid out as the campaign's card: one row of dogs, goal 1 and goal 2, each
  // a picture and its digits, the extra move's line under it, the buttons
  // where the campaign has them.
  plainLabel("gameoverLeft", "Still to do", {kCx, 0.0f, -4.3f}, 0.26f, kDark, 204, lose);
  const float y = -0.72f, ds = 0.65f, dw = 0.27f;
  sprite("gameoverDogIcon", "paw", {kCx - 1.5f, y, -4.3f}, 0.8f, 204, lose);
  // The defeat screen finds "dog1num", "cat1morda" and "cat2morda" by name.
  sprite("dog1num", "digit0", {kCx - 1.1f, y, -4.35f}, ds, 205, lose);
  sprite("cat1morda", "cat0", {kCx - 0.58f, y, -4.3f}, 1.3f, 204, lose);
  go->cat10num = sprite("cat10num", "digit0", {kCx - 0.1f, y, -4.35f}, ds, 205, lose);
  go->cat1num = sprite("cat1num", "digit0", {kCx - 0.1f + dw, y, -4.35f}, ds, 205, lose);
  sprite("cat2morda", "cat1", {kCx + 0.68f, y, -4.3f}, 1.3f, 204, lose);
  go->cat20num = sprite("cat20num", "digit0", {kCx + 1.16f, y, -4.35f}, ds, 205, lose);
  go->cat2num = sprite("cat2num", "digit0", {kCx + 1.16f + dw, y, -4.35f}, ds, 205, lose);
  go->tplusHod = plainLabel("tplusHod", "+1 move on your next try!", {kCx, -1.48f, -4.35f}, 0.21f,
                            {0.42f, 0.2f, 0.5f, 1}, 205, lose);
  go->tplusHod->setActive(false);
  wideButton("restart111", "button_green", "RETRY", {kCx - 1.2f, -3.1f, -4.4f}, 0.82f, 206, lose)
      ->add<restart111>();
  wideButton("exit111", "button", "MAP", {kCx + 1.2f, -3.1f, -4.4f}, 0.82f, 206, lose)->add<exit111>();
  lose->setActive(false);
  t->gameover = lose;
}

}  // namespace

void buildPlayScene() {
  auto& e = eng::E();
  camera({kCx, kCy, -10}, 5.15f);
  sprite("fon", "practice_bg", {kCx, kCy, 20}, 1.0f, -100);

  eng::Object* game_fon = e.create("game_fon");

  BoardHud hud = buildBoardHud();
  // The caption reads as on the campaign board; this label says it is practice.
  label("practiceTag", "PRACTICE", {-1.42f, 4.66f, 0}, 0.18f, kGold);

  // The dog picture, with the plate under it that turns with it.
  eng::Object* plate = sprite("dogCanvas", "dog_hp", {0.09f, 2.12f, 0.5f}, 1.0f, 4);
  eng::Object* dogPic = sprite("animation_dog", "dog0", {0.09f, 3.04f, 0.5f}, 1.0f, 3);
  dogPic->setCollider(1.5f, 1.35f);
  auto* ad = dogPic->add<animation_dog>();
  ad->sp_dog = spr("dog" + std::to_string(eng::rng().range(0, 4)));
  ad->sp_pusto = spr("pusto");
  ad->cnvs = plate;
  auto* bar = sprite("dogHpBar", "dog_hp_fill", {0.09f, 2.133f, 0.45f}, 1.0f, 5)->add<dogHpBar<tab>>();
  bar->left = 0.09f - 0.8f + 0.28f;
  bar->width = 1.2267f;
  bar->plate = plate;
  eng::Object* tdogh = label("tdogh", "", {0.09f, 1.8f, 0}, 0.22f, kCream);  // below the bar
  sprite("dogsLeftIcon", "paw", {0.95f, 3.72f, 0}, 0.7f, 5);
  eng::Object* tdog = label("tdog", "", {1.25f, 3.72f, 0}, 0.26f, kCream, eng::Align::Left);

  // The auto-play button between the dog and the board.
  eng::Object* ab = wideButton("auto", "button_blue", "AUTO", {kCx, 1.0f, -1}, 0.7f, 40, nullptr);
  ab->add<autoPlay>();
  eng::Object* lit = sprite("autoLit", "button_green", {kCx, 1.0f, -1.01f}, 1.0f, 40, ab);
  lit->setLocalPosition({0, 0, -0.01f});
  lit->setLocalScale({1, 1, 1});
  lit->setActive(false);
  ab->add<autoLitLook>()->lit = lit;

  eng::Object* ctl = e.create("tab");
  tab* t = ctl->add<tab>();
  t->objects = makeTile;
  t->objwall = makeWall;
  t->game_fon = game_fon;
  wireBoard(t, hud, tdog, tdogh);
  if (config().dev) {
    // The developer strip takes the band above the board: AUTO moves to
    // the free top-right corner.
    ab->setPosition({2.25f, 4.6f, -1});
    ab->setLocalScale({0.45f, 0.45f, 1});
    t->cellMade = attachCellEditor;
    buildDevTools();
  }

  buildVictory(t);
  buildDefeat(t, ad);
  buildPause();

  // Help (the hint; the first-time guidance is the campaign's), settings and
  // the back action.
  eng::Object* pausePanel = e.findAny("pausePanel");
  eng::Object* settingsPanel = guideui::buildSettingsPanel();
  guideui::buildGear("pauseGear", {kCx + 1.4f, 1.9f, -6.3f}, 0.75f, 305, settingsPanel, pausePanel);
  guideui::buildChainHelp<tab>(false, {pausePanel, settingsPanel})->busy = [] { return tab::pause000 >= 0; };
  guideui::buildBackKey({{"settings", "settingsClose"},
                         {"pausePanel", "pausePanel/continue111"},
                         {"gameover", "gameover/exit111"},
                         {"youwin", "youwin"},
                         {"", "", [] { return guideui::wonAndWaiting<tab>("tab"); }},
                         {"", "pause"}});
}

}  // namespace game
