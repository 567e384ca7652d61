// Engine contract: lifecycle, lookup, destroy, time, pointer events, scenes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/math.h"
#include "platform/script.h"
#include "platform/strings.h"

namespace {

// Shared record of calls in the order they happen. The fixture clears it before each test, and
// drain() empties it between steps so that a test compares just the calls of the step it is about.
std::vector<std::string> g_calls;

// Appends "tag.call" for each callback it receives, which lets a plain list of strings check both
// which calls came and in what order, across several objects.
class Probe : public eng::Behaviour {
 public:
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void awake() override { g_calls.push_back(tag + ".awake"); }
  void start() override { g_calls.push_back(tag + ".start"); }
  void update() override { g_calls.push_back(tag + ".update"); }
  void fixedUpdate() override { g_calls.push_back(tag + ".fixed"); }
  void onPress() override { g_calls.push_back(tag + ".press"); }
  void onRelease() override { g_calls.push_back(tag + ".release"); }
  void onTap() override { g_calls.push_back(tag + ".tap"); }
  void onEnter() override { g_calls.push_back(tag + ".enter"); }
  void onLeave() override { g_calls.push_back(tag + ".leave"); }
  void onApplicationQuit() override { g_calls.push_back(tag + ".quit"); }
};

// Counts calls of one kind without recording everything.
class Counter : public eng::Behaviour {
 public:
  int updates = 0, fixed = 0;
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixed; }
};

// Gives each test its own engine and makes it the current one, so that code going through eng::E()
// reaches the same engine. Tests build a scene, drop the calls made so far with drain(), then tick
// and compare.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    eng::setEngine(&e);
  }
  // The engine is a member and dies with the fixture, so the global pointer is cleared before it
  // can dangle.
  void TearDown() override { eng::setEngine(nullptr); }
  // Runs `build` as the scene "t" and loads it.
  void scene(std::function<void()> build) {
    e.registerScene("t", std::move(build));
    // Builds the scene at once, without waiting for a tick; the awake calls are already recorded
    // when this returns.
    e.loadSceneNow("t");
  }
  // Calls since the last drain, without fixed steps (tested on their own).
  std::vector<std::string> drain() {
    std::vector<std::string> v;
    // Fixed steps do not fall on every tick, so leaving them in would make the expected lists
    // depend on the tick number.
    for (auto& c : g_calls)
      if (c.find(".fixed") == std::string::npos) v.push_back(c);
    g_calls.clear();
    return v;
  }
  // Screen point over a world position.
  void at(float wx, float wy, float& sx, float& sy) { e.worldToScreen({wx, wy, 0}, sx, sy); }
  // Makes an object that can be hit by the pointer. Its probe uses the object's name as tag, so
  // "a.press" in the record means the object "a" was pressed.
  eng::Object* box(const std::string& name, float x, float y, float z = 0, int order = 0) {
    eng::Object* o = e.create(name);
    o->setPosition({x, y, z});
    o->setCollider(0.5f, 0.5f);
    o->setOrder(order);
    o->add<Probe>(name);
    return o;
  }
  eng::Engine e;
};

using V = std::vector<std::string>;

TEST_F(EngineTest, LifecycleOrderAwakeStartUpdate) {
  scene([&] {
    e.create("a")->add<Probe>("a");
    e.create("b")->add<Probe>("b");
  });
  // Awakes come with the load, before any tick has run.
  EXPECT_EQ(drain(), (V{"a.awake", "b.awake"}));
  e.tick();
  // Starts run in creation order before any update of the tick.
  EXPECT_EQ(drain(), (V{"a.start", "b.start", "a.update", "b.update"}));
  e.tick();
  EXPECT_EQ(drain(), (V{"a.update", "b.update"}));
}

