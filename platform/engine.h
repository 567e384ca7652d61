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

class Backend;

// Builds an object tree and returns its root; the engine awakes it.
using Template = std::function<Object*()>;

struct Clip {
  std::string name;
  int id = 0;
};
const Clip* defineClip(std::string_view name);
const Clip* clipById(int id);
int clipCount();

// The player's screen: its size in points (CSS pixels in a browser) and the
// safe-area insets (a notch, rounded corners, a home bar) that the bars keep
// clear of. The default is the 9:16 virtual screen itself, which headless
// runs and scripts keep.
struct ScreenShape {
  int w = 540, h = 960;
  int top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const ScreenShape& o) const {
    return w == o.w && h == o.h && top == o.top && right == o.right && bottom == o.bottom && left == o.left;
  }
  bool operator!=(const ScreenShape& o) const { return !(*this == o); }
};

// A rectangle of the virtual screen's coordinates (the 9:16 frame is
// 0..540 x 0..960; a taller or wider screen reaches past it).
struct ScreenRect {
  float left = 0, top = 0, right = 540, bottom = 960;
};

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
  // A new screen shape, before it is queued.
  virtual void screen(const ScreenShape&) {}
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

  // --- typed text (the transfer panel's code field) ---
  // What a keyboard gave since the last tick: characters, Backspace, Enter,
  // or the text of a file the player opened.
  struct Typed {
    enum Kind : uint8_t { Chars, Erase, Enter, File } kind;
    std::string text;
  };
  // Queued like pointer events; the tick after, typed() holds them for the
  // behaviours' updates (and nothing once that tick is over).
  void type(Typed::Kind kind, std::string text = {});
  const std::vector<Typed>& typed() const { return typedNow_; }
  // The platform behind the engine, for the keyboard and files (set by the
  // app; none in tests that build scenes only).
  void setBackend(Backend* b) { backend_ = b; }
  Backend* backend() const { return backend_; }
  // Asks the platform to show or hide its keyboard.
  void wantText(bool on);
  // --- the screen's shape ---
  // The 9:16 frame is fitted inside the screen and centred; the view grows
  // past it to fill the screen. A new shape is queued like pointer events
  // and applied at the start of the next tick, before them: objects pinned
  // to the top or bottom edge then move with the edge.
  void setScreenShape(const ScreenShape& s);
  // A backend's report of the real screen: taken as the shape unless a
  // script drives the game (scripts keep the 9:16 shape, or set their own).
  void screenResized(const ScreenShape& s) {
    if (followScreen_) setScreenShape(s);
  }
  void setFollowScreen(bool on) { followScreen_ = on; }
  const ScreenShape& screenShape() const { return shape_; }
  // The shape the next tick applies (the current one when none waits).
  const ScreenShape& wantedScreenShape() const { return wantedShape_; }
  ScreenRect visibleScreen() const;
  ScreenRect safeScreen() const;
  enum class Edge : uint8_t { Top, Bottom };
  // Keeps the object (its local position) as far from the safe edge as it is
  // from the frame's edge on a 9:16 screen. A move the game makes meanwhile
  // is kept: each new shape moves it by the change. An object pinned
  // already stays as it is.
  void pinToEdge(Object* o, Edge edge);
  // A collider that covers the frame (a dim sheet that keeps taps off what
  // lies under it, a background that takes drags) grows with the screen.
  void growWithScreen(Object* o);

  void setInputObserver(InputObserver* o) { observer_ = o; }
  InputObserver* inputObserver() const { return observer_; }

  // --- audio ---
  // Counts and plays a clip; a switched-off sound plays and counts nothing.
  void playSound(const Clip* c);
  int soundsPlayed() const { return sounds_; }
  void setSoundOn(bool on) { soundOn_ = on; }
  bool soundOn() const { return soundOn_; }
  void setSoundSink(std::function<void(const Clip&)> sink) { soundSink_ = std::move(sink); }

  // Music: the scene names the tune it wants ("map", "board"; "" for none),
  // the music setting switches it on or off. The sink hears the tune that
  // should sound now ("" for silence), at once when set and then only when
  // that changes. Off until switched on, so tests and headless runs never
  // start it.
  void setMusicTune(std::string_view tune);
  // The tune a scene asks for as it loads (none unless named here).
  void setSceneMusic(std::string scene, std::string tune) { sceneMusic_[std::move(scene)] = std::move(tune); }
  const std::string& musicTune() const { return tune_; }
  void setMusicOn(bool on);
  bool musicOn() const { return musicOn_; }
  std::string_view musicNow() const { return musicOn_ ? std::string_view(tune_) : std::string_view(); }
  void setMusicSink(std::function<void(std::string_view)> sink);

  // Haptics: a clip may carry a vibration pattern (milliseconds on, off,
  // on, ...); while haptics are on, playing the clip hands the pattern to
  // the sink, whether sound is on or not. Only a backend that can vibrate
  // says it can (the game shows the switch only then).
  void setHaptic(const Clip* c, std::vector<int> pattern);
  void setHapticsAvailable(bool yes) { hapticsAvailable_ = yes; }
  bool hapticsAvailable() const { return hapticsAvailable_; }
  void setHapticsOn(bool on) { hapticsOn_ = on; }
  bool hapticsOn() const { return hapticsOn_; }
  void setHapticSink(std::function<void(const std::vector<int>&)> sink) { hapticSink_ = std::move(sink); }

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
    ++activityVersion_;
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
  struct Listed {
    Behaviour* b;
    uint32_t at;  // its place in behaviours_
  };
  void listRunnable();
  template <class Call>
  void runListed(const std::vector<Listed>& listed, bool Behaviour::*skip, Call call);
  void startWaiting();
  void awakeAll();
  void markDestroyed(Object* o);
  void removeDestroyed();
  void clearScene();
  void dispatchPointer(const PointerEvent& e);
  struct Pin {
    Object* obj;
    Edge edge;
    float applied;  // world units already added to its y
  };
  struct Grown {
    Object* obj;
    float w, h;  // its collider on a 9:16 screen
  };
  void growCollider(const Grown& g) const;
  float edgeOffset(Edge edge) const;
  void applyScreenShape();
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
  // Most behaviours of a scene wait on inactive objects (panels, result
  // screens) or have no update at all; the ticks go over lists of those
  // that can run, made again when activity changes (activityVersion_), a
  // behaviour starts or one is removed, so they never scan the others.
  std::vector<Listed> updating_, fixing_;
  uint64_t activityVersion_ = 1;
  uint64_t listedAt_ = 0;  // activityVersion_ when the lists were made
  bool listsStale_ = true;
  // The starts step looks at the waiting behaviours again only when one may
  // have become runnable: one was added, activity changed, or one on an
  // active object waits for `enabled` (a plain field no setter reports).
  bool waitingStale_ = true;
  uint64_t waitingAt_ = 0;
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
  std::vector<Typed> typedQueue_, typedNow_;
  Backend* backend_ = nullptr;
  Object* hovered_ = nullptr;
  Object* pressed_ = nullptr;
  InputObserver* observer_ = nullptr;
  ScreenShape shape_, wantedShape_;
  bool shapeWaiting_ = false;
  bool followScreen_ = true;
  std::vector<Pin> pins_;
  std::vector<Grown> grown_;

  // Hit tests and the camera are asked for every tick, every hover step and
  // every screen conversion; both answers are kept until something they
  // depend on changes (the versions above count those changes).
  std::vector<Object*> colliders_;  // objects that ever had a collider, by serial
  uint64_t colliderVersion_ = 1;
  mutable uint64_t hitVersion_ = 0;
  mutable Vec3 hitAt_{};
  mutable Object* hitResult_ = nullptr;
  // The active colliders as the hit test compares them, in colliders_ order.
  struct HitBox {
    Vec3 at;        // world position
    float hw, hh;   // half width and height in world units
    int order;
    uint64_t serial;
    Object* obj;
  };
  mutable std::vector<HitBox> boxes_;
  mutable uint64_t boxesVersion_ = 0;
  uint64_t cameraVersion_ = 1;
  mutable uint64_t cameraSeen_ = 0;
  mutable Object* camera_ = nullptr;

  int sounds_ = 0;
  bool soundOn_ = true;
  std::function<void(const Clip&)> soundSink_;
  std::string tune_;
  std::unordered_map<std::string, std::string> sceneMusic_;
  bool musicOn_ = false;
  std::function<void(std::string_view)> musicSink_;
  std::vector<std::vector<int>> haptics_;  // by clip id; empty: none
  bool hapticsAvailable_ = false;
  bool hapticsOn_ = false;
  std::function<void(const std::vector<int>&)> hapticSink_;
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
