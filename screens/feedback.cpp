/*
 * Runs short animations counted in ticks. Each one works from values captured at its beginning and
 * from its own tick counter, not from the last frame, so small errors cannot add up. popIn and
 * countUp capture theirs in start(), which must run before update(); beatenDog does so on the
 * first update that finds key_stop no longer negative. Once its counter passes the end, each
 * leaves its objects alone.
 */
#include "screens/feedback.h"

#include <cmath>

#include "board/tab3.h"
#include "platform/strings.h"

namespace game {

namespace {

// 0 -> 1 with a small overshoot at the end ("back out" easing).
float backOut(float k) {
  // With s at 1.7 the curve starts at 0, peaks near 1.10 at about k = 0.58 and settles at exactly
  // 1.
  const float s = 1.7f;
  k -= 1;
  return 1 + (s + 1) * k * k * k + s * k * k;
}

float clamp01(float k) { return k < 0 ? 0 : (k > 1 ? 1 : k); }

}  // namespace

// ---------------------------------------------------------------- popIn

void popIn::start() {
  base_ = object()->localScale();
  color_ = object()->color();
  object()->setColor({color_.r, color_.g, color_.b, 0});
}

void popIn::update() {
  if (done()) return;
  ++t_;
  const float k = clamp01(static_cast<float>(t_ - delay) / static_cast<float>(ticks));
  if (t_ <= delay) return;
  const float s = from + (1 - from) * backOut(k);
  object()->setLocalScale({base_.x * s, base_.y * s, base_.z});
  // Opacity runs 2.5 times faster than the scale, so it is full at k = 0.4 and the overshoot is
  // seen undimmed.
  object()->setColor({color_.r, color_.g, color_.b, color_.a * clamp01(k * 2.5f)});
}

// ---------------------------------------------------------------- countUp

void countUp::start() {
  if (!twin) return;
  const std::string& t = twin->text();
  const size_t plus = t.find('+');
  target_ = 0;
  // Reading stops at the first non-digit, and text without a plus counts to 0. The limit is tested
  // before each digit is added, so the target never exceeds 999999999 and fits an int.
  if (plus != std::string::npos)
    for (size_t i = plus + 1; i < t.size() && t[i] >= '0' && t[i] <= '9' && target_ < 100000000; ++i)
      target_ = target_ * 10 + (t[i] - '0');
  color_ = twin->color();
  twin->setColor({color_.r, color_.g, color_.b, 0});
  object()->setText("+0");
}

void countUp::update() {
  if (!twin || t_ > delay + ticks) return;
  ++t_;
  if (t_ > delay + ticks) {
    // The twin, with the real text, takes over.
    twin->setColor(color_);
    object()->setActive(false);
    return;
  }
  const float k = clamp01(static_cast<float>(t_ - delay) / static_cast<float>(ticks));
  // Fast at first, slow at the end: halfway through, a target of 36 already shows 27.
  const float eased = 1 - (1 - k) * (1 - k);
  const int v = static_cast<int>(std::lround(eased * static_cast<float>(target_)));
  if (v == last_) return;
  last_ = v;
  object()->setText(eng::numbered("+", v));
}

// ---------------------------------------------------------------- beatenDog

void beatenDog::update() {
  tab3* board = tab3::current;
  if (!dog || !standIn || !board) return;
  if (t_ < 0) {
    // The winning move starts the countdown to the victory screen.
    if (board->key_stop < 0) return;
    t_ = 0;
    at_ = dog->position();
    standIn->setSprite(dog->sprite());
    standIn->setPosition(at_);
    standIn->setActive(true);
    eng::Color c = dog->color();
    dog->setColor({c.r, c.g, c.b, 0});
  }
  // The fade ends at tick 134 and the stars go off at 140, so both have reached their last state
  // before updates stop.
  if (t_ > 150) return;
  ++t_;
  eng::Object* o = standIn;
  const float t = static_cast<float>(t_);
  if (t_ <= 24) {
    // The blow lands: a squash and a shake, flushed red.
    const float k = t / 24.0f;
    const float shake = std::sin(t * 1.9f) * 0.07f * (1 - k);
    o->setPosition({at_.x + shake, at_.y - 0.06f * std::sin(k * 3.1416f), at_.z});
    o->setLocalScale({1 + 0.18f * (1 - k), 1 - 0.22f * (1 - k), 1});
    o->setColor({1, 0.55f + 0.45f * k, 0.55f + 0.45f * k, 1});
  } else {
    // Dizzy: it tips over and sinks away, fading.
    const float k = clamp01((t - 24) / 110.0f);
    o->setRotation(-28.0f * std::sin(k * 1.5708f) + 6.0f * std::sin(t * 0.25f) * (1 - k));
    o->setPosition({at_.x, at_.y - 0.5f * k * k, at_.z});
    const float s = 1 - 0.25f * k;
    o->setLocalScale({s, s, 1});
    o->setColor({1, 1, 1, 1 - k * k});
  }
  for (int i = 0; i < 3; ++i) {
    eng::Object* s = stars[i];
    if (!s) continue;
    const bool on = t_ > 18 && t_ < 140;
    if (s->activeInHierarchy() != on) s->setActive(on);
    if (!on) continue;
    // The angle is in radians; 2.094 is a third of a turn, which spaces the three stars evenly.
    const float a = t * 0.12f + static_cast<float>(i) * 2.094f;
    s->setPosition({at_.x + 0.55f * std::cos(a), at_.y + 0.55f + 0.14f * std::sin(a), at_.z - 0.1f});
    s->setRotation(t * 6.0f);
  }
}

}  // namespace game