TEST_F(EngineTest, InactiveAndDisabledGetNoCalls) {
  eng::Object *parent = nullptr, *child = nullptr;
  Probe* off = nullptr;
  scene([&] {
    parent = e.create("parent");
    child = e.create("child", parent);
    child->add<Probe>("child");
    off = e.create("off")->add<Probe>("off");
    off->enabled = false;
    // The child itself stays active; it is silent because its parent is off. The other object is
    // the opposite case: active, but with its behaviour disabled.
    parent->setActive(false);
  });
  drain();
  e.tick();
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(e.find("child"), nullptr) << "objects under an inactive parent are not found";
  EXPECT_EQ(e.findAny("child"), child);
  parent->setActive(true);
  off->enabled = true;
  e.tick();
  // The starts missed while hidden or disabled are made up in the first tick that can run them,
  // again ahead of all updates and in creation order.
  EXPECT_EQ(drain(), (V{"child.start", "off.start", "child.update", "off.update"}));
  EXPECT_EQ(e.find("child"), child);
}

TEST_F(EngineTest, ObjectsCreatedDuringUpdateStartNextTick) {
  class Spawner : public eng::Behaviour {
   public:
    void update() override {
      // Without this flag a new object would appear in each tick and the second drain would hold
      // more than one life cycle.
      if (done) return;
      done = true;
      eng::E().create("late")->add<Probe>("late");
    }
    bool done = false;
  };
  scene([&] { e.create("s")->add<Spawner>(); });
  e.tick();
  // The new object gets nothing in the tick that creates it, not even its awake; all three calls
  // follow in the next one.
  EXPECT_EQ(drain(), (V{}));
  e.tick();
  EXPECT_EQ(drain(), (V{"late.awake", "late.start", "late.update"}));
}

TEST_F(EngineTest, TemplateInstantiateAwakesAtOnceAndPlaces) {
  scene([] {});
  // A template is a function that builds a small tree and returns its root. Position and rotation
  // are applied to that root by instantiate.
  eng::Template t = [&] {
    eng::Object* r = e.create("root");
    r->add<Probe>("root");
    e.create("kid", r)->add<Probe>("kid");
    return r;
  };
  eng::Object* r = e.instantiate(t, {1, 2, -1}, 30);
  EXPECT_EQ(drain(), (V{"root.awake", "kid.awake"}));
  EXPECT_EQ(r->position(), (eng::Vec3{1, 2, -1}));
  EXPECT_EQ(r->rotation(), 30.0f);
  ASSERT_NE(r->child("kid"), nullptr);
  // The child was given no position of its own, so it sits exactly where its parent was placed.
  EXPECT_EQ(r->child("kid")->position(), (eng::Vec3{1, 2, -1}));
}

