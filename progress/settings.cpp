#include "progress/settings.h"

#include "platform/inspect.h"
#include "platform/store.h"

namespace game {

bool settings::sound = true;

void settings::resetStatics() { sound = true; }

void settings::registerFields() { eng::inspectBool("settings.sound", &sound); }

void settings::load() {
  auto& s = eng::store();
  sound = !s.hasKey(kSoundKey) || s.getInt(kSoundKey) != 0;
  if (eng::Engine* e = eng::engineOrNull()) e->setSoundOn(sound);
}

void settings::setSound(bool on) {
  sound = on;
  eng::store().setInt(kSoundKey, on ? 1 : 0);
  eng::E().setSoundOn(on);
}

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

void soundToggle::onTap() {
  settings::setSound(!settings::sound);
  // Heard only when it has just been switched on.
  eng::E().playSound(clip);
  show();
}

void soundToggle::show() {
  if (caption) {
    // The word sits on the side the knob has left.
    const eng::Vec3 at = object()->position();
    caption->setText(settings::sound ? "ON" : "OFF");
    caption->setPosition({at.x + (settings::sound ? -0.17f : 0.17f), at.y + 0.01f, at.z - 0.02f});
  }
  if (const eng::Sprite* s = settings::sound ? onLook : offLook) object()->setSprite(s);
  if (icon)
    if (const eng::Sprite* s = settings::sound ? iconOn : iconOff) icon->setSprite(s);
}

void firstTimeNote::start() {
  if (key.empty() || eng::store().hasKey(key)) {
    object()->setActive(false);
    return;
  }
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
    if (!b) return;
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
