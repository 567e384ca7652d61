#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace eng {

// Builds an object tree and returns its root; the engine awakes it.
using Template = std::function<Object*()>;

struct Clip {
  std::string name;
  int id = 0;
};
const Clip* defineClip(std::string_view name);
const Clip* clipById(int id);
int clipCount();

// Sees what reaches the engine from outside the game: pointer samples as a
// backend (window, browser) or a script hands them in, the end of every tick,
// scene loads and commands a script gives. The replay recorder is one.
class InputObserver {
 public:
  enum class Pointer : uint8_t { Move, Down, Up };
  virtual ~InputObserver() = default;
  // Screen coordinates of the virtual screen, before the event is queued.
  virtual void pointer(Pointer kind, float sx, float sy) = 0;
  virtual void ticked() = 0;
  virtual void sceneLoaded(const std::string& name) = 0;
  // A script's `load` or `set`, as a script line.
  virtual void command(const std::string& line) = 0;
  // A back action, before it is queued.
  virtual void back() {}
};

// The engine: one scene at a time, ticked at 60 ticks per game second.
// Game code reaches it through eng::E().
class Engine {
 public:
  static constexpr int kTicksPerSecond = 60;
  static constexpr float kScreenW = 540.0f;  // virtual screen, portrait 9:16
  static constexpr float kScreenH = 960.0f;

  Engine();
  ~Engine();

