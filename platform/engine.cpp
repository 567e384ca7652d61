#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/backend.h"
#include "platform/store.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

std::deque<Clip>& clips() {
  static std::deque<Clip> c;
  return c;
}

// Pointer paths are walked in steps well under half a board cell (0.64 x 0.7
// world units), so a fast drag cannot jump over a cell between two samples.
constexpr float kHoverStep = 0.15f;
}  // namespace

Engine& E() {
  if (!g_engine) {
    std::fprintf(stderr, "pawchain: engine used before it was created\n");
    std::abort();
  }
  return *g_engine;
}
void setEngine(Engine* e) { g_engine = e; }
Engine* engineOrNull() { return g_engine; }

const Clip* defineClip(std::string_view name) {
  for (auto& c : clips())
    if (c.name == name) return &c;
  Clip& c = clips().emplace_back();
  c.name = name;
  c.id = static_cast<int>(clips().size()) - 1;
  return &c;
}
const Clip* clipById(int id) {
  return id >= 0 && id < clipCount() ? &clips()[static_cast<size_t>(id)] : nullptr;
}
int clipCount() { return static_cast<int>(clips().size()); }

Engine::Engine() {
  if (!g_engine) g_engine = this;
  objects_.reserve(512);
  behaviours_.reserve(512);
  updating_.reserve(512);
  fixing_.reserve(512);
  boxes_.reserve(512);
}

Engine::~Engine() {
  clearScene();
  if (g_engine == this) g_engine = nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder b) { builders_[std::move(name)] = std::move(b); }

bool Engine::hasScene(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> v;
  for (auto& [k, _] : builders_) v.push_back(k);
  std::sort(v.begin(), v.end());
  return v;
}

void Engine::loadScene(std::string_view name) { pendingScene_ = name; }

bool Engine::loadSceneNow(std::string_view name) {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) return false;
  clearScene();
  scene_ = name;
  {
    auto m = sceneMusic_.find(scene_);
    setMusicTune(m != sceneMusic_.end() ? std::string_view(m->second) : std::string_view());
  }
  building_ = true;
  it->second();
  building_ = false;
  awakeAll();
  markVisual();
  if (observer_) observer_->sceneLoaded(scene_);
  return true;
}

void Engine::clearScene() {
  routines_.clear();
  delayed_.clear();
  behaviours_.clear();
  unstarted_.clear();
  byName_.clear();
  hovered_ = nullptr;
  pressed_ = nullptr;
  colliders_.clear();
  boxes_.clear();
  pins_.clear();
  grown_.clear();
  hitResult_ = nullptr;
  camera_ = nullptr;
  activityChanged();
  // Children are owned by the engine too; drop the links first so no
  // destructor walks a freed parent.
  for (auto& o : objects_) {
    o->parent_ = nullptr;
    o->children_.clear();
  }
  objects_.clear();
  anyDestroyed_ = false;
  listsStale_ = waitingStale_ = true;
}

// ---------------------------------------------------------------- objects

void Engine::registerObject(Object* o) {
  o->registered_ = true;
  o->serial_ = nextSerial_++;
  byName_[o->name_].push_back(o);
}

Object* Engine::create(std::string_view name, Object* parent) {
  auto up = std::make_unique<Object>(std::string(name));
  Object* o = up.get();
  objects_.push_back(std::move(up));
  registerObject(o);
  if (parent) o->setParent(parent, false);
  markVisual();
  return o;
}

void Engine::colliderAdded(Object* o) {
  // Kept in creation order (colliders are nearly always set right after create).
  auto pos = colliders_.end();
  while (pos != colliders_.begin() && (*(pos - 1))->serial_ > o->serial_) --pos;
  colliders_.insert(pos, o);
}

void Engine::attached(Behaviour* b) {
  behaviours_.push_back(b);
  unstarted_.push_back(b);
  waitingStale_ = true;
}

void Engine::awakeAll() {
  // Index loop: awake may create more objects.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Behaviour* b = unstarted_[i];
    if (!b->awoken_ && !b->obj_->destroyed_) {
      b->awoken_ = true;
      b->awake();
    }
  }
}