TEST_F(EngineTest, DestroyNowAndAfterDelay) {
  eng::Object *a = nullptr, *b = nullptr;
  scene([&] {
    a = e.create("a");
    a->add<Counter>();
    b = e.create("b");
  });
  e.tick();
  e.destroy(a);
  EXPECT_EQ(e.find("a"), nullptr) << "a destroyed object is not found in the same tick";
  e.destroy(b, 2.0f);
  // A tick is 1/60 s, so 2 s is 120 ticks. After 119 the object must still be there, and the next
  // tick removes it.
  for (int i = 0; i < 119; ++i) e.tick();
  EXPECT_NE(e.find("b"), nullptr);
  e.tick();
  EXPECT_EQ(e.find("b"), nullptr) << "a 2 s delay removes the object at the end of tick 120";
  // Also covers the object destroyed first: it is really gone by now, not just hidden from lookup.
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(EngineTest, LookupByNameChildAndPath) {
  eng::Object *p1 = nullptr, *p2 = nullptr, *c2 = nullptr;
  scene([&] {
    p1 = e.create("panel");
    e.create("ok", p1);
    p2 = e.create("other");
    eng::Object* mid = e.create("mid", p2);
    c2 = e.create("ok", mid);
  });
  // Two objects are called "ok". The one under "panel" was created first and wins the plain
  // lookup; the other needs a path.
  EXPECT_EQ(e.find("ok"), p1->child("ok")) << "the earliest created of two equal names";
  EXPECT_EQ(p2->child("ok"), nullptr) << "child lookup searches direct children only";
  EXPECT_EQ(e.findAny("other/ok"), c2) << "A/B finds B anywhere under A";
  EXPECT_EQ(e.findAny("nothing"), nullptr);
  // Renaming moves an object in the index.
  c2->setName("renamed");
  EXPECT_EQ(e.find("renamed"), c2);
  // The old name must stop matching in path lookups too, not just in plain ones.
  EXPECT_EQ(e.findAny("other/ok"), nullptr);
}

TEST_F(EngineTest, FixedStepsFivePerSixTicks) {
  Counter* c = nullptr;
  scene([&] { c = e.create("c")->add<Counter>(); });
  for (int i = 0; i < 600; ++i) e.tick();
  // Fixed steps come at 50 per second against 60 ticks, so 600 ticks hold 600 * 5 / 6 = 500 of
  // them.
  EXPECT_EQ(e.fixedSteps(), 500u);
  EXPECT_EQ(c->updates, 600);
  // The first tick's fixed steps come before its start, so it has none.
  EXPECT_EQ(c->fixed, 500);
}

// The ticks call only what can run; a behaviour that has only one of the
// two steps still gets that one, every time.
TEST_F(EngineTest, EachStepReachesTheBehavioursThatHaveIt) {
  class FixedOnly : public eng::Behaviour {
   public:
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
  };
  class UpdateOnly : public eng::Behaviour {
   public:
    int updates = 0;
    void update() override { ++updates; }
  };
  FixedOnly* f = nullptr;
  UpdateOnly* u = nullptr;
  scene([&] {
    f = e.create("f")->add<FixedOnly>();
    u = e.create("u")->add<UpdateOnly>();
    // A plain behaviour with neither step, under a name already in use, must not keep the other
    // two from being called.
    e.create("f")->add<eng::Behaviour>();  // neither: never in the way
  });
  for (int i = 0; i < 12; ++i) e.tick();
  // 12 ticks are two rounds of six, with five fixed steps in each.
  EXPECT_EQ(f->fixed, 10);
  EXPECT_EQ(u->updates, 12);
}

// Whatever a behaviour does to the others during the updates, the calls are
// those of a scan over every behaviour in creation order: one switched on
// by an earlier update runs in the same tick, one switched off, disabled,
// destroyed or hidden under a switched-off parent does not.
TEST_F(EngineTest, UpdatesFollowWhatEarlierUpdatesChange) {
  class Actor : public eng::Behaviour {
   public:
    std::function<void()> act;
    void update() override {
      // The action is taken out before it is called, so it runs in one tick and later updates do
      // nothing.
      if (act) std::exchange(act, nullptr)();
    }
  };
  struct Case {
    const char* what;
    std::function<void(eng::Object* b, eng::Object* c, eng::Object* d)> act;
    V calls;  // of the tick in which the actor acts
  };
  const std::vector<Case> cases = {
      {"nothing", [](eng::Object*, eng::Object*, eng::Object*) {}, {"c.update", "d.update"}},
      {"switches a later object on", [](eng::Object* b, eng::Object*, eng::Object*) { b->setActive(true); },
       {"b.update", "c.update", "d.update"}},
      {"switches a later object off", [](eng::Object*, eng::Object* c, eng::Object*) { c->setActive(false); },
       {"d.update"}},
      {"disables a later behaviour",
       [](eng::Object*, eng::Object* c, eng::Object*) { c->behaviours()[0]->enabled = false; }, {"d.update"}},
      {"destroys a later object", [](eng::Object*, eng::Object*, eng::Object* d) { eng::E().destroy(d); },
       {"c.update"}},
      {"moves a later object under a switched-off one",
       [](eng::Object* b, eng::Object* c, eng::Object*) { c->setParent(b); }, {"d.update"}},
      {"switches one off and a later one on",
       [](eng::Object* b, eng::Object* c, eng::Object*) {
         // One object goes off and another comes on, so the number of active objects stays the
         // same. A check that compared just the count would miss this change.
         c->setActive(false);
         b->setActive(true);
       },
       {"b.update", "d.update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Actor* actor = nullptr;
    eng::Object *b = nullptr, *c = nullptr, *d = nullptr;
    scene([&] {
      // Created first, so its update runs before those of b, c and d, and its changes fall within
      // the same pass.
      actor = e.create("actor")->add<Actor>();
      b = e.create("b");
      b->add<Probe>("b");
      c = e.create("c");
      c->add<Probe>("c");
      d = e.create("d");
      d->add<Probe>("d");
    });
    e.tick();  // every one started
    // The object has already had its start, so a case that switches it on again expects "b.update"
    // alone, with no second start.
    b->setActive(false);
    e.tick();
    drain();
    actor->act = [&] { k.act(b, c, d); };
    e.tick();
    // The actor does not record its own calls, so the list holds just what the other three
    // received.
    EXPECT_EQ(drain(), k.calls);
  }
}

// A behaviour that waits for its start on an active object only because it
// is switched off starts in the tick after it is switched on, though nothing
// else changed.
TEST_F(EngineTest, ADisabledBehaviourStartsOnceEnabled) {
  Probe* p = nullptr;
  scene([&] {
    e.create("other")->add<Probe>("other");
    p = e.create("p")->add<Probe>("p");
    p->enabled = false;
  });
  // Lets the other object settle, so that enabling the behaviour is the one change before the next
  // tick.
  for (int i = 0; i < 3; ++i) e.tick();
  drain();
  p->enabled = true;
  e.tick();
  // The start comes first although "other" was created earlier, because starts run ahead of the
  // updates.
  EXPECT_EQ(drain(), (V{"p.start", "other.update", "p.update"}));
}

TEST_F(EngineTest, EndOfFrameRoutinesRunAfterUpdatesUntilDone) {
  Probe* p = nullptr;
  int runs = 0;
  scene([&] { p = e.create("p")->add<Probe>("p"); });
  e.tick();
  drain();
  e.startRoutine(p, [&] {
    g_calls.push_back("routine");
    // The return value says whether to go on: runs 1 and 2 give true, run 3 gives false and ends
    // the routine. Five ticks therefore show three routine calls and then two bare updates.
    return ++runs < 3;
  });
  for (int i = 0; i < 5; ++i) e.tick();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(drain(), (V{"p.update", "routine", "p.update", "routine", "p.update", "routine", "p.update",
                        "p.update"}));
}

TEST_F(EngineTest, PressReleaseTapAndReleaseToOrigin) {
  scene([&] {
    eng::Object* c = e.create("cam");
    c->setCamera(5);
    c->setPosition({0, 0, -10});
    box("a", 0, 0);
    box("b", 2, 0);
  });
  e.tick();
  drain();
  float ax, ay, bx, by;
  // Screen positions depend on the camera, so they are worked out after the scene has been built.
  at(0, 0, ax, ay);
  at(2, 0, bx, by);
  // Tap: press and release over the same object.
  e.pointerDown(ax, ay);
  e.pointerUp(ax, ay);
  e.tick();
  V v = drain();
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return s.find("update") != std::string::npos; }), v.end());
  EXPECT_EQ(v, (V{"a.enter", "a.press", "a.release", "a.tap"}));
  // Drag away while held: enter/leave follow, the release goes to where the press began, no tap.
  e.pointerDown(ax, ay);
  e.pointerMove(bx, by);
  e.pointerUp(bx, by);
  e.tick();
  v = drain();
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return s.find("update") != std::string::npos; }), v.end());
  // There is no second "a.enter", because the pointer was still over a after the tap. The release
  // goes to a although the pointer is over b by then.
  EXPECT_EQ(v, (V{"a.press", "a.leave", "b.enter", "a.release"}));
}