  // --- scenes ---
  using SceneBuilder = std::function<void()>;
  void registerScene(std::string name, SceneBuilder b);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Takes effect at the end of the current (or next) tick.
  void loadScene(std::string_view name);
  // Immediately: destroys the current scene, builds the new one and awakes it.
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return scene_; }
  bool building() const { return building_; }

  // --- objects ---
  Object* create(std::string_view name, Object* parent = nullptr);
  // Builds the template's tree at a position and rotation and awakes it at once.
  Object* instantiate(const Template& t, Vec3 pos, float rotDeg = 0);
  // Marks now, removes at the end of the tick; with a delay, after that many
  // game seconds (delay * 60 ticks, rounded to the nearest tick).
  void destroy(Object* o, float delaySeconds = 0);
  // Active, not destroyed object with this exact name (earliest created wins).
  Object* find(std::string_view name) const;
  // Any object with this name, active or not. "A/B" = B anywhere under A.
  Object* findAny(std::string_view path) const;
  Object* findActivePath(std::string_view path) const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  // --- time ---
  void tick();
  uint64_t ticks() const { return ticks_; }
  uint64_t fixedSteps() const { return fixedSteps_; }
  // Runs `step` at the end of every frame until it returns false, or until
  // the behaviour's object is destroyed. Skipped while the object is inactive.
  void startRoutine(Behaviour* owner, std::function<bool()> step);

  // --- pointer (one pointer; screen coordinates of the virtual screen) ---
  void pointerMove(float sx, float sy);
  void pointerDown(float sx, float sy);
  void pointerUp(float sx, float sy);
  // Where the pointer will be once the queued events are dispatched.
  float queuedPointerX() const { return qx_; }
  float queuedPointerY() const { return qy_; }
  float pointerX() const { return px_; }
  float pointerY() const { return py_; }
  bool pointerHeld() const { return held_; }
  // Tick in which pointer events were last dispatched.
  uint64_t lastInputTick() const { return lastInput_; }
  Vec3 pointerWorld() const { return screenToWorld(px_, py_); }
  Object* camera() const;
  Vec3 screenToWorld(float sx, float sy) const;
  void worldToScreen(Vec3 w, float& sx, float& sy) const;
  // The same conversions in double precision, for replays: a screen point
  // written as world coordinates this way comes back as the very same float
  // screen point (float world coordinates cannot always say which one).
  void screenToWorldExact(float sx, float sy, double& wx, double& wy) const;
  void worldToScreenExact(double wx, double wy, float& sx, float& sy) const;
  Object* hitTest(Vec3 world) const;
  Object* hovered() const { return hovered_; }
  Object* pressed() const { return pressed_; }
  // Presses dispatched so far: idle timers compare it, since a mouse that
  // only hovers is no touch.
  uint64_t pressCount() const { return presses_; }

  // --- back action (Escape, a phone's back button, the browser's back) ---
  // Queued like pointer events and dispatched in the tick, after them, to
  // the handler the game registered.
  void back() {
    if (observer_) observer_->back();
    ++backs_;
  }
  void setBackHandler(std::function<void()> h) { backHandler_ = std::move(h); }

  void setInputObserver(InputObserver* o) { observer_ = o; }
  InputObserver* inputObserver() const { return observer_; }

  // --- audio ---
  // Counts and plays a clip; a switched-off sound plays and counts nothing.
  void playSound(const Clip* c);
  int soundsPlayed() const { return sounds_; }
  void setSoundOn(bool on) { soundOn_ = on; }
  bool soundOn() const { return soundOn_; }
  void setSoundSink(std::function<void(const Clip&)> sink) { soundSink_ = std::move(sink); }

  // --- lifecycle ---
  // onApplicationQuit on every enabled behaviour of every active object.
  void applicationQuit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- change tracking for the renderer ---
  // Ambient animation (clouds drifting, a button's pulse) is made inside an
  // AmbientScope and counted apart: it is drawn while the player is about
  // and rests (goes on in the game, is not drawn) once kAmbientRestTicks
  // have passed without a press, until the next one. It changes only what
  // is drawn, never the game.
  static constexpr uint64_t kAmbientRestTicks = 600;  // 10 s
  uint64_t visualVersion() const { return visual_; }
  uint64_t ambientVersion() const { return ambient_; }
  bool ambientAwake() const { return ticks_ < lastPress_ + kAmbientRestTicks; }
  // Whether a frame drawn at (visual, ambient) is out of date.
  bool changedSince(uint64_t visual, uint64_t ambient) const {
    return visual_ != visual || (ambient_ != ambient && ambientAwake());
  }
  void markVisual() {
    if (ambientDepth_ > 0) ++ambient_;
    else ++visual_;
  }
  void enterAmbient() { ++ambientDepth_; }
  void leaveAmbient() { --ambientDepth_; }

  // Called by Object.
  void renamed(Object* o, const std::string& oldName);
  void attached(Behaviour* b);
  void colliderAdded(Object* o);
  // A collider moved, appeared, went away or changed its size or order:
  // the next hit test looks again.
  void collidersChanged() { ++colliderVersion_; }
  // Something that decides which camera is live changed.
  void activityChanged() {
    ++colliderVersion_;
    ++cameraVersion_;
  }

 private:
  struct Routine {
    Behaviour* owner;
    std::function<bool()> step;
  };
  struct PointerEvent {
    enum Kind : uint8_t { Move, Down, Up } kind;
    float x, y;
  };
  struct Delayed {
    Object* obj;
    int64_t ticksLeft;
  };

  void registerObject(Object* o);
  void awakeAll();
  void markDestroyed(Object* o);
  void removeDestroyed();
  void clearScene();
  void dispatchPointer(const PointerEvent& e);
  void hoverAlong(Vec3 from, Vec3 to);
  void setHovered(Object* o);
  template <class F>
  void send(Object* o, F f);

  std::unordered_map<std::string, SceneBuilder> builders_;
  std::string scene_;
  std::string pendingScene_;
  bool building_ = false;
  bool inTick_ = false;

  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  std::vector<Behaviour*> behaviours_;            // creation order
  std::vector<Behaviour*> unstarted_;
  std::unordered_map<std::string, std::vector<Object*>> byName_;
  std::vector<Delayed> delayed_;
  std::vector<Routine> routines_;
  bool anyDestroyed_ = false;
  uint64_t nextSerial_ = 1;

  uint64_t ticks_ = 0;
  uint64_t fixedSteps_ = 0;
  int fixedAcc_ = 0;

  std::vector<PointerEvent> events_;
  std::vector<PointerEvent> dispatching_;
  float px_ = -1e9f, py_ = -1e9f;
  float qx_ = -1e9f, qy_ = -1e9f;
  bool pointerKnown_ = false;
  bool held_ = false;
  uint64_t lastInput_ = 0;
  uint64_t presses_ = 0;
  int backs_ = 0;
  std::function<void()> backHandler_;
  Object* hovered_ = nullptr;
  Object* pressed_ = nullptr;
  InputObserver* observer_ = nullptr;

  // Hit tests and the camera are asked for every tick, every hover step and
  // every screen conversion; both answers are kept until something they
  // depend on changes (the versions above count those changes).
  std::vector<Object*> colliders_;  // objects that ever had a collider, by serial
  uint64_t colliderVersion_ = 1;
  mutable uint64_t hitVersion_ = 0;
  mutable Vec3 hitAt_{};
  mutable Object* hitResult_ = nullptr;
  uint64_t cameraVersion_ = 1;
  mutable uint64_t cameraSeen_ = 0;
  mutable Object* camera_ = nullptr;

  int sounds_ = 0;
  bool soundOn_ = true;
  std::function<void(const Clip&)> soundSink_;
  bool quitRequested_ = false;
  uint64_t visual_ = 1;
  uint64_t ambient_ = 0;
  int ambientDepth_ = 0;
  uint64_t lastPress_ = 0;  // tick of the last press or back action
};

Engine& E();
Engine* engineOrNull();
// Tests and the app install the engine instance.
void setEngine(Engine* e);

// Marks the changes made while it lives as ambient animation.
class AmbientScope {
 public:
  explicit AmbientScope(Engine& e) : e_(e) { e_.enterAmbient(); }
  ~AmbientScope() { e_.leaveAmbient(); }
  AmbientScope(const AmbientScope&) = delete;
  AmbientScope& operator=(const AmbientScope&) = delete;

 private:
  Engine& e_;
};

}  // namespace eng