Object* Engine::instantiate(const Template& t, Vec3 pos, float rotDeg) {
  size_t from = unstarted_.size();
  Object* root = t();
  if (!root) return nullptr;
  root->setPosition(pos);
  root->setRotation(rotDeg);
  // Only the new tree awakes now; the rest keeps its creation order.
  if (!building_) {
    for (size_t i = from; i < unstarted_.size(); ++i) {
      Behaviour* b = unstarted_[i];
      if (!b->awoken_ && !b->obj_->destroyed_) {
        b->awoken_ = true;
        b->awake();
      }
    }
  }
  return root;
}

void Engine::markDestroyed(Object* o) {
  if (o->destroyed_) return;
  o->destroyed_ = true;
  anyDestroyed_ = true;
  activityChanged();
  auto it = byName_.find(o->name_);
  if (it != byName_.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
  }
  if (hovered_ == o) hovered_ = nullptr;
  if (pressed_ == o) pressed_ = nullptr;
  for (Object* c : o->children_) markDestroyed(c);
  markVisual();
}

void Engine::destroy(Object* o, float delaySeconds) {
  if (!o || o->destroyed_) return;
  if (delaySeconds <= 0) {
    markDestroyed(o);
    return;
  }
  auto t = static_cast<int64_t>(std::llround(static_cast<double>(delaySeconds) * kTicksPerSecond));
  // Counted from the end of the current tick when called inside one.
  delayed_.push_back({o, std::max<int64_t>(1, t) + (inTick_ ? 1 : 0)});
}

void Engine::removeDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  listsStale_ = waitingStale_ = true;
  auto dead = [](Behaviour* b) { return b->obj_->destroyed_; };
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const Routine& r) { return r.owner->obj_->destroyed_; }),
                  routines_.end());
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return d.obj->destroyed_; }),
                 delayed_.end());
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](Object* o) { return o->destroyed_; }),
                   colliders_.end());
  pins_.erase(std::remove_if(pins_.begin(), pins_.end(), [](const Pin& p) { return p.obj->destroyed_; }), pins_.end());
  grown_.erase(std::remove_if(grown_.begin(), grown_.end(), [](const Grown& g) { return g.obj->destroyed_; }),
               grown_.end());
  if (hitResult_ && hitResult_->destroyed_) hitResult_ = nullptr;
  if (camera_ && camera_->destroyed_) camera_ = nullptr;
  for (auto& o : objects_)
    if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) o->detachFromParent();
  for (auto& o : objects_)
    if (o->destroyed_) {
      o->parent_ = nullptr;
      o->children_.clear();
    }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<Object>& o) { return o->destroyed_; }),
                 objects_.end());
}

void Engine::renamed(Object* o, const std::string& oldName) {
  if (o->destroyed_) return;
  auto it = byName_.find(oldName);
  if (it != byName_.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
  }
  auto& v = byName_[o->name_];
  auto pos = std::find_if(v.begin(), v.end(), [&](Object* x) { return x->serial_ > o->serial_; });
  v.insert(pos, o);
}

Object* Engine::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  for (Object* o : it->second)
    if (!o->destroyed_ && o->activeInHierarchy()) return o;
  return nullptr;
}

namespace {
Object* descendantPath(Object* root, std::string_view path, bool needActive) {
  // `path` is "B" or "B/C": B anywhere under root, then C anywhere under B.
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::vector<Object*> stack(root->children().rbegin(), root->children().rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroyed()) continue;
    if (o->name() == head && (!needActive || o->activeInHierarchy())) {
      if (slash == std::string_view::npos) return o;
      if (Object* r = descendantPath(o, path.substr(slash + 1), needActive)) return r;
    }
    for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(*c);
  }
  return nullptr;
}
}  // namespace