TEST_F(EngineTest, FastDragVisitsEveryCellOnTheWay) {
  scene([&] {
    eng::Object* c = e.create("cam");
    c->setCamera(5.15f);
    c->setPosition({0, 0, -10});
    // Eight boxes 0.64 apart, from x = -2.24 to 2.24, centred on the camera.
    for (int i = 0; i < 8; ++i) box(eng::numbered("c", i), -2.24f + 0.64f * static_cast<float>(i), 0);
  });
  e.tick();
  drain();
  float x0, y0, x7, y7;
  at(-2.24f, 0, x0, y0);
  at(-2.24f + 0.64f * 7, 0, x7, y7);
  e.pointerDown(x0, y0);
  e.pointerMove(x7, y7);  // one sample across the whole row
  e.tick();
  V enters;
  for (auto& s : drain())
    if (s.find(".enter") != std::string::npos) enters.push_back(s);
  // The first enter comes from the press and the other seven from a single move, so the engine
  // must fill in the path between two samples, in order.
  EXPECT_EQ(enters, (V{"c0.enter", "c1.enter", "c2.enter", "c3.enter", "c4.enter", "c5.enter", "c6.enter",
                       "c7.enter"}));
}

TEST_F(EngineTest, HitTestPrefersNearestThenOrderThenLatest) {
  scene([&] {
    eng::Object* c = e.create("cam");
    c->setCamera(5);
    c->setPosition({0, 0, -10});
    // The camera is at z = -10, so z = -1 is nearer than z = 0. This box loses in spite of its
    // order of 9, because depth is compared before order.
    box("far", 0, 0, 0, 9);
    box("nearLow", 0, 0, -1, 0);
    box("nearHigh", 0, 0, -1, 5);
    box("nearHighLater", 0, 0, -1, 5);
  });
  EXPECT_EQ(e.hitTest({0, 0, 0})->name(), "nearHighLater");
  // The winners are taken away one by one to show who is next in line: first by switching an
  // object off, then by removing a collider.
  e.find("nearHighLater")->setActive(false);
  EXPECT_EQ(e.hitTest({0, 0, 0})->name(), "nearHigh");
  e.find("nearHigh")->removeCollider();
  EXPECT_EQ(e.hitTest({0, 0, 0})->name(), "nearLow");
  EXPECT_EQ(e.hitTest({3, 3, 0}), nullptr);
}

