// Developer tools on the practice board, shown only in developer mode: a
// strip of small buttons between the dog and the board's top row.
#include <string>

#include "devtools/devtools.h"
#include "progress/param.h"
#include "scenes/build.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

using namespace build;

void reloadScene::onTap() { eng::E().loadScene(eng::E().sceneName()); }

namespace {

// The strip: two rows of buttons between y = 0.65 and 1.75, clear of the
// board (its top row's tiles end at y = 0.15) and of the tiles arriving at
// row 0 (y = 0.5, hit boxes up to 0.75).
constexpr float kRowA = 1.47f;
constexpr float kRowB = 0.93f;
constexpr float kButtonScale = 0.3f;  // 0.72 x 0.26 world units
constexpr float kZ = -1.1f;

eng::Object* devButton(std::string_view name, std::string_view caption, float x, float y, eng::Object* root) {
  eng::Object* b = sprite(name, "button_grey", {x, y, kZ}, kButtonScale, 26, root);
  b->setCollider(2.4f, 0.88f);
  b->add<pressLook>();
  // The caption sits under the button, so its size is in the button's
  // (scaled) units: 0.16 world units high.
  eng::Object* t =
      label(std::string(name) + "Text", caption, {x, y, kZ - 0.1f}, 0.16f / kButtonScale, kDark, eng::Align::Center, 27, b);
  eng::TextStyle st = t->textStyle();
  st.outline = false;
  t->setTextStyle(st);
  return b;
}

}  // namespace

void buildDevTools() {
  auto& e = eng::E();
  eng::Object* root = e.create("devTools");
  // Its top edge stops at 1.64, below the dog's hit points (1.67 and up).
  sprite("devStrip", "dev_strip", {0.06f, 1.14f, -1.0f}, 1.0f, 24, root)->setLocalScale({1.0f, 1.0f / 1.12f, 1});
  const eng::Sprite* cat = spr("cat0");
  const eng::Sprite* kir = spr("dev_kir");

  // Row A: the wall editor, the random layout and the fixed line.
  eng::Object* objwall = sprite("objwall", "dev_wallmark", {-1.72f, kRowA, kZ}, 0.5f, 26, root);
  redaktor* begin = devButton("redaktorBegin", "EDIT", -2.35f, kRowA, root)->add<redaktor>();
  begin->ok = 1;
  begin->objwall = objwall;
  redaktor* print = devButton("redaktorPrint", "PRINT", -1.09f, kRowA, root)->add<redaktor>();
  print->ok = 100;
  print->objwall = objwall;
  rand* r = devButton("rand", "RAND", -0.2f, kRowA, root)->add<rand>();
  r->cat = cat;
  r->kir = kir;
  devButton("test1", "???", 0.65f, kRowA, root)->add<test1>();

  // Row B: the level-parameter table and the record controls.
  eng::Object* gem = sprite("gem", "gem", {-1.72f, kRowB, kZ}, 0.6f, 26, root);
  test* dim = devButton("testDim", "DIM", -2.35f, kRowB, root)->add<test>();
  dim->tester = 0;
  dim->gem = gem;
  test* table = devButton("testTable", "TABLE", -1.09f, kRowB, root)->add<test>();
  table->tester = 1;
  table->gem = gem;

  // The record controls change the level the board is built for, so the
  // board is rebuilt after each of them.
  eng::Object* rs = devButton("reset", "RESET", -0.2f, kRowB, root);
  rs->add<reset>();
  rs->add<reloadScene>();
  for (int k : {-1, 1}) {
    const float x = k < 0 ? 0.65f : 1.75f;
    eng::Object* b = devButton(k < 0 ? "upDownDown" : "upDownUp", k < 0 ? "LVL -" : "LVL +", x, kRowB, root);
    auto* u = b->add<upDown>();
    u->kuda = k;
    u->tlvl = label(k < 0 ? "tlvlDown" : "tlvlUp", std::to_string(param::level), {x + 0.42f, kRowB, kZ - 0.1f}, 0.2f,
                    kGold, eng::Align::Left, 27, root);
    b->add<reloadScene>();
  }
}

void attachCellEditor(eng::Object* cell) {
  if (!cell) return;
  // Walls come without a hit box; the editor needs one to take their taps.
  if (!cell->hasCollider()) cell->setCollider(0.46f, 0.5f);
  auto* h = cell->add<redaktorClick>();
  h->cat = spr("cat0");
  h->kir = spr("dev_kir");
}

void resetDevToolsStatics() {
  redaktor::resetStatics();
  rand::resetStatics();
}

void registerDevToolsContent(eng::Engine&) {
  // The wall picture sized for a tile's picture child, which rests at scale
  // 1.8: a cell turned into a wall looks like the board's own walls.
  eng::defineSprite("dev_kir", "wall.svg", 0.66f / 1.8f, 0.70f / 1.8f);
  eng::defineSprite("dev_wallmark", "wall.svg", 0.6f, 0.6f);
  eng::defineSprite("dev_strip", "dev_strip.svg", 5.7f, 1.12f);
  redaktor::registerFields();
  rand::registerFields();
}

}  // namespace game
