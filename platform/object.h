#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sprites.h"

namespace eng {

class Object;

// Game logic attaches behaviours to objects. The engine calls the hooks;
// a switched-off behaviour (enabled == false) gets none of them.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual void awake() {}
  virtual void start() {}
  // The engine stops calling a behaviour's update or fixedUpdate once it has
  // seen it is this empty default (an override must not call it).
  virtual void update() { noUpdate_ = true; }
  virtual void fixedUpdate() { noFixedUpdate_ = true; }
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onTap() {}
  virtual void onEnter() {}
  virtual void onLeave() {}
  virtual void onApplicationQuit() {}
  // The object was given another name (handlers that read their place from
  // the name keep it instead of parsing it every tick).
  virtual void onRenamed() {}

  Object* object() const { return obj_; }
  bool enabled = true;

 private:
  friend class Object;
  friend class Engine;
  Object* obj_ = nullptr;
  bool started_ = false;
  bool awoken_ = false;
  bool noUpdate_ = false, noFixedUpdate_ = false;
};

enum class Align : uint8_t { Center, Left, Right };

struct TextStyle {
  float size = 0.3f;  // glyph height in world units at scale 1
  Color color{1, 1, 1, 1};
  Align align = Align::Center;
  bool outline = true;  // thin dark outline so text reads on pictures
  float boxWidth = 0;   // >0: wrap lines to this width (world units)
};

class Object {
 public:
  explicit Object(std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string_view n);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {
    if (!activeKnown_) refreshActive();
    return activeInHierarchy_;
  }
  void setActive(bool a);
  bool destroyed() const { return destroyed_; }
  uint64_t serial() const { return serial_; }
  // Counts the changes of the object's place (its own or through a parent),
  // size and colour. A behaviour that remembers it can tell that nothing it
  // reads has moved since, without reading it all again.
  uint32_t changes() const { return changes_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // keepWorld: the object stays where it is on screen (as engines usually do).
  void setParent(Object* p, bool keepWorld = true);
  // Direct child with this exact name (active or not), or nullptr.
  Object* child(std::string_view n) const;
  // Any descendant with this exact name, depth first.
  Object* descendant(std::string_view n) const;

  // Transform. Positions compose as parent position + parent scale * local.
  Vec3 localPosition() const { return pos_; }
  // Setters return at once when nothing changes: boards set the same values
  // on every cell every tick.
  void setLocalPosition(Vec3 p) {
    if (!(p == pos_)) changeLocalPosition(p);
  }
  Vec3 position() const {
    if (!worldKnown_) refreshWorld();
    return worldPos_;
  }
  void setPosition(Vec3 p);
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) {
    if (!(s == scale_)) changeLocalScale(s);
  }
  Vec3 worldScale() const {
    if (!worldKnown_) refreshWorld();
    return worldScale_;
  }
  float rotation() const { return rotZ_; }  // degrees about the axis into the screen
  void setRotation(float deg);
  float turnY() const { return rotY_; }  // degrees about the vertical axis
  void setTurnY(float deg);
  float worldRotation() const;

  // Sprite renderer.
  bool hasSprite() const { return hasSprite_; }
  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* s);  // also gives the object a renderer
  Color color() const { return color_; }
  void setColor(Color c) {
    if (!(c == color_)) changeColor(c);
  }
  int order() const { return order_; }
  void setOrder(int o);
  // Scenery that reaches past the 9:16 frame: on a wider or taller screen
  // the picture is drawn again beside itself (mirrored, so the seam matches)
  // until the screen is covered that way.
  bool bleedX() const { return bleedX_; }
  bool bleedY() const { return bleedY_; }
  void setBleed(bool x, bool y);

  // Text label.
  bool hasText() const { return hasText_; }
  const std::string& text() const { return text_; }
  void setText(std::string_view t);  // also gives the object a label
  void setText(long long v);
  const TextStyle& textStyle() const { return style_; }
  void setTextStyle(const TextStyle& s);

  // Box collider, centred on the object, size in local units.
  bool hasCollider() const { return hasCollider_; }
  float colliderW() const { return colW_; }
  float colliderH() const { return colH_; }
  void setCollider(float w, float h);
  void removeCollider();

  // Orthographic camera: half-height of the view in world units.
  bool isCamera() const { return camSize_ > 0; }
  float cameraSize() const { return camSize_; }
  void setCamera(float halfHeight);

  // Behaviours.
  template <class T, class... A>
  T* add(A&&... a) {
    auto b = std::make_unique<T>(std::forward<A>(a)...);
    T* raw = b.get();
    attach(std::move(b));
    return raw;
  }
  template <class T>
  T* get() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Behaviour> b);
  void detachFromParent();
  void changeLocalPosition(Vec3 p);
  void changeLocalScale(Vec3 s);
  void changeColor(Color c);
  // World position, world scale and activity in the hierarchy are cached:
  // hit tests, updates and drawing ask for them many times a tick, and most
  // objects stand still. A stale flag on an object means stale on its whole
  // subtree, so invalidating stops at the first object already stale.
  void refreshWorld() const;
  void refreshActive() const;
  void invalidateWorld();
  void invalidateActive();

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool registered_ = false;  // known to the engine (creation order, name index)
  uint64_t serial_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 pos_{};
  Vec3 scale_{1, 1, 1};
  uint32_t changes_ = 0;
  mutable bool worldKnown_ = false;
  mutable bool activeKnown_ = false;
  mutable bool activeInHierarchy_ = true;
  bool inColliderList_ = false;  // listed in the engine's colliders
  mutable Vec3 worldPos_{};
  mutable Vec3 worldScale_{1, 1, 1};
  float rotZ_ = 0, rotY_ = 0;
  bool hasSprite_ = false;
  const Sprite* sprite_ = nullptr;
  Color color_{1, 1, 1, 1};
  int order_ = 0;
  bool bleedX_ = false, bleedY_ = false;
  bool hasText_ = false;
  std::string text_;
  TextStyle style_;
  bool hasCollider_ = false;
  float colW_ = 0, colH_ = 0;
  float camSize_ = 0;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace eng
