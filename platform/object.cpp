#include "platform/object.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"

namespace eng {

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

void Object::setName(std::string_view n) {
  if (n == name_) return;
  std::string old = std::move(name_);
  name_ = n;
  if (registered_) E().renamed(this, old);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::setActive(bool a) {
  if (a == active_) return;
  active_ = a;
  E().markVisual();
}

void Object::detachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  Vec3 wp = position();
  Vec3 ws = worldScale();
  float wr = worldRotation();
  detachFromParent();
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keepWorld) {
    setPosition(wp);
    Vec3 ps = p ? p->worldScale() : Vec3{1, 1, 1};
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

Object* Object::descendant(std::string_view n) const {
  for (Object* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == n) return c;
    if (Object* d = c->descendant(n)) return d;
  }
  return nullptr;
}

void Object::setLocalPosition(Vec3 p) {
  if (p == pos_) return;
  pos_ = p;
  E().markVisual();
}

Vec3 Object::position() const {
  if (!parent_) return pos_;
  Vec3 pp = parent_->position();
  Vec3 ps = parent_->worldScale();
  return {pp.x + ps.x * pos_.x, pp.y + ps.y * pos_.y, pp.z + ps.z * pos_.z};
}

void Object::setPosition(Vec3 p) {
  if (!parent_) return setLocalPosition(p);
  Vec3 pp = parent_->position();
  Vec3 ps = parent_->worldScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  setLocalPosition({div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)});
}

void Object::setLocalScale(Vec3 s) {
  if (s == scale_) return;
  scale_ = s;
  E().markVisual();
}

Vec3 Object::worldScale() const {
  Vec3 s = scale_;
  for (const Object* o = parent_; o; o = o->parent_) {
    s.x *= o->scale_.x;
    s.y *= o->scale_.y;
    s.z *= o->scale_.z;
  }
  return s;
}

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
  if (hasSprite_ && s == sprite_) return;
  hasSprite_ = true;
  sprite_ = s;
  E().markVisual();
}

void Object::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  E().markVisual();
}

void Object::setOrder(int o) {
  if (o == order_) return;
  order_ = o;
  E().markVisual();
}

void Object::setText(std::string_view t) {
  if (hasText_ && t == text_) return;
  hasText_ = true;
  text_.assign(t.data(), t.size());
  E().markVisual();
}

void Object::setText(long long v) {
  char buf[24];
  int n = std::snprintf(buf, sizeof buf, "%lld", v);
  setText(std::string_view(buf, static_cast<size_t>(n)));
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
}

void Object::setCamera(float halfHeight) {
  camSize_ = halfHeight;
  E().markVisual();
}

void Object::attach(std::unique_ptr<Behaviour> b) {
  b->obj_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  if (registered_) E().attached(raw);
}

}  // namespace eng