Object* Engine::findAny(std::string_view path) const {
  size_t slash = path.find('/');
  std::string head(path.substr(0, slash));
  auto it = byName_.find(head);
  if (it == byName_.end()) return nullptr;
  Object* firstAny = nullptr;
  for (Object* o : it->second) {
    if (o->destroyed_) continue;
    Object* r = slash == std::string_view::npos ? o : descendantPath(o, path.substr(slash + 1), false);
    if (!r) continue;
    if (r->activeInHierarchy()) return r;
    if (!firstAny) firstAny = r;
  }
  return firstAny;
}

Object* Engine::findActivePath(std::string_view path) const {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return find(path);
  auto it = byName_.find(std::string(path.substr(0, slash)));
  if (it == byName_.end()) return nullptr;
  for (Object* o : it->second) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    if (Object* r = descendantPath(o, path.substr(slash + 1), true)) return r;
  }
  return nullptr;
}

// ---------------------------------------------------------------- time

void Engine::startRoutine(Behaviour* owner, std::function<bool()> step) {
  routines_.push_back({owner, std::move(step)});
}

namespace {
inline bool runnable(const Behaviour* b, const Object* o) {
  return b->enabled && !o->destroyed() && o->activeInHierarchy();
}
}  // namespace

void Engine::listRunnable() {
  updating_.clear();
  fixing_.clear();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    const Object* o = b->obj_;
    // `enabled` is left to the call: it is a plain field that may change any time.
    if (!b->started_ || o->destroyed_ || !o->activeInHierarchy()) continue;
    if (!b->noUpdate_) updating_.push_back({b, static_cast<uint32_t>(i)});
    if (!b->noFixedUpdate_) fixing_.push_back({b, static_cast<uint32_t>(i)});
  }
  listedAt_ = activityVersion_;
  listsStale_ = false;
}

// Calls `call` on every started, runnable behaviour in creation order, as a
// scan of all of them would, going over the listed ones only. While
// activity has not changed, a listed behaviour's object is still active and
// not destroyed, so only `enabled` is asked. An object switched on (or off,
// or destroyed) by one of the calls changes activity: from there on the
// rest is scanned in full, so a behaviour it woke up is still called in
// this loop, where a scan would reach it.
template <class Call>
void Engine::runListed(const std::vector<Listed>& listed, bool Behaviour::*skip, Call call) {
  if (listsStale_ || listedAt_ != activityVersion_) listRunnable();
  const size_t n = behaviours_.size();
  size_t from = 0;
  for (const Listed& l : listed) {
    if (activityVersion_ != listedAt_) break;
    from = static_cast<size_t>(l.at) + 1;
    // One that turned out to have no such step since the lists were made
    // only calls the empty default once more.
    if (l.b->enabled) call(l.b);
  }
  if (activityVersion_ == listedAt_) return;
  for (size_t i = from; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && !(b->*skip) && runnable(b, b->obj_)) call(b);
  }
}

void Engine::type(Typed::Kind kind, std::string text) {
  if (observer_ && kind == Typed::Chars) {
    // As a script line: one word, nothing a script would read as a comment
    // or as a key's name (see the script's `type`).
    std::string word;
    for (char c : text)
      if (static_cast<unsigned char>(c) > ' ' && c != '#' && c != '<') word += c;
    if (!word.empty()) observer_->command("type " + word);
  } else if (observer_ && (kind == Typed::Erase || kind == Typed::Enter)) {
    observer_->command(kind == Typed::Erase ? "type <backspace>" : "type <enter>");
  }
  typedQueue_.push_back({kind, std::move(text)});
}

void Engine::wantText(bool on) {
  if (backend_) backend_->textInput(on);
}