TEST_F(EngineTest, SceneLoadTakesEffectAtEndOfTick) {
  e.registerScene("one", [&] { e.create("first")->add<Probe>("first"); });
  e.registerScene("two", [&] { e.create("second")->add<Probe>("second"); });
  e.loadSceneNow("one");
  e.tick();
  drain();
  e.loadScene("two");
  EXPECT_NE(e.find("first"), nullptr);
  e.tick();
  // The old scene still gets its update in the tick that ends with the change. The new one is
  // awake by the end of that tick, but starts in the next.
  EXPECT_EQ(drain(), (V{"first.update", "second.awake"}));
  EXPECT_EQ(e.find("first"), nullptr);
  EXPECT_EQ(e.sceneName(), "two");
  e.applicationQuit();
  EXPECT_EQ(drain(), (V{"second.quit"})) << "quit reaches every active behaviour, started or not";
}

TEST_F(EngineTest, ApplicationQuitReachesActiveBehaviours) {
  eng::Object* hidden = nullptr;
  scene([&] {
    e.create("a")->add<Probe>("a");
    hidden = e.create("h");
    hidden->add<Probe>("h");
    // Switched off within the build, so the quit call must pass it by.
    hidden->setActive(false);
  });
  e.tick();
  drain();
  e.applicationQuit();
  EXPECT_EQ(drain(), (V{"a.quit"}));
}

