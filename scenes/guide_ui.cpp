#include "scenes/guide_ui.h"

#include "scenes/transfer_ui.h"
#include <algorithm>
#include <string>
#include <vector>

#include "scenes/widgets.h"

namespace game::guideui {

using namespace build;

void defineSprites() {
  eng::defineSprite("gear", "gear.svg", 0.6f, 0.6f);
  eng::defineSprite("hand", "hand.svg", 0.62f, 0.74f);
  eng::defineSprite("hand_left", "hand_left.svg", 0.62f, 0.74f);
  eng::defineSprite("hint_ring", "hint_ring.svg", 0.74f, 0.8f);
  eng::defineSprite("speaker_on", "speaker_on.svg", 0.6f, 0.6f);
  eng::defineSprite("speaker_off", "speaker_off.svg", 0.6f, 0.6f);
  eng::defineSprite("music_on", "music_on.svg", 0.6f, 0.6f);
  eng::defineSprite("music_off", "music_off.svg", 0.6f, 0.6f);
  eng::defineSprite("vibrate_on", "vibrate_on.svg", 0.6f, 0.6f);
  eng::defineSprite("vibrate_off", "vibrate_off.svg", 0.6f, 0.6f);
  eng::defineSprite("switch_on", "switch_on.svg", 1.1f, 0.56f);
  eng::defineSprite("switch_off", "switch_off.svg", 1.1f, 0.56f);
  eng::defineSprite("note_plate", "note_plate.svg", 5.2f, 1.2f);
  eng::defineSprite("pace_mark", "pace_mark.svg", 0.1f, 0.3f);
}

namespace {
eng::Object* plain(std::string_view name, std::string_view text, eng::Vec3 pos, float size, eng::Color color,
                   eng::Align align, int order, eng::Object* parent) {
  eng::Object* o = label(name, text, pos, size, color, align, order, parent);
  eng::TextStyle st = o->textStyle();
  st.outline = false;
  o->setTextStyle(st);
  return o;
}

// The settings panel, placed from a few anchors: the card's centre and
// width, the distances down from its top edge, and the places within a row.
// Rows stack under the title and the card grows to hold them.
struct SettingsLayout {
  float centreY = 0.2f;      // the card's centre, above the camera's
  float cardW = 3.6f;
  float titleDown = 0.32f;   // from the card's top edge to the title
  float firstRowDown = 1.1f; // ... to the first row
  float rowPitch = 0.8f;     // from one row to the next (the hit areas just meet)
  float noteBelow = 0.72f;   // from the last row to the note
  float bottomBelow = 0.42f; // from the note to the bottom edge
  float iconX = -1.25f, captionX = -0.85f, switchX = 0.95f;  // within a row
  // Every button's hit area, in world units: 54 CSS pixels on a 390x844
  // phone, 44 on a 320x568 one (a finger's width either way).
  float hit = 0.8f;
  // The card picture's orange band is this share of its height, so it grows
  // with the card: the rows start lower on a taller card, keeping this gap
  // from the band's lower edge to the first row's centre.
  static constexpr float kBand = 98.5f / 560.0f;
  float bandGap = 0.42f;
  float belowFirst(int rows) const { return rowPitch * static_cast<float>(rows - 1) + noteBelow + bottomBelow; }
  float rowsDown(int rows) const {
    return std::max(firstRowDown, (kBand * belowFirst(rows) + bandGap) / (1 - kBand));
  }
  float height(int rows) const { return rowsDown(rows) + belowFirst(rows); }
  // The title in the middle of the band.
  float titleAt(int rows) const { return std::max(titleDown, 0.47f * kBand * height(rows)); }
};

// One row: plate, icon, caption and the switch for a setting.
struct SettingRow {
  const char* name;     // "settingsSound": objects <name>, <name>Icon, <name>Caption, <name>Text
  const char* caption;
  settings::Which which;
  const char* iconOn;
  const char* iconOff;
};

void buildSettingRow(const SettingRow& r, const SettingsLayout& l, eng::Vec3 c, float y, float z, eng::Object* panel) {
  const std::string name = r.name;
  sprite(name + "Row", "row_plate", {c.x, y, z - 0.1f}, 0.8f, 502, panel);
  eng::Object* icon = sprite(name + "Icon", r.iconOn, {c.x + l.iconX, y, z - 0.12f}, 0.75f, 503, panel);
  plain(name + "Caption", r.caption, {c.x + l.captionX, y, z - 0.12f}, 0.28f, kDark, eng::Align::Left, 503, panel);
  const float scale = 0.9f;
  eng::Object* sw = sprite(name, "switch_on", {c.x + l.switchX, y, z - 0.12f}, scale, 503, panel);
  sw->setCollider(1.3f / scale, l.hit / scale);  // wider and taller than the drawn switch
  auto* st = sw->add<settingToggle>();
  st->which = r.which;
  st->caption = label(name + "Text", "", {c.x + l.switchX, y + 0.01f, z - 0.14f}, 0.2f, kCream,
                      eng::Align::Center, 505, sw);
  st->onLook = spr("switch_on");
  st->offLook = spr("switch_off");
  st->clip = clip("click");
  st->icon = icon;
  st->iconOn = spr(r.iconOn);
  st->iconOff = spr(r.iconOff);
}
}  // namespace

eng::Object* buildSettingsPanel() {
  auto& e = eng::E();
  eng::Object* cam = e.find("cam");
  const eng::Vec3 c = cam ? cam->position() : eng::Vec3{0, 0, -10};
  const float z = -7.0f;
  const SettingsLayout l;
  std::vector<SettingRow> rows = {
      {"settingsSound", "Sound", settings::Sound, "speaker_on", "speaker_off"},
      {"settingsMusic", "Music", settings::Music, "music_on", "music_off"},
  };
  // Only where the device can vibrate (a phone's browser).
  if (e.hapticsAvailable()) rows.push_back({"settingsHaptics", "Vibrate", settings::Haptics, "vibrate_on", "vibrate_off"});
  const int count = static_cast<int>(rows.size()) + 1;  // and the transfer button's row
  const float cardH = l.height(count);
  const float top = c.y + l.centreY + cardH / 2;

  // The dim sheet is the panel: it keeps presses off what lies below, and a
  // tap on it beside the card closes the panel.
  eng::Object* panel = sprite("settings", "dim", {c.x, c.y, z}, 1.0f, 500);
  panel->setColor({1, 1, 1, 0.62f});
  panel->setCollider(6.2f, 10.8f);
  auto* closeOnSheet = panel->add<settingsClose>();
  closeOnSheet->panel = panel;
  closeOnSheet->clip = clip("click");

  // The card picture is 4.4 x 5.6; its collider keeps a tap on the card
  // itself from closing the panel.
  eng::Object* card = sprite("settingsCard", "card", {c.x, c.y + l.centreY, z - 0.05f}, 1.0f, 501, panel);
  card->setLocalScale({l.cardW / 4.4f, cardH / 5.6f, 1});
  card->setCollider(4.4f, 5.6f);
  label("settingsTitle", "SETTINGS", {c.x, top - l.titleAt(count), z - 0.1f}, 0.38f, kCream, eng::Align::Center, 503,
        panel);
  const float closeScale = 0.8f;
  eng::Object* close = sprite("settingsClose", "close", {c.x + l.cardW / 2 - 0.3f, top - 0.16f, z - 0.15f},
                              closeScale, 504, panel);
  close->setCollider(l.hit / closeScale, l.hit / closeScale);
  close->add<pressLook>();
  auto* cl = close->add<settingsClose>();
  cl->panel = panel;
  cl->clip = clip("click");

  float y = top - l.rowsDown(count);
  for (const SettingRow& r : rows) {
    buildSettingRow(r, l, c, y, z, panel);
    y -= l.rowPitch;
  }
  // Moving progress to another device: a button row under the switches.
  transferui::build(panel, {c.x, y, z - 0.12f});
  y -= l.rowPitch;
  plain("settingsNote", "Saved on this device", {c.x, y + l.rowPitch - l.noteBelow, z - 0.12f}, 0.18f, kDark,
        eng::Align::Center, 503, panel);
  if (cam) panel->setParent(cam);
  panel->setActive(false);
  return panel;
}

eng::Object* buildGear(std::string_view name, eng::Vec3 pos, float scale, int order, eng::Object* panel,
                       eng::Object* parent) {
  eng::Object* g = sprite(name, "gear", pos, scale, order, parent);
  g->setCollider(0.6f, 0.6f);
  g->add<pressLook>();
  auto* so = g->add<settingsOpen>();
  so->panel = panel;
  so->clip = clip("click");
  return g;
}

void buildBackKey(std::vector<backKey::Rule> rules) {
  eng::Object* o = eng::E().create("backKey");
  o->add<backKey>()->rules = std::move(rules);
}

eng::Object* buildNote(std::string_view name, std::string_view text, eng::Vec3 pos, int order,
                       const std::string& key) {
  eng::Object* n = sprite(name, "note_plate", pos, 1.0f, order);
  eng::TextStyle st;
  st.size = 0.2f;
  st.color = kDark;
  st.outline = false;
  st.boxWidth = 4.7f;
  eng::Object* t = eng::E().create(std::string(name) + "Text", n);
  t->setTextStyle(st);
  t->setText(text);
  t->setPosition({pos.x, pos.y, pos.z - 0.05f});
  t->setOrder(order + 1);
  if (!key.empty()) n->add<firstTimeNote>()->key = key;
  return n;
}

}  // namespace game::guideui
