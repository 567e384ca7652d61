// 100,000 ticks of random taps on the second-map board, checked every tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "map2/pm2_click.h"
#include "tests/map2_fixture.h"

using game::pm2;

namespace {

// Empty when the board is consistent, else what is wrong.
std::string check(eng::Engine& e) {
  // This dereferences the current controller, so the caller has to make sure there is one before
  // calling.
  const pm2& t = *pm2::current;
  auto in = [](const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); };
  bool anyMark = false;
  // The walk covers the whole array, not just the board, so a stray write to a slot such as 18 is
  // noticed too.
  for (int i = 0; i < pm2::N; ++i) {
    const int x = pm2::pm2xxx[i], s = pm2::pm2sss[i], v = pm2::pm2vvv[i];
    const std::string at = " at " + std::to_string(i);
    if (!pm2::isCell(i)) {
      if (x || s || v) return "content outside the board" + at;
      continue;
    }
    if (v != 0 && v != 2) return "bad mark" + at;
    anyMark = anyMark || v == 2;
    switch (x) {
      case 0:
        if (s || v) return "empty cell with kind or mark" + at;
        break;
      case 1:
        if (!in(t.listCat1, s)) return "tile of a kind not drawn" + at;
        break;
      case 2:
        if (s != 10 || v) return "dog with wrong kind or a mark" + at;
        break;
      case 3:
        // A bomb's kind is the tile kind plus 5, so kinds 0 to 4 become 5 to 9.
        if (s < 5 || s > 9) return "bomb of a wrong kind" + at;
        break;
      default:
        return "bad content" + at;
    }
  }
  if (anyMark && pm2::click <= 0 && pm2::clickBomb <= 0) return "marks without a pending tap";
  if (pm2::hod < 0 || pm2::pm2cat1 < 0 || pm2::pm2cat2 < 0 || pm2::pm2cat3 < 0 || pm2::pm2dog1 < 0)
    return "negative count";
  if (pm2::pause < 0 || pm2::pause > 30) return "countdown out of range";
  // Every occupied cell has exactly one object of its name, and no object
  // stands for an empty cell.
  int seen[pm2::N] = {};
  for (auto& up : e.objects()) {
    const eng::Object* o = up.get();
    // Comparing at position 0 makes this a prefix test. Destroyed objects are passed over, so one
    // still in the list cannot count as a second object for its cell.
    if (o->destroyed() || o->name().rfind("Clon", 0) != 0) continue;
    int cell = game::pm2CellFromName(o->name());
    // This test must stay ahead of the next line, which uses the parsed number as an array index.
    if (!pm2::isCell(cell)) return "cell object with a bad name: " + o->name();
    if (++seen[cell] > 1) return "two objects named " + o->name();
    if (pm2::pm2xxx[cell] == 0) return "object for an empty cell: " + o->name();
  }
  // The loop above goes from objects to cells; this one goes from cells to objects and finds an
  // occupied cell that nothing stands for.
  for (int i = 0; i < pm2::N; ++i)
    if (pm2::isCell(i) && pm2::pm2xxx[i] != 0 && seen[i] != 1) return "no object for cell " + std::to_string(i);
  return "";
}

}  // namespace

TEST(Map2Soak, RandomTapsKeepTheBoardConsistentFor100000Ticks) {
  test::Game g(11);
  game::resetMap2Statics();
  auto& e = g.engine();
  // Taps come from a generator of their own with a fixed seed, so the same sequence of draws can
  // be repeated after a failure.
  eng::Random input(2024);
  int entries = 0, wins = 0, losses = 0, taps = 0;
  int levelAtEntry = 0;
  bool held = false;
  float hx = 0, hy = 0;
  bool counted = false;
  for (int tick = 0; tick < 100000; ++tick) {
    if (e.sceneName() != "playMap2") {
      e.loadSceneNow("playMap2");
      entries++;
      // -1 means the level has not been read yet; that happens after the first tick in which the
      // controller exists.
      levelAtEntry = -1;
    }
    // Input: a tap is a press and, a tick later, a release at the same spot.
    if (held) {
      e.pointerUp(hx, hy);
      held = false;
    } else if (input.range(0, 5) == 0) {
      if (input.range(0, 5) == 0) {
        hx = static_cast<float>(input.range(0, 540));
        hy = static_cast<float>(input.range(0, 960));
      } else {
        int cell = (input.range(1, 8)) * 10 + input.range(1, 8);
        eng::Vec3 w = pm2::pm2v33[cell];
        // The shift stays within about 0.25 of the cell's centre. Columns lie about 0.64 apart
        // (-1.86 to 1.98 in six steps), so the tap stays in its column.
        w.x += static_cast<float>(input.range(-25, 26)) / 100.0f;
        w.y += static_cast<float>(input.range(-25, 26)) / 100.0f;
        e.worldToScreen(w, hx, hy);
      }
      e.pointerMove(hx, hy);
      e.pointerDown(hx, hy);
      held = true;
      ++taps;
    }
    e.tick();
    // A tick may leave the scene, and check needs a controller, so such ticks are skipped.
    if (e.sceneName() != "playMap2" || !pm2::current) continue;
    if (levelAtEntry < 0) {
      levelAtEntry = game::param::levelMap2;
      counted = false;
      // Every other visit the goals are small, so wins come up as well.
      if (entries % 2 == 0) {
        pm2::pm2cat1 = input.range(0, 6);
        pm2::pm2cat2 = input.range(0, 6);
        pm2::pm2cat3 = input.range(0, 6);
        pm2::pm2dog1 = input.range(0, 2);
      }
    }
    std::string err = check(e);
    if (!err.empty()) {
      FAIL() << "tick " << tick << ": " << err;
    }
    // One visit may raise the level once: entered at 3, it may reach 4, but 5 fails.
    if (game::param::levelMap2 > levelAtEntry + 1) FAIL() << "tick " << tick << ": a level raised twice";
    const bool win = e.findAny("gameWin")->activeInHierarchy(), lose = e.findAny("gameOver")->activeInHierarchy();
    if (win && lose) FAIL() << "tick " << tick << ": both result screens";
    if ((win || lose) && !counted) {
      // A result screen stays up for many ticks; the flag lets each visit count once.
      counted = true;
      (win ? wins : losses)++;
    }
  }
  // The run went through the whole game, not just one board.
  EXPECT_GT(taps, 10000);
  EXPECT_GT(wins, 5);
  // Without enough wins and losses, the checks on the result screens could pass without having
  // been put to use.
  EXPECT_GT(losses, 5);
}