void Engine::tick() {
  inTick_ = true;
  // 1. Fixed steps: 0.02 s each, i.e. 5 per 6 frame ticks, kept exact in integers.
  fixedAcc_ += 5;
  while (fixedAcc_ >= 6) {
    fixedAcc_ -= 6;
    ++fixedSteps_;
    runListed(fixing_, &Behaviour::noFixedUpdate_, [](Behaviour* b) { b->fixedUpdate(); });
  }

  // 2. A new screen shape, then the pointer events queued since the last
  // tick, in order.
  if (shapeWaiting_) applyScreenShape();
  if (!events_.empty()) {
    lastInput_ = ticks_;
    dispatching_.swap(events_);
    for (const PointerEvent& e : dispatching_) dispatchPointer(e);
    dispatching_.clear();
  } else if (pointerKnown_) {
    // Objects may have moved under a resting pointer.
    setHovered(hitTest(pointerWorld()));
  }
  // Typed text, for this tick's updates only.
  typedNow_.clear();
  if (!typedQueue_.empty()) {
    lastInput_ = ticks_;
    typedNow_.swap(typedQueue_);
  }
  // The back action, after the pointer: one handler call per request.
  if (backs_ > 0) {
    lastInput_ = ticks_;
    lastPress_ = ticks_;
    for (int n = std::exchange(backs_, 0); n > 0; --n)
      if (backHandler_) backHandler_();
  }

  // 3. Starts, in creation order, for behaviours whose object is active.
  if (!unstarted_.empty() && (waitingStale_ || waitingAt_ != activityVersion_)) {
    waitingStale_ = false;
    waitingAt_ = activityVersion_;
    bool waitsForEnabled = false;
    size_t n = unstarted_.size();
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = unstarted_[i];
      Object* o = b->obj_;
      if (o->destroyed_) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
      }
      if (runnable(b, o)) {
        b->started_ = true;
        listsStale_ = true;
        b->start();
      } else {
        if (!b->enabled && !o->destroyed_ && o->activeInHierarchy()) waitsForEnabled = true;
        unstarted_[keep++] = b;
      }
    }
    // Starts may have added behaviours after position n: keep them.
    for (size_t i = n; i < unstarted_.size(); ++i) unstarted_[keep++] = unstarted_[i];
    unstarted_.resize(keep);
    if (waitsForEnabled) waitingStale_ = true;
  }

  // 4. Updates, in creation order. Behaviours added during this loop wait
  // for their start in the next tick.
  runListed(updating_, &Behaviour::noUpdate_, [](Behaviour* b) { b->update(); });

  // 5. End-of-frame routines.
  if (!routines_.empty()) {
    for (size_t i = 0; i < routines_.size();) {
      Routine& r = routines_[i];
      Object* o = r.owner->obj_;
      if (o->destroyed_) {
        routines_.erase(routines_.begin() + static_cast<long>(i));
        continue;
      }
      if (runnable(r.owner, o) && !r.step()) {
        routines_.erase(routines_.begin() + static_cast<long>(i));
        continue;
      }
      ++i;
    }
  }

  // 6. Destroys take effect.
  if (!delayed_.empty()) {
    for (auto& d : delayed_)
      if (--d.ticksLeft <= 0) markDestroyed(d.obj);
  }
  removeDestroyed();

  ++ticks_;
  inTick_ = false;
  if (observer_) observer_->ticked();

  // Progress that could not be written yet is tried again now and then.
  if (Store* st = storeOrNull(); st && st->hasPending()) st->retryDue(ticks_);

  // 7. A requested scene load.
  if (!pendingScene_.empty()) {
    std::string s = std::move(pendingScene_);
    pendingScene_.clear();
    if (!loadSceneNow(s)) std::fprintf(stderr, "pawchain: no scene named \"%s\"\n", s.c_str());
  }
}

// ---------------------------------------------------------------- screen shape

void Engine::setScreenShape(const ScreenShape& s) {
  ScreenShape c = s;
  // A shape with no area (a window minimised, a page not laid out yet) is no shape.
  if (c.w <= 0 || c.h <= 0) return;
  auto inset = [](int v, int room) { return v < 0 ? 0 : v > room / 2 ? room / 2 : v; };
  c.top = inset(c.top, c.h);
  c.bottom = inset(c.bottom, c.h);
  c.left = inset(c.left, c.w);
  c.right = inset(c.right, c.w);
  if (c == wantedShape_) return;
  if (observer_) observer_->screen(c);
  wantedShape_ = c;
  shapeWaiting_ = wantedShape_ != shape_;
}

