// The engine keeps world positions, activity and hit tests between ticks;
// every change that can move, hide or reorder an object must reach them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

// World transform worked out afresh from the local values, with the same
// arithmetic the engine uses.
eng::Vec3 freshScale(const eng::Object* o) {
  // The product runs from the object upward, one axis at a time: mid in the tree below gets x 1.5
  // * 2 = 3 and y 3 * 0.5 = 1.5. Keep this order, since the tests compare floats exactly and
  // another order can round differently.
  eng::Vec3 s = o->localScale();
  for (const eng::Object* p = o->parent(); p; p = p->parent()) {
    eng::Vec3 ps = p->localScale();
    s.x *= ps.x;
    s.y *= ps.y;
    s.z *= ps.z;
  }
  return s;
}
// Recurses up to the top object, whose local position is its world position, then works back down.
// The offset is stretched by the parent's world scale, not by the object's own: mid gets x 1 + 2 *
// 0.3 = 1.6 and y 2 + 0.5 * -0.7 = 1.65.
eng::Vec3 freshPosition(const eng::Object* o) {
  eng::Vec3 l = o->localPosition();
  if (!o->parent()) return l;
  eng::Vec3 pp = freshPosition(o->parent());
  eng::Vec3 ps = freshScale(o->parent());
  return {pp.x + ps.x * l.x, pp.y + ps.y * l.y, pp.z + ps.z * l.z};
}
// One switched-off object anywhere up the chain makes the answer false; a null pointer gives true.
bool freshActive(const eng::Object* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// Counts the notifications per object, so that a test can tell a single leave from repeated ones.
class Hover : public eng::Behaviour {
 public:
  void onEnter() override { ++enters; }
  void onLeave() override { ++leaves; }
  int enters = 0, leaves = 0;
};

struct Tree {
  eng::Object *root, *mid, *leaf, *other, *otherChild;
};

class TransformCache : public ::testing::Test {
 protected:
  void SetUp() override { eng::setEngine(&e); }
  // The engine is a member of the fixture, so it is unset here, before e is destroyed.
  void TearDown() override { eng::setEngine(nullptr); }

  Tree build() {
    Tree t{};
    e.registerScene("t", [&] {
      t.root = e.create("root");
      t.root->setPosition({1, 2, 0});
      t.root->setLocalScale({2, 0.5f, 1});
      t.mid = e.create("mid", t.root);
      t.mid->setLocalPosition({0.3f, -0.7f, -1});
      t.mid->setLocalScale({1.5f, 3, 1});
      t.leaf = e.create("leaf", t.mid);
      t.leaf->setLocalPosition({0.1f, 0.2f, 0.5f});
      t.other = e.create("other");
      t.other->setPosition({-3, 4, 2});
      t.other->setLocalScale({0.25f, 4, 1});
      t.otherChild = e.create("otherChild", t.other);
      t.otherChild->setLocalPosition({1, 1, 0});
    });
    // The builder fills t through a reference, so the load has to happen here, while t is alive,
    // and not later in the caller.
    e.loadSceneNow("t");
    return t;
  }
  std::vector<eng::Object*> all(const Tree& t) { return {t.root, t.mid, t.leaf, t.other, t.otherChild}; }
  eng::Engine e;
};

TEST_F(TransformCache, WorldTransformAndActivityFollowEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
  };
  const std::vector<Case> cases = {
      {"root moves", [](Tree& t) { t.root->setPosition({-2, 5, 1}); }},
      {"root scales", [](Tree& t) { t.root->setLocalScale({0.3f, 1.7f, 2}); }},
      {"mid moves", [](Tree& t) { t.mid->setLocalPosition({-1, 1, 0}); }},
      {"leaf placed in world", [](Tree& t) { t.leaf->setPosition({0.5f, 0.5f, 0}); }},
      {"leaf to other, keeping its place", [](Tree& t) { t.leaf->setParent(t.other, true); }},
      {"leaf to other, keeping local values", [](Tree& t) { t.leaf->setParent(t.other, false); }},
      {"mid to the top level", [](Tree& t) { t.mid->setParent(nullptr, false); }},
      {"other under leaf", [](Tree& t) { t.other->setParent(t.leaf, false); }},
      {"root switched off", [](Tree& t) { t.root->setActive(false); }},
      {"mid switched off, then moved under other", [](Tree& t) {
         // mid is off before it moves, so it and leaf must stay inactive even though the new
         // parent is active.
         t.mid->setActive(false);
         t.mid->setParent(t.other);
       }},
      {"other switched off, leaf moved under it", [](Tree& t) {
         // leaf goes under otherChild, whose own switch stays on: the off state has to come down
         // from two levels up.
         t.other->setActive(false);
         t.leaf->setParent(t.otherChild, false);
       }},
      {"root moves under a switched-off parent", [](Tree& t) {
         // The whole chain ends up under other, five objects deep, so leaf must pick up both the
         // off state and the new scales through four ancestors.
         t.other->setActive(false);
         t.root->setParent(t.otherChild);
       }},
      {"root off and on again, then scaled", [](Tree& t) {
         // Reading leaf while root is off stores the off answer, so switching root back on has to
         // invalidate it a second time.
         t.root->setActive(false);
         (void)t.leaf->activeInHierarchy();
         t.root->setActive(true);
         t.root->setLocalScale({4, 4, 4});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Changes such as reparenting are not undone, so each case loads the scene again and starts
    // from the same tree.
    Tree t = build();
    // Without these reads the change would meet empty caches, and a missed invalidation could pass
    // unnoticed.
    for (eng::Object* o : all(t)) {  // fill the caches first
      (void)o->position();
      (void)o->activeInHierarchy();
    }
    c.change(t);
    // Twice: once from stale caches, once from the freshly filled ones.
    for (int pass = 0; pass < 2; ++pass)
      for (eng::Object* o : all(t)) {
        SCOPED_TRACE(o->name());
        eng::Vec3 p = o->position(), f = freshPosition(o);
        eng::Vec3 s = o->worldScale(), fs = freshScale(o);
        EXPECT_EQ(p.x, f.x);
        EXPECT_EQ(p.y, f.y);
        EXPECT_EQ(p.z, f.z);
        EXPECT_EQ(s.x, fs.x);
        EXPECT_EQ(s.y, fs.y);
        EXPECT_EQ(o->activeInHierarchy(), freshActive(o));
      }
  }
}

// The pointer rests at the world origin while the scene changes under it:
// the hit test and the hovered object must see each change without a move.
TEST_F(TransformCache, RestingPointerSeesEveryChangeUnderIt) {
  struct Case {
    const char* what;
    std::function<void(eng::Engine&)> change;
    const char* hovered;  // "" for none
  };
  // Each case names the object expected under the pointer after its change. Shrinking holder, for
  // instance, pulls box to x -1 + 0.1 * 1 = -0.9, away from the pointer, while a smaller collider
  // on box itself stays centred on the origin and still catches it.
  const std::vector<Case> cases = {
      {"nothing changes", [](eng::Engine&) {}, "box"},
      {"the box moves away", [](eng::Engine& e) { e.find("box")->setPosition({2, 0, -1}); }, "under"},
      {"its parent moves it away", [](eng::Engine& e) { e.find("holder")->setPosition({0, 3, 0}); }, "under"},
      {"its parent shrinks it",
       [](eng::Engine& e) { e.find("holder")->setLocalScale({0.1f, 0.1f, 1}); }, "under"},
      {"a parent brings another box over the pointer",
       [](eng::Engine& e) { e.find("farHolder")->setPosition({0, 0, 0}); }, "far"},
      {"its parent is switched off", [](eng::Engine& e) { e.find("holder")->setActive(false); }, "under"},
      {"the box moves to a parent elsewhere",
       [](eng::Engine& e) { e.find("box")->setParent(e.find("farHolder"), false); }, "under"},
      {"its collider is removed", [](eng::Engine& e) { e.find("box")->removeCollider(); }, "under"},
      {"its collider shrinks", [](eng::Engine& e) { e.find("box")->setCollider(0.01f, 0.01f); }, "box"},
      {"an overlapping box is drawn above it", [](eng::Engine& e) { e.find("under")->setOrder(9); }, "under"},
      {"a new box appears above it",
       [](eng::Engine& e) {
         // Created while the scene is running, not by the builder. It is 0.1 off the pointer,
         // which its collider still covers, and at z -2 it is nearer the camera than box at z -1.
         eng::Object* o = e.create("fresh");
         o->setPosition({0.1f, 0, -2});
         o->setCollider(1, 1);
         o->add<Hover>();
       },
       "fresh"},
      {"the box is destroyed", [](eng::Engine& e) { e.destroy(e.find("box")); }, "under"},
      {"the camera moves", [](eng::Engine& e) { e.find("cam")->setPosition({2, 0, -10}); }, ""},
      {"another camera takes over",
       [](eng::Engine& e) {
         // The pointer keeps its screen point, which showed the origin through cam. cam2 stands
         // (4, 4) further along, so the same point now falls on far.
         e.find("cam")->setActive(false);
         e.findAny("cam2")->setActive(true);
       },
       "far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e.registerScene("t", [&] {
      eng::Object* cam = e.create("cam");
      cam->setCamera(5);
      cam->setPosition({0, 0, -10});
      eng::Object* cam2 = e.create("cam2");
      cam2->setCamera(5);
      cam2->setPosition({4, 4, -10});
      cam2->setActive(false);
      eng::Object* holder = e.create("holder");
      holder->setPosition({-1, 0, 0});
      eng::Object* box = e.create("box", holder);
      box->setLocalPosition({1, 0, -1});
      box->setCollider(1, 1);
      // box lands at (-1 + 1, 0, -1), exactly where under is, so only this order puts it on top;
      // the case that gives under order 9 turns that round.
      box->setOrder(5);
      box->add<Hover>();
      eng::Object* under = e.create("under");
      under->setPosition({0, 0, -1});
      under->setCollider(1, 1);
      under->add<Hover>();
      eng::Object* farHolder = e.create("farHolder");
      farHolder->setPosition({4, 4, 0});
      farHolder->setLocalScale({0.01f, 0.01f, 1});
      eng::Object* far = e.create("far", farHolder);
      far->setLocalPosition({0, 0, -3});
      far->setCollider(1, 1);
      far->add<Hover>();
    });
    e.loadSceneNow("t");
    float sx, sy;
    // The pointer is placed once, before the change. Nothing moves it afterwards, so a new hovered
    // object can only come from the ticks.
    e.worldToScreen({0, 0, 0}, sx, sy);
    e.pointerMove(sx, sy);
    e.tick();
    // The start must be right for the change to mean anything; a failure here ends the whole test,
    // later cases included.
    ASSERT_EQ(e.hovered(), e.find("box"));
    for (int i = 0; i < 3; ++i) e.tick();  // the answer is now cached
    c.change(e);
    e.tick();
    e.tick();
    // Looked up after the change, because "fresh" does not exist before it.
    const eng::Object* want = *c.hovered ? e.findAny(c.hovered) : nullptr;
    EXPECT_EQ(e.hovered(), want) << (e.hovered() ? e.hovered()->name() : "none");
    // A direct question at the resting point agrees.
    EXPECT_EQ(e.hitTest(e.pointerWorld()), want);
    eng::Object* box = e.findAny("box");
    // A box that lost the pointer must have been told once, not once per tick. The count is not
    // checked when box keeps the pointer, is destroyed or is inactive.
    if (box && want != box && !box->destroyed() && box->activeInHierarchy()) {
      EXPECT_EQ(box->get<Hover>()->leaves, 1);
    }
  }
}

}  // namespace