TEST_F(EngineTest, VisualVersionChangesOnlyOnRealChanges) {
  eng::Object* o = nullptr;
  scene([&] { o = e.create("o"); });
  o->setLocalScale({1.8f, 1.8f, 1});
  o->setColor({1, 1, 1, 1});
  o->setText("x2");
  // The version is noted after the first writes, so the repeated ones below are measured against
  // values already in place.
  uint64_t v = e.visualVersion();
  o->setLocalScale({1.8f, 1.8f, 1});
  o->setColor({1, 1, 1, 1});
  o->setText("x2");
  o->setPosition(o->position());
  EXPECT_EQ(e.visualVersion(), v) << "writing the value an object already has is not a change";
  o->setText("x3");
  EXPECT_GT(e.visualVersion(), v);
  // Numbers as labels: plain decimals, the same number again no change.
  const std::pair<long long, const char*> numbers[] = {
      {0, "0"}, {7, "7"}, {-42, "-42"}, {1234567890123LL, "1234567890123"},
      {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"}};
  for (const auto& [n, text] : numbers) {
    o->setText(n);
    EXPECT_EQ(o->text(), text);
    v = e.visualVersion();
    o->setText(n);
    EXPECT_EQ(e.visualVersion(), v) << text;
  }
}

TEST(MoveTowards, ExactArrivalWithinStep) {
  struct Case {
    eng::Vec3 from, to;
    float step;
    eng::Vec3 want;
  } cases[] = {
      {{0, 0.5f, -1}, {0, 0.45f, -1}, 0.1f, {0, 0.45f, -1}},  // within the step: lands exactly
      {{0, 0, 0}, {1, 0, 0}, 0.1f, {0.1f, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, 0.1f, {0, 0, 0}},
  };
  for (auto& c : cases) {
    eng::Vec3 r = eng::moveTowards(c.from, c.to, c.step);
    EXPECT_NEAR(r.x, c.want.x, 1e-6);
    EXPECT_NEAR(r.y, c.want.y, 1e-6);
    EXPECT_NEAR(r.z, c.want.z, 1e-6);
  }
  eng::Vec3 p{0, 0.5f, 0}, target{-0.58f, -0.2f, -1};
  int steps = 0;
  // The loop needs exact equality to end. The limit of 100 stops the test from hanging if the
  // target were never hit exactly.
  while (p != target && steps < 100) {
    p = eng::moveTowards(p, target, 0.1f);
    ++steps;
  }
  EXPECT_EQ(p, target);
  // The distance is the square root of 0.58² + 0.7² + 1², about 1.351. Thirteen steps cover 1.3
  // and the fourteenth lands on the target.
  EXPECT_EQ(steps, 14);  // 1.35 units at 0.1 per step
}

TEST_F(EngineTest, ScreenWorldRoundTrip) {
  scene([&] {
    eng::Object* c = e.create("cam");
    c->setCamera(5.15f);
    c->setPosition({0.06f, -0.33f, -10});
  });
  for (eng::Vec3 w : {eng::Vec3{0.06f, -0.33f, 0}, eng::Vec3{-2.5f, -5.1f, 0}, eng::Vec3{2.62f, 4.0f, 0}}) {
    float sx, sy;
    e.worldToScreen(w, sx, sy);
    eng::Vec3 back = e.screenToWorld(sx, sy);
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
  }
  float sx, sy;
  e.worldToScreen({0.06f, -0.33f, 0}, sx, sy);
  // The camera's own position maps to the middle of the view, 270 by 480, which means a screen of
  // 540 by 960.
  EXPECT_NEAR(sx, 270, 1e-3);
  EXPECT_NEAR(sy, 480, 1e-3);
}

}  // namespace

namespace {
// A release queued right after a move (no tick between) happens where the
// move left the pointer, not where the last dispatched event was.
TEST(ScriptRelease, ReleasesWhereTheLastQueuedMoveLeftThePointer) {
  // This test does without the fixture, so it sets the current engine, clears the shared record
  // and resets the pointer at the end by itself.
  eng::Engine e;
  eng::setEngine(&e);
  g_calls.clear();
  e.registerScene("t", [&] {
    eng::Object* c = e.create("cam");
    c->setCamera(5);
    c->setPosition({0, 0, -10});
    for (auto [n, x] : {std::pair{"a", 0.0f}, std::pair{"b", 2.0f}}) {
      eng::Object* o = e.create(n);
      o->setPosition({x, 0, 0});
      o->setCollider(0.5f, 0.5f);
      o->add<Probe>(n);
    }
  });
  e.loadSceneNow("t");
  eng::HeadlessBackend hb;
  eng::ScriptRunner r(e, hb, stdout);
  std::string err;
  // Press, move and release are queued with no tick between them; the final tick delivers all
  // three together.
  for (const char* line : {"tick", "press 0,0", "move 2,0", "release", "tick"}) {
    eng::Command c;
    ASSERT_TRUE(eng::parseCommand(line, c, err)) << line;
    ASSERT_TRUE(r.execute(c, err)) << err;
  }
  std::vector<std::string> v;
  // Leaves just the pointer calls, since the life cycle calls are not the subject here.
  for (auto& s : g_calls)
    if (s.find("update") == std::string::npos && s.find("fixed") == std::string::npos && s.find("awake") == std::string::npos &&
        s.find("start") == std::string::npos)
      v.push_back(s);
  // The pointer entered b and there is no "a.tap", so the release took place over b, while the
  // call itself still went to a, where the press began.
  EXPECT_EQ(v, (std::vector<std::string>{"a.enter", "a.press", "a.leave", "b.enter", "a.release"}));
  eng::setEngine(nullptr);
}
}  // namespace
