// Scene "play333": the campaign board.
#include <string>

#include "board/click333.h"
#include "board/tab3.h"
#include "progress/param.h"
#include "scenes/board_ui.h"
#include "scenes/build.h"
#include "scenes/chain_tile.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "screens/coach.h"
#include "screens/feedback.h"

namespace game {

using namespace build;
using namespace boardui;

namespace {

// A burst that grows and fades, then removes itself.
class burstFx : public eng::Behaviour {
 public:
  void update() override {
    ++t_;
    float k = static_cast<float>(t_) / 18.0f;
    object()->setLocalScale({0.6f + k, 0.6f + k, 1});
    object()->setColor({1, 1, 1, 1.0f - k});
    if (t_ >= 18) eng::E().destroy(object());
  }

 private:
  int t_ = 0;
};

eng::Object* makeTile() {
  auto* h = makeChainTile<click333>();
  h->upClip = clip("up");
  h->downClip = clip("down");
  h->udarClip = clip("udar");
  return h->object();
}

eng::Object* makeWall() { return makeWallCell(); }

eng::Object* makeBurst() {
  eng::Object* o = eng::E().create("effect");
  o->setSprite(spr("burst"));
  o->setOrder(20);
  o->add<burstFx>();
  return o;
}

}  // namespace

void buildPlay333Scene() {
  auto& e = eng::E();
  camera({0.06f, -0.33f, -10}, 5.15f);
  sprite("fon", "board_bg_plain", {0.06f, -0.33f, 20}, 1.0f, -100);

  eng::Object* game_fon = e.create("game_fon");

  // Labels and pictures around the board.
  BoardHud hud = buildBoardHud();

  eng::Object* dogs = sprite("dogs", "dog0", {0.09f, 3.04f, 0.5f}, 1.0f, 3);
  sprite("dogHpPlate", "dog_hp", {0.09f, 2.12f, 0.5f}, 1.0f, 4);
  // The bar in the plate's trough, left edge fixed, drained by the damage.
  auto* bar = sprite("dogHpBar", "dog_hp_fill", {0.09f, 2.133f, 0.45f}, 1.0f, 5)->add<dogHpBar<tab3>>();
  bar->left = 0.09f - 0.8f + 0.28f;
  bar->width = 1.2267f;
  // The beaten dog, shown in the picture's place after the winning move.
  eng::Object* beaten = e.create("dogBeaten");
  auto* bd = beaten->add<beatenDog>();
  bd->dog = dogs;
  bd->standIn = sprite("dogBeatenPicture", "dog0", {0.09f, 3.04f, 0.45f}, 1.0f, 3);
  bd->standIn->setActive(false);
  for (int i = 0; i < 3; ++i) {
    bd->stars[i] = sprite("dogBeatenStar", "dizzy_star", {0.09f, 3.6f, 0.4f}, 1.0f, 6);
    bd->stars[i]->setActive(false);
  }
  eng::Object* tdogh = label("tdogh", "", {0.09f, 1.8f, 0}, 0.22f, kCream, eng::Align::Center, 10);  // below the bar
  sprite("dogsLeftIcon", "paw", {0.95f, 3.72f, 0}, 0.7f, 5);
  eng::Object* tdog = label("tdog", "", {1.25f, 3.72f, 0}, 0.26f, kCream, eng::Align::Left);
  eng::Object* tdogattack = label("tdogattack", "", {0.09f, 0.6f, -2}, 0.4f, kGold, eng::Align::Center, 30);

  eng::Object* ctl = e.create("tab3");
  tab3* t = ctl->add<tab3>();
  t->objects = makeTile;
  t->objwall = makeWall;
  t->effect1 = makeBurst;
  t->effect2 = makeBurst;
  t->game_fon = game_fon;
  t->dogs = dogs;
  wireBoard(t, hud, tdog, tdogh);
  for (int d = 0; d < 4; ++d) t->dog.push_back(spr("dog" + std::to_string(d)));
  t->tdogattack = tdogattack;
  t->winClip = clip("win");
  t->loseClip = clip("lose");
  // Result screens, reward and in-level buttons.
  buildCampaignScreens(t);

  // Help, settings and the back action.
  eng::Object* pausePanel = e.findAny("pausePanel");
  eng::Object* settingsPanel = guideui::buildSettingsPanel();
  guideui::buildGear("pauseGear", {kCx + 1.4f, 1.9f, -6.3f}, 0.75f, 305, settingsPanel, pausePanel);
  auto* help = guideui::buildChainHelp<tab3>(param::level <= 1, {pausePanel, settingsPanel});
  if (param::level <= guide::kEarlyHintLevels) help->hintTicks = guide::kEarlyHintTicks;
  // While a chain is held: does it keep pace with what the level asks?
  auto* pace = e.create("paceCue")->add<paceCue>();
  pace->preview = tdogattack;
  pace->barLeft = bar->left;
  pace->barWidth = bar->width;
  pace->marker = sprite("paceMarker", "pace_mark", {bar->left, 2.133f, 0.4f}, 1.0f, 7);
  // The first bomb tile of a save gets a word on how bombs work.
  auto* bn = e.create("bombHelp")->add<bombNote>();
  bn->note = guideui::buildNote("bombNote",
                                "Bombs can't start a chain. Drag a chain of the same cat onto one: the bomb rides "
                                "the chain's end, and when you let go, all around the end is blasted!",
                                {0.06f, 1.05f, -1.5f}, guideui::kRingOrder + 1);
  guideui::buildBackKey({{"settings", "settingsClose"},
                         {"pausePanel", "pausePanel/continue333"},
                         {"gameover", "gameover/exit333"},
                         {"youwin", "youwin"},
                         {"", "", [] { return guideui::wonAndWaiting<tab3>("tab3"); }},
                         {"", "pause333"}});
}

}  // namespace game
