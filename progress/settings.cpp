/*
 * Keeps three on/off switches in static fields, mirrors them to the store and pushes them to the
 * engine. Loading fills the fields from the store or from defaults, while a tap on a switch flips
 * a field, stores it and redraws that switch. The same code drives the panel's open and close
 * buttons, one-time notes and the back action. Both loading and setting change the fields first,
 * because the engine is then updated from them.
 */
#include "progress/settings.h"

#include "platform/inspect.h"
#include "platform/store.h"

namespace game {

bool settings::sound = true;
bool settings::music = false;
bool settings::haptics = false;
bool settings::musicDefault = false;

namespace {
const char* keyOf(settings::Which w) {
  return w == settings::Sound ? settings::kSoundKey : w == settings::Music ? settings::kMusicKey : settings::kHapticsKey;
}
bool* valueOf(settings::Which w) {
  return w == settings::Sound ? &settings::sound : w == settings::Music ? &settings::music : &settings::haptics;
}
// Without an engine the fields keep their values, and a later load or set hands them over.
void apply() {
  eng::Engine* e = eng::engineOrNull();
  if (!e) return;
  e->setSoundOn(settings::sound);
  e->setMusicOn(settings::music);
  e->setHapticsOn(settings::haptics);
}
}  // namespace

void settings::resetStatics() {
  sound = true;
  music = false;
  haptics = false;
  musicDefault = false;
}

void settings::registerFields() {
  eng::inspectBool("settings.sound", &sound);
  eng::inspectBool("settings.music", &music);
  eng::inspectBool("settings.haptics", &haptics);
  // One changed key reloads all three settings, then redraws the switches, which don't watch the
  // fields themselves.
  eng::addStoreSetHook("settings", [](std::string_view key, int) {
    if (key != kSoundKey && key != kMusicKey && key != kHapticsKey) return;
    load();
    settingToggle::showAll();
  });
}

void settings::load() {
  auto& s = eng::store();
  auto stored = [&](const char* key, bool otherwise) { return s.hasKey(key) ? s.getInt(key) != 0 : otherwise; };
  eng::Engine* e = eng::engineOrNull();
  bool canVibrate = e && e->hapticsAvailable();
  sound = stored(kSoundKey, true);
  music = stored(kMusicKey, musicDefault);
  // A stored 1 still reads as off where the device cannot vibrate; the store itself is left as it
  // was.
  haptics = canVibrate && stored(kHapticsKey, true);
  apply();
}

bool settings::setDefault(std::string_view key, int value) {
  if (key != kMusicKey) return false;
  musicDefault = value != 0;
  // Reloading makes the new default count at once, yet a stored music choice still wins.
  load();
  return true;
}

void settings::set(Which w, bool on) {
  *valueOf(w) = on;
  eng::store().setInt(keyOf(w), on ? 1 : 0);
  apply();
}

bool settings::get(Which w) { return *valueOf(w); }

void settings::setSound(bool on) { set(Sound, on); }

void settingsOpen::onTap() {
  if (!panel) return;
  panel->setActive(true);
  eng::E().playSound(clip);
}

void settingsClose::onTap() {
  if (!panel) return;
  panel->setActive(false);
  eng::E().playSound(clip);
}

void settingToggle::onTap() {
  settings::set(which, !settings::get(which));
  // The sound switch is heard only when it has just been switched on.
  eng::E().playSound(clip);
  show();
}

void settingToggle::show() {
  const bool on = settings::get(which);
  if (caption) {
    // The word sits on the side the knob has left.
    const eng::Vec3 at = object()->position();
    caption->setText(on ? "ON" : "OFF");
    // With the switch at x = 2, "ON" sits at 1.83 and "OFF" at 2.17.
    caption->setPosition({at.x + (on ? -0.17f : 0.17f), at.y + 0.01f, at.z - 0.02f});
  }
  if (const eng::Sprite* s = on ? onLook : offLook) object()->setSprite(s);
  if (icon)
    if (const eng::Sprite* s = on ? iconOn : iconOff) icon->setSprite(s);
}

void settingToggle::showAll() {
  eng::Engine* e = eng::engineOrNull();
  if (!e) return;
  for (auto& o : e->objects())
    if (!o->destroyed())
      if (auto* t = o->get<settingToggle>()) t->show();
}

void firstTimeNote::start() {
  // Only the key's presence counts, so even a stored 0 keeps the note hidden.
  if (key.empty() || eng::store().hasKey(key)) {
    object()->setActive(false);
    return;
  }
  // Presses made before this point don't dismiss the note; only a later change in the count does.
  presses_ = eng::E().pressCount();
}

void firstTimeNote::update() {
  if (eng::E().pressCount() == presses_) return;
  eng::store().setInt(key, 1);
  object()->setActive(false);
}

void backKey::run() {
  auto& e = eng::E();
  for (const Rule& r : rules) {
    if (!r.when.empty() && !e.findActivePath(r.when)) continue;
    if (r.holds && !r.holds()) continue;
    eng::Object* b = r.tap.empty() ? nullptr : e.findActivePath(r.tap);
    // A matching rule ends the search even when its button is missing or inactive, so later rules
    // never run in its place.
    if (!b) return;
    // The size is read again on each pass because a handler may change the list, and a destroyed
    // button gets no further taps.
    for (size_t i = 0; i < b->behaviours().size(); ++i) {
      eng::Behaviour* h = b->behaviours()[i].get();
      if (h->enabled && !b->destroyed()) h->onTap();
    }
    return;
  }
}

void backKey::dispatch() {
  if (eng::Object* o = eng::E().find("backKey"))
    if (auto* k = o->get<backKey>()) k->run();
}

}  // namespace game
