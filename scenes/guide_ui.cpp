#include "scenes/guide_ui.h"

#include "scenes/transfer_ui.h"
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
}  // namespace

eng::Object* buildSettingsPanel() {
  auto& e = eng::E();
  eng::Object* cam = e.find("cam");
  const eng::Vec3 c = cam ? cam->position() : eng::Vec3{0, 0, -10};
  const float z = -7.0f;
  // The dim sheet is the panel: it keeps presses off what lies below, and a
  // tap on it beside the card closes the panel.
  eng::Object* panel = sprite("settings", "dim", {c.x, c.y, z}, 1.0f, 500);
  panel->setColor({1, 1, 1, 0.62f});
  panel->setCollider(6.2f, 10.8f);
  auto* closeOnSheet = panel->add<settingsClose>();
  closeOnSheet->panel = panel;
  closeOnSheet->clip = clip("click");

  eng::Object* card = sprite("settingsCard", "card", {c.x, c.y + 0.2f, z - 0.05f}, 1.0f, 501, panel);
  card->setLocalScale({0.82f, 0.72f, 1});
  card->setCollider(4.4f, 5.6f);  // a tap on the card itself keeps the panel open
  label("settingsTitle", "SETTINGS", {c.x, c.y + 1.6f, z - 0.1f}, 0.38f, kCream, eng::Align::Center, 503, panel);
  eng::Object* close = sprite("settingsClose", "close", {c.x + 1.5f, c.y + 1.72f, z - 0.15f}, 0.8f, 504, panel);
  close->setCollider(0.6f, 0.6f);
  close->add<pressLook>();
  auto* cl = close->add<settingsClose>();
  cl->panel = panel;
  cl->clip = clip("click");

  const float y = c.y + 0.45f;
  sprite("settingsRow", "row_plate", {c.x, y, z - 0.1f}, 0.8f, 502, panel);
  eng::Object* icon = sprite("settingsSoundIcon", "speaker_on", {c.x - 1.25f, y, z - 0.12f}, 0.75f, 503, panel);
  plain("settingsSoundCaption", "Sound", {c.x - 0.85f, y, z - 0.12f}, 0.28f, kDark, eng::Align::Left, 503, panel);
  eng::Object* sw = sprite("settingsSound", "switch_on", {c.x + 0.95f, y, z - 0.12f}, 0.9f, 503, panel);
  sw->setCollider(1.1f, 0.56f);
  auto* st = sw->add<soundToggle>();
  st->caption = label("settingsSoundText", "", {c.x + 0.95f, y + 0.01f, z - 0.14f}, 0.2f, kCream,
                      eng::Align::Center, 505, sw);
  st->onLook = spr("switch_on");
  st->offLook = spr("switch_off");
  st->clip = clip("click");
  st->icon = icon;
  st->iconOn = spr("speaker_on");
  st->iconOff = spr("speaker_off");
  plain("settingsNote", "Saved on this device", {c.x, c.y - 0.55f, z - 0.12f}, 0.18f, kDark, eng::Align::Center,
        503, panel);
  transferui::build(panel, {c.x, c.y - 1.17f, z - 0.12f});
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