namespace {
// Virtual-screen units per point of a screen of this shape: the 9:16 frame
// fits inside it.
double unitsPerPoint(const ScreenShape& s) {
  double k = std::min(static_cast<double>(s.w) / Engine::kScreenW, static_cast<double>(s.h) / Engine::kScreenH);
  return 1.0 / k;
}
}  // namespace

ScreenRect Engine::visibleScreen() const {
  double u = unitsPerPoint(shape_);
  double extraW = (shape_.w * u - kScreenW) / 2, extraH = (shape_.h * u - kScreenH) / 2;
  return {static_cast<float>(-extraW), static_cast<float>(-extraH), static_cast<float>(kScreenW + extraW),
          static_cast<float>(kScreenH + extraH)};
}

ScreenRect Engine::safeScreen() const {
  double u = unitsPerPoint(shape_);
  ScreenRect r = visibleScreen();
  r.left += static_cast<float>(shape_.left * u);
  r.right -= static_cast<float>(shape_.right * u);
  r.top += static_cast<float>(shape_.top * u);
  r.bottom -= static_cast<float>(shape_.bottom * u);
  return r;
}

namespace {
// Moves an object up by dy world units, whatever its parent's scale.
void moveBy(Object* o, float dy) {
  if (dy == 0) return;
  float k = o->parent() ? o->parent()->worldScale().y : 1.0f;
  Vec3 p = o->localPosition();
  o->setLocalPosition({p.x, p.y + (k != 0 ? dy / k : 0.0f), p.z});
}
}  // namespace

float Engine::edgeOffset(Edge edge) const {
  Object* cam = camera();
  float unitsPerPx = 2.0f * (cam ? cam->cameraSize() : 5.0f) / kScreenH;
  ScreenRect safe = safeScreen();
  // Screen y grows downwards, world y upwards.
  return edge == Edge::Top ? -safe.top * unitsPerPx : -(safe.bottom - kScreenH) * unitsPerPx;
}

void Engine::pinToEdge(Object* o, Edge edge) {
  if (!o) return;
  for (const Pin& p : pins_)
    if (p.obj == o) return;  // pinned already: once is enough
  float off = edgeOffset(edge);
  moveBy(o, off);
  pins_.push_back({o, edge, off});
}

void Engine::growWithScreen(Object* o) {
  if (!o || !o->hasCollider()) return;
  grown_.push_back({o, o->colliderW(), o->colliderH()});
  growCollider(grown_.back());
}

void Engine::growCollider(const Grown& g) const {
  Object* cam = camera();
  float unitsPerPx = 2.0f * (cam ? cam->cameraSize() : 5.0f) / kScreenH;
  ScreenRect v = visibleScreen();
  Vec3 sc = g.obj->worldScale();
  float extraW = (v.right - v.left - kScreenW) * unitsPerPx, extraH = (v.bottom - v.top - kScreenH) * unitsPerPx;
  float kx = sc.x != 0 ? std::fabs(sc.x) : 1.0f, ky = sc.y != 0 ? std::fabs(sc.y) : 1.0f;
  g.obj->setCollider(g.w + extraW / kx, g.h + extraH / ky);
}

void Engine::applyScreenShape() {
  shapeWaiting_ = false;
  if (shape_ == wantedShape_) return;
  shape_ = wantedShape_;
  for (Pin& pin : pins_) {
    if (pin.obj->destroyed_) continue;
    float off = edgeOffset(pin.edge);
    moveBy(pin.obj, off - pin.applied);
    pin.applied = off;
  }
  for (const Grown& g : grown_)
    if (!g.obj->destroyed_) growCollider(g);
  markVisual();
}

// ---------------------------------------------------------------- pointer

