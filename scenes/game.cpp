/*
 * Defines the game's pictures and clips by name and hands the engine its scenes, settings and back
 * key handler. registerGame() is the way in: it stores the configuration, defines the art and
 * sounds, registers fields, loads the settings, then registers scenes and their music. Scene
 * builders find pictures later through build::spr(), so the names given here are a contract with
 * them. The configuration kept here is read through config(), and resetAllStatics() leaves it as
 * it is.
 */
#include "scenes/game.h"

#include <string>

#include "board/tab3.h"
#include "progress/param.h"
#include "maps/save_notice.h"
#include "map2/pm2.h"
#include "practice/tab.h"
#include "progress/settings.h"
#include "progress/upgrade_guide.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "scenes/transfer_ui.h"

namespace game {

namespace {
// Both flags are false until registerGame() copies the caller's configuration in.
GameConfig g_cfg;

// Each entry ties a name to a drawing and its width and height in world units at scale 1. A name
// that is used but not defined makes build::spr() return null and print a line to stderr. Sizes
// matter beyond looks: fitToScreen() compares them with the frame to decide what may bleed past
// it.
void defineSprites() {
  // Tiles are 0.345 world units at scale 1 (0.62 at their resting scale 1.8).
  const float tile = 0.345f;
  // makeChainTile() and wireBoard() look up the same five numbers and put cats at 0 to 4 and bombs
  // at 10 to 14 of their picture arrays, so the counts have to change together.
  for (int k = 0; k < 5; ++k) {
    eng::defineSprite("cat" + std::to_string(k), "cat" + std::to_string(k) + ".svg", tile, tile);
    eng::defineSprite("bomb" + std::to_string(k), "bomb" + std::to_string(k) + ".svg", tile, tile);
    eng::defineSprite("elem" + std::to_string(k), "elem" + std::to_string(k) + ".svg", 0.5f, 0.5f);
  }
  for (int d = 0; d < 4; ++d) eng::defineSprite("dog" + std::to_string(d), "dog" + std::to_string(d) + ".svg", 1.5f, 1.35f);
  // Marks 0 to 28 make 29 pictures; makeChainTile() runs the same inclusive range to fill its
  // table.
  for (int m = 0; m <= 28; ++m) eng::defineSprite("mark" + std::to_string(m), "mark" + std::to_string(m) + ".svg", 0.64f, 0.7f);
  // Has no size, yet the name must stay defined: the chain tile's path mark starts with it, and
  // both the tile and the board keep a pointer to it.
  eng::defineSprite("pusto", "", 0, 0);
  for (int d = 0; d <= 9; ++d) eng::defineSprite("digit" + std::to_string(d), "digit" + std::to_string(d) + ".svg", 0.42f, 0.6f);
  eng::defineSprite("wall", "wall.svg", 0.66f, 0.70f);
  // Under a camera of half height 5.15 the 9:16 frame is 10.3 tall and about 5.79 wide, so a
  // picture of 5.8 by 10.3 covers it and counts as scenery for fitToScreen().
  eng::defineSprite("board_bg", "board_bg.svg", 5.8f, 10.3f);
  eng::defineSprite("practice_bg", "practice_bg.svg", 5.8f, 10.3f);
  eng::defineSprite("map2_bg", "map2_bg.svg", 5.8f, 10.3f);
  eng::defineSprite("title", "title.svg", 5.8f, 10.3f);
  // The drawing has 100 units to one world unit, and the bands below keep that scale: 302 units
  // become 3.02. Band 1 covers 299 to 601 of the height and band 2 covers 599 to 901, so
  // neighbours share a strip.
  eng::defineSprite("map_bg", "map_bg.svg", 5.8f, 30.0f);
  // The tall map in ten bands (one unit of overlap hides the seams), so only
  // the bands in view are ever rasterised.
  for (int i = 0; i < 10; ++i)
    eng::defineSpriteRegion("map_bg_" + std::to_string(i), "map_bg.svg", 5.8f, 3.02f, 0, 300.0f * static_cast<float>(i) - 1.0f, 580, 302);
  eng::defineSprite("fish", "fish.svg", 0.45f, 0.45f);
  eng::defineSprite("gem", "gem.svg", 0.45f, 0.45f);
  eng::defineSprite("burst", "burst.svg", 0.7f, 0.7f);
  eng::defineSprite("panel", "panel.svg", 1.5f, 0.5f);
  eng::defineSprite("button", "button.svg", 2.4f, 0.88f);
  eng::defineSprite("paw", "paw.svg", 0.5f, 0.5f);
  eng::defineSprite("dog_hp", "dog_hp.svg", 1.6f, 0.4f);
  eng::defineSprite("lvl_won", "lvl_won.svg", 0.8f, 0.8f);
  eng::defineSprite("lvl_current", "lvl_current.svg", 0.8f, 0.8f);
  eng::defineSprite("lvl_locked", "lvl_locked.svg", 0.8f, 0.8f);
  eng::defineSprite("portal", "portal.svg", 1.0f, 1.0f);
  eng::defineSprite("cloud", "cloud.svg", 1.6f, 0.8f);
  eng::defineSprite("chest", "chest.svg", 0.9f, 0.79f);
  eng::defineSprite("box", "box.svg", 0.8f, 0.8f);
  eng::defineSprite("vip_badge", "vip_badge.svg", 0.8f, 0.8f);
  eng::defineSprite("cats_button", "cats_button.svg", 0.9f, 0.9f);
  eng::defineSprite("arrow_up", "arrow_up.svg", 0.4f, 0.4f);
  eng::defineSprite("pause", "pause.svg", 0.6f, 0.6f);
  eng::defineSprite("close", "close.svg", 0.6f, 0.6f);
  eng::defineSprite("play_button", "play_button.svg", 0.6f, 0.6f);
  eng::defineSprite("result_win", "result_win.svg", 4.2f, 5.65f);
  eng::defineSprite("result_lose", "result_lose.svg", 4.2f, 5.65f);
  eng::defineSprite("pm2_tile_bg", "pm2_tile_bg.svg", 0.62f, 0.62f);
  // Screens around the board: overlays, panels, button looks and map props.
  eng::defineSprite("dim", "dim.svg", 6.2f, 10.8f);
  // buildSettingsPanel() divides by 4.4 and 5.6 to stretch this card, so a new size here has to be
  // carried over there; a card 3.6 wide gets the scale 3.6 / 4.4, about 0.82.
  eng::defineSprite("card", "card.svg", 4.4f, 5.6f);
  eng::defineSprite("row_plate", "row_plate.svg", 4.0f, 0.6f);
  eng::defineSprite("hud_bar", "hud_bar.svg", 5.9f, 1.02f);
  eng::defineSprite("halo", "halo.svg", 1.0f, 1.0f);
  eng::defineSprite("rays", "rays.svg", 2.0f, 2.0f);
  eng::defineSprite("ribbon_win", "ribbon_win.svg", 4.6f, 1.15f);
  eng::defineSprite("ribbon_lose", "ribbon_lose.svg", 4.6f, 1.15f);
  eng::defineSprite("bar_bg", "bar_bg.svg", 3.0f, 0.33f);
  eng::defineSprite("bar_fill", "bar_fill.svg", 2.9f, 0.29f);
  eng::defineSprite("lvl_normal", "lvl_normal.svg", 0.8f, 0.8f);
  eng::defineSprite("lvl_pressed", "lvl_pressed.svg", 0.8f, 0.8f);
  // The button looks share one size, 2.4 by 0.88, which is also the collider boardui::wideButton()
  // sets, so a change of look leaves the hit area matching the picture.
  eng::defineSprite("button_down", "button_down.svg", 2.4f, 0.88f);
  eng::defineSprite("button_grey", "button_grey.svg", 2.4f, 0.88f);
  eng::defineSprite("button_green", "button_green.svg", 2.4f, 0.88f);
  eng::defineSprite("button_blue", "button_blue.svg", 2.4f, 0.88f);
  eng::defineSprite("pause_down", "pause_down.svg", 0.6f, 0.6f);
  eng::defineSprite("back", "back.svg", 0.6f, 0.6f);
  eng::defineSprite("map_top", "map_top.svg", 5.8f, 8.0f);
  eng::defineSprite("map_seam_mist", "map_seam_mist.svg", 5.8f, 1.6f);
  eng::defineSprite("map_bottom", "map_bottom.svg", 5.8f, 4.6f);
  eng::defineSprite("pinwheel", "pinwheel.svg", 0.8f, 0.8f);
  eng::defineSprite("cats_bg", "cats_bg.svg", 5.8f, 10.3f);
  eng::defineSprite("pinwheel_stick", "pinwheel_stick.svg", 0.27f, 0.8f);
  // Clearer feedback: the dog's bar, locks, the opaque map bar, the plain
  // board background, cat-level badges and the result cards' new looks.
  eng::defineSprite("dog_hp_fill", "dog_hp_fill.svg", 1.2267f, 0.16f);
  eng::defineSprite("lock", "lock.svg", 0.32f, 0.32f);
  eng::defineSprite("locked_note", "locked_note.svg", 4.0f, 0.9f);
  eng::defineSprite("hud_bar_solid", "hud_bar_solid.svg", 5.9f, 1.02f);
  eng::defineSprite("board_bg_plain", "board_bg_plain.svg", 5.8f, 10.3f);
  eng::defineSprite("level_badge", "level_badge.svg", 0.4f, 0.24f);
  // Same size as result_win, so either fits a result card laid out at scale 1.
  eng::defineSprite("result_win_plain", "result_win_plain.svg", 4.2f, 5.65f);
  eng::defineSprite("moves_plate", "moves_plate.svg", 2.9f, 0.45f);
  eng::defineSprite("result_lose_plain", "result_lose_plain.svg", 4.2f, 5.65f);
  eng::defineSprite("dizzy_star", "dizzy_star.svg", 0.26f, 0.26f);
}

void defineClips() {
  // build::clip() goes through the same eng::defineClip() call when a scene wants a clip's
  // pointer.
  for (const char* c : {"up", "down", "udar", "coin", "click", "pulse", "win", "lose", "portal", "spin"}) eng::defineClip(c);
}
}  // namespace

const GameConfig& config() { return g_cfg; }

GameConfig configFor(const eng::Options& opt) {
  GameConfig cfg;
  cfg.dev = opt.dev;
  cfg.music = !opt.headless;
  return cfg;
}

// Each part resets its own statics, for example retryLevel and mapVisits in upgrades. A new part
// with statics needs a line here, or its values carry over from one run into the next.
void resetAllStatics() {
  param::resetStatics();
  vip::resetStatics();
  tab3::resetStatics();
  tab::resetStatics();
  resetMap2Statics();
  resetDevToolsStatics();
  settings::resetStatics();
  transferui::transferPanel::resetStatics();
  SaveNotice::resetStatics();
  upgrades::resetStatics();
}

void registerGame(eng::Engine& e, const GameConfig& cfg) {
  // Stored first, so a later step that asks config() gets this run's values.
  g_cfg = cfg;
  defineSprites();
  guideui::defineSprites();
  defineClips();
  // A committed chain gives a short tap, a win a little double buzz (where
  // the device vibrates and the player keeps haptics on).
  e.setHaptic(eng::defineClip("udar"), {14});
  e.setHaptic(eng::defineClip("win"), {35, 70, 50});
  param::registerFields();
  vip::registerFields();
  tab3::registerFields();
  tab::registerFields();
  settings::registerFields();
  // The default goes in before the load, so this entry's choice is in place when the settings are
  // read.
  settings::musicDefault = cfg.music;
  settings::load();
  // One handler serves the whole game; the rules sit on backKey objects, which
  // guideui::buildBackKey() creates.
  e.setBackHandler(&backKey::dispatch);
  e.registerScene("main", fitted<buildMainScene>);
  e.registerScene("play333", fitted<buildPlay333Scene>);
  e.registerScene("play", fitted<buildPlayScene>);
  e.registerScene("level", fitted<buildLevelScene>);
  registerMap2Content(e);
  registerDevToolsContent(e);
  // The maps and the cat screen share the map's tune; every board has its own.
  for (const char* s : {"main", "level"}) e.setSceneMusic(s, "map");
  // Scenes are matched by name, so a renamed scene must be renamed in these lists too.
  for (const char* s : {"play333", "play", "playMap2"}) e.setSceneMusic(s, "board");
}

}  // namespace game
