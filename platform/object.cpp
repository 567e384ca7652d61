/*
 * Holds the state of a scene object and tells the engine what its changes affect. World position,
 * world scale and hierarchy activity are worked out on demand from the parent chain, kept, and
 * dropped down the subtree when the object or an ancestor changes. Setters compare first where
 * they can, then store the value, drop the caches that depend on it and notify the engine. Names,
 * colliders and behaviours are reported individually only once the object is registered.
 */
#include "platform/object.h"

#include <algorithm>
#include <charconv>

#include "platform/engine.h"

namespace eng {

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

void Object::setName(std::string_view n) {
  if (n == name_) return;
  std::string old = std::move(name_);
  name_ = n;
  // The name is already replaced here, so the engine gets the old one separately, and the
  // behaviours' onRenamed reads the new one.
  if (registered_) E().renamed(this, old);
  for (auto& b : behaviours_) b->onRenamed();
}

void Object::refreshActive() const {
  // An object switched off itself is inactive without asking its parent, which may stay stale.
  // That answer holds whatever the parent does, so it does no harm that invalidateActive stops at
  // a stale parent.
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
  activeKnown_ = true;
}

void Object::invalidateActive() {
  if (!activeKnown_) return;
  activeKnown_ = false;
  for (Object* c : children_) c->invalidateActive();
}

// The same arithmetic, in the same order, as computing it afresh each time,
// so cached and uncached results agree to the last bit.
void Object::refreshWorld() const {
  if (!parent_) {
    worldPos_ = pos_;
    worldScale_ = scale_;
  } else {
    // Asking the parent refreshes it first, so an object with known world values has ancestors
    // with known ones; the early return in invalidateWorld depends on this.
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->worldScale();
    // Parent at x 10 with scale 2 and local x 3 gives world x 16.
    worldPos_ = {pp.x + ps.x * pos_.x, pp.y + ps.y * pos_.y, pp.z + ps.z * pos_.z};
    Vec3 s = scale_;
    // Multiplies from the object outwards instead of using `ps`, since floats grouped differently
    // can round differently.
    for (const Object* o = parent_; o; o = o->parent_) {
      s.x *= o->scale_.x;
      s.y *= o->scale_.y;
      s.z *= o->scale_.z;
    }
    worldScale_ = s;
  }
  worldKnown_ = true;
}

void Object::invalidateWorld() {
  if (!worldKnown_) return;
  worldKnown_ = false;
  ++changes_;
  if (hasCollider_) E().collidersChanged();
  for (Object* c : children_) c->invalidateWorld();
}

void Object::setActive(bool a) {
  if (a == active_) return;
  active_ = a;
  invalidateActive();
  E().activityChanged();
  E().markVisual();
}

void Object::detachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  // Keeps the siblings' order, which decides what child and descendant find first.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
  invalidateWorld();
  invalidateActive();
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  // Taken while the old parent is still linked; after the detach these would be computed from
  // other ancestors.
  Vec3 wp = position();
  Vec3 ws = worldScale();
  float wr = worldRotation();
  detachFromParent();
  parent_ = p;
  if (p) p->children_.push_back(this);
  invalidateWorld();
  invalidateActive();
  E().activityChanged();
  if (keepWorld) {
    setPosition(wp);
    Vec3 ps = p ? p->worldScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the parent's
    // scale is 0, the world value is stored undivided.
    setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                   ps.z != 0 ? ws.z / ps.z : ws.z});
    setRotation(wr - (p ? p->worldRotation() : 0.0f));
  }
  E().markVisual();
}

Object* Object::child(std::string_view n) const {
  for (Object* c : children_)
    if (!c->destroyed_ && c->name_ == n) return c;
  return nullptr;
}

// A child's subtree is searched before its next sibling, so a match deep in the first child wins
// over the second child itself. A destroyed child hides its whole subtree.
Object* Object::descendant(std::string_view n) const {
  for (Object* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == n) return c;
    if (Object* d = c->descendant(n)) return d;
  }
  return nullptr;
}

void Object::changeLocalPosition(Vec3 p) {
  pos_ = p;
  // Counted here as well because invalidateWorld returns before counting when the place is already
  // stale. One move can thus add 2, so compare the count only for equality.
  ++changes_;
  invalidateWorld();
  E().markVisual();
}

// The inverse of refreshWorld: world x 16 under a parent at 10 with scale 2 gives local x 3. A
// zero scale leaves the difference undivided.
void Object::setPosition(Vec3 p) {
  if (!parent_) return setLocalPosition(p);
  Vec3 pp = parent_->position();
  Vec3 ps = parent_->worldScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  setLocalPosition({div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)});
}

void Object::changeLocalScale(Vec3 s) {
  scale_ = s;
  ++changes_;
  invalidateWorld();
  E().markVisual();
}

// No cache is dropped, because world position and scale do not depend on rotation and
// worldRotation sums the chain on each call.
void Object::setRotation(float deg) {
  if (deg == rotZ_) return;
  rotZ_ = deg;
  E().markVisual();
}

void Object::setTurnY(float deg) {
  if (deg == rotY_) return;
  rotY_ = deg;
  E().markVisual();
}

float Object::worldRotation() const {
  float r = 0;
  for (const Object* o = this; o; o = o->parent_) r += o->rotZ_;
  return r;
}

void Object::setSprite(const Sprite* s) {
  // hasSprite_ is tested too, so a first call with nullptr still gives the object a renderer.
  if (hasSprite_ && s == sprite_) return;
  hasSprite_ = true;
  sprite_ = s;
  E().markVisual();
}

void Object::changeColor(Color c) {
  color_ = c;
  ++changes_;
  E().markVisual();
}

void Object::setOrder(int o) {
  if (o == order_) return;
  order_ = o;
  if (hasCollider_) E().collidersChanged();  // order breaks ties between overlapping colliders
  E().markVisual();
}

void Object::setBleed(bool x, bool y) {
  if (x == bleedX_ && y == bleedY_) return;
  bleedX_ = x;
  bleedY_ = y;
  E().markVisual();
}

void Object::setText(std::string_view t) {
  if (hasText_ && t == text_) return;
  hasText_ = true;
  text_.assign(t.data(), t.size());
  E().markVisual();
}

void Object::setText(long long v) {
  // Balances set their labels every tick: to_chars, not printf's machinery.
  char buf[24];
  // The longest value, -9223372036854775808, takes 20 characters, so the buffer suffices and the
  // error code needs no test. to_chars adds no NUL, hence the length from r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  setText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void Object::setTextStyle(const TextStyle& s) {
  style_ = s;
  hasText_ = true;
  E().markVisual();
}

void Object::setCollider(float w, float h) {
  hasCollider_ = true;
  colW_ = w;
  colH_ = h;
  // removeCollider leaves inColliderList_ set, so giving the object a collider again does not list
  // it twice.
  if (registered_ && !inColliderList_) {
    inColliderList_ = true;
    E().colliderAdded(this);
  }
  E().collidersChanged();
}

void Object::removeCollider() {
  if (!hasCollider_) return;
  hasCollider_ = false;
  E().collidersChanged();
}

void Object::setCamera(float halfHeight) {
  camSize_ = halfHeight;
  E().activityChanged();
  E().markVisual();
}

void Object::attach(std::unique_ptr<Behaviour> b) {
  b->obj_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  if (registered_) E().attached(raw);
}

}  // namespace eng