void Engine::pointerMove(float sx, float sy) {
  if (observer_) observer_->pointer(InputObserver::Pointer::Move, sx, sy);
  events_.push_back({PointerEvent::Move, sx, sy});
  qx_ = sx;
  qy_ = sy;
}
void Engine::pointerDown(float sx, float sy) {
  if (observer_) observer_->pointer(InputObserver::Pointer::Down, sx, sy);
  events_.push_back({PointerEvent::Down, sx, sy});
  qx_ = sx;
  qy_ = sy;
}
void Engine::pointerUp(float sx, float sy) {
  if (observer_) observer_->pointer(InputObserver::Pointer::Up, sx, sy);
  events_.push_back({PointerEvent::Up, sx, sy});
  qx_ = sx;
  qy_ = sy;
}

Object* Engine::camera() const {
  if (cameraSeen_ == cameraVersion_) return camera_;
  camera_ = nullptr;
  for (auto& o : objects_)
    if (o->camSize_ > 0 && !o->destroyed_ && o->activeInHierarchy()) {
      camera_ = o.get();
      break;
    }
  cameraSeen_ = cameraVersion_;
  return camera_;
}

Vec3 Engine::screenToWorld(float sx, float sy) const {
  Object* cam = camera();
  Vec3 c = cam ? cam->position() : Vec3{0, 0, -10};
  float hh = cam ? cam->cameraSize() : 5.0f;
  float hw = hh * kScreenW / kScreenH;
  return {c.x + (sx / kScreenW * 2.0f - 1.0f) * hw, c.y - (sy / kScreenH * 2.0f - 1.0f) * hh, 0.0f};
}

void Engine::worldToScreen(Vec3 w, float& sx, float& sy) const {
  Object* cam = camera();
  Vec3 c = cam ? cam->position() : Vec3{0, 0, -10};
  float hh = cam ? cam->cameraSize() : 5.0f;
  float hw = hh * kScreenW / kScreenH;
  sx = ((w.x - c.x) / hw + 1.0f) * 0.5f * kScreenW;
  sy = (1.0f - (w.y - c.y) / hh) * 0.5f * kScreenH;
}

void Engine::screenToWorldExact(float sx, float sy, double& wx, double& wy) const {
  Object* cam = camera();
  Vec3 c = cam ? cam->position() : Vec3{0, 0, -10};
  double hh = cam ? cam->cameraSize() : 5.0;
  double hw = hh * kScreenW / kScreenH;
  wx = c.x + (static_cast<double>(sx) / kScreenW * 2.0 - 1.0) * hw;
  wy = c.y - (static_cast<double>(sy) / kScreenH * 2.0 - 1.0) * hh;
}

void Engine::worldToScreenExact(double wx, double wy, float& sx, float& sy) const {
  Object* cam = camera();
  Vec3 c = cam ? cam->position() : Vec3{0, 0, -10};
  double hh = cam ? cam->cameraSize() : 5.0;
  double hw = hh * kScreenW / kScreenH;
  sx = static_cast<float>(((wx - c.x) / hw + 1.0) * 0.5 * kScreenW);
  sy = static_cast<float>((1.0 - (wy - c.y) / hh) * 0.5 * kScreenH);
}

Object* Engine::hitTest(Vec3 p) const {
  // A resting pointer over a still board asks the same question every tick.
  if (hitVersion_ == colliderVersion_ && p == hitAt_) return hitResult_;
  // A drag asks it at every step of its path, the colliders unchanged: their
  // boxes are worked out once per change.
  if (boxesVersion_ != colliderVersion_) {
    boxes_.clear();
    for (Object* o : colliders_) {
      if (!o->hasCollider_ || o->destroyed_ || !o->activeInHierarchy()) continue;
      Vec3 wp = o->position();
      Vec3 ws = o->worldScale();
      boxes_.push_back({wp, std::fabs(o->colW_ * ws.x) * 0.5f, std::fabs(o->colH_ * ws.y) * 0.5f, o->order_,
                        o->serial_, o});
    }
    boxesVersion_ = colliderVersion_;
  }
  const HitBox* best = nullptr;
  for (const HitBox& b : boxes_) {
    if (std::fabs(p.x - b.at.x) > b.hw || std::fabs(p.y - b.at.y) > b.hh) continue;
    // Nearest the camera, then highest draw order, then latest created.
    if (!best || b.at.z < best->at.z ||
        (b.at.z == best->at.z && (b.order > best->order || (b.order == best->order && b.serial > best->serial))))
      best = &b;
  }
  hitVersion_ = colliderVersion_;
  hitAt_ = p;
  hitResult_ = best ? best->obj : nullptr;
  return hitResult_;
}

template <class F>
void Engine::send(Object* o, F f) {
  if (!o || o->destroyed_ || !o->activeInHierarchy()) return;
  size_t n = o->behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = o->behaviours_[i].get();
    if (b->enabled && !o->destroyed_) f(b);
  }
}

void Engine::setHovered(Object* o) {
  if (o == hovered_) return;
  Object* old = hovered_;
  hovered_ = o;
  if (old) send(old, [](Behaviour* b) { b->onLeave(); });
  if (o && o == hovered_) send(o, [](Behaviour* b) { b->onEnter(); });
}

void Engine::hoverAlong(Vec3 from, Vec3 to) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  int steps = static_cast<int>(std::ceil(dist / kHoverStep));
  if (steps > 4000) steps = 4000;  // a jump across the whole screen is ~70 steps
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    setHovered(hitTest({from.x + dx * t, from.y + dy * t, 0}));
  }
  if (steps == 0) setHovered(hitTest(to));
}

void Engine::dispatchPointer(const PointerEvent& e) {
  Vec3 to = screenToWorld(e.x, e.y);
  Vec3 from = pointerKnown_ ? pointerWorld() : to;
  px_ = e.x;
  py_ = e.y;
  pointerKnown_ = true;
  hoverAlong(from, to);
  switch (e.kind) {
    case PointerEvent::Move:
      break;
    case PointerEvent::Down:
      held_ = true;
      ++presses_;
      lastPress_ = ticks_;
      pressed_ = hovered_;
      send(pressed_, [](Behaviour* b) { b->onPress(); });
      break;
    case PointerEvent::Up: {
      held_ = false;
      Object* p = pressed_;
      pressed_ = nullptr;
      if (p) {
        send(p, [](Behaviour* b) { b->onRelease(); });
        if (p == hovered_) send(p, [](Behaviour* b) { b->onTap(); });
      }
      break;
    }
  }
}

// ---------------------------------------------------------------- audio, quit

void Engine::playSound(const Clip* c) {
  if (!c) return;
  if (hapticsOn_ && hapticSink_ && static_cast<size_t>(c->id) < haptics_.size() &&
      !haptics_[static_cast<size_t>(c->id)].empty())
    hapticSink_(haptics_[static_cast<size_t>(c->id)]);
  if (!soundOn_) return;
  ++sounds_;
  if (soundSink_) soundSink_(*c);
}

void Engine::setMusicTune(std::string_view tune) {
  if (tune == tune_) return;
  std::string_view before = musicNow();
  bool changed = before != (musicOn_ ? tune : std::string_view());
  tune_.assign(tune);
  if (changed && musicSink_) musicSink_(musicNow());
}

void Engine::setMusicOn(bool on) {
  if (on == musicOn_) return;
  musicOn_ = on;
  if (!tune_.empty() && musicSink_) musicSink_(musicNow());
}

void Engine::setMusicSink(std::function<void(std::string_view)> sink) {
  musicSink_ = std::move(sink);
  if (musicSink_) musicSink_(musicNow());
}

void Engine::setHaptic(const Clip* c, std::vector<int> pattern) {
  if (!c || c->id < 0) return;
  if (static_cast<size_t>(c->id) >= haptics_.size()) haptics_.resize(static_cast<size_t>(c->id) + 1);
  haptics_[static_cast<size_t>(c->id)] = std::move(pattern);
}

void Engine::applicationQuit() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (runnable(b, b->obj_)) b->onApplicationQuit();
  }
  if (Store* st = storeOrNull()) st->flush();
}

}  // namespace eng
