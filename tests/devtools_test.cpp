// Developer tools of the practice board: wall editor, random layouts, the
// level-parameter table and the record controls in the developer strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/devtools.h"
#include "practice/tab.h"
#include "progress/param.h"
#include "scenes/build.h"
#include "scenes/scenes.h"
#include "tests/harness.h"
#include "platform/strings.h"

namespace {

using game::tab;

// A small stand-in for the practice board: border walls, the given layout
// walls, tiles of mixed kinds elsewhere, every cell with the editor attached.
std::vector<int> g_layout;

// Column 0, column 8 and row 8 are walls, while row 1 is open at the top. That leaves rows 1 to 7
// by columns 1 to 7, the 49 cells the random-layout test counts on.
bool border(int r, int c) { return c == 0 || c == 8 || r == 8; }

// Scene builder for "devfix", run again on each load of that scene. It takes the extra walls from
// g_layout, which must therefore be filled before the load. The board is rebuilt from scratch, so
// edits made in an earlier scene do not survive in the cell arrays.
void buildFixture() {
  auto& e = eng::E();
  game::build::camera({0.06f, -0.33f, -10}, 5.15f);
  // The tab arrays are globals shared by the tests, so they are cleared here. Otherwise
  // multipliers or other cell state from an earlier fixture could show up in this one.
  for (int i = 0; i < tab::N; ++i) tab::xxx[i] = tab::sss[i] = tab::vvv[i] = tab::kkk[i] = tab::mmm[i] = tab::bbb[i] = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      // Row times ten plus column: row 5, column 2 is cell 52, the object "Clon52".
      const int i = r * 10 + c;
      // Columns are 0.64 apart and each row is 0.7 lower than the one above. Cell 52 lands at x =
      // 0.64 * 2 - 2.5 = -1.22 and y = 0.5 - 0.7 * 5 = -3.
      tab::v33[i] = {0.64f * static_cast<float>(c) - 2.5f, 0.5f - 0.7f * static_cast<float>(r), -1};
      const bool wall = border(r, c) || std::count(g_layout.begin(), g_layout.end(), i) > 0;
      eng::Object* o = e.create("Clon" + std::to_string(i));
      o->setPosition(tab::v33[i]);
      if (wall) {
        // As the boards build walls: the picture on the object, no hit box.
        tab::xxx[i] = 2;
        tab::sss[i] = 5;
        tab::vvv[i] = 1;
        o->setSprite(eng::findSprite("wall"));
      } else {
        tab::xxx[i] = 1;
        // Kinds 0 to 3 run diagonally, so a test can work out what a cell holds: cell 33 gets (3 +
        // 3) % 4 = 2 and cell 25 gets (2 + 5) % 4 = 3.
        tab::sss[i] = (r + c) % 4;
        // Cells whose row times column divides by 3 get a multiplier of 2. Cell 33 has 9 and is
        // captioned "x2"; cell 25 has 10, so its caption is empty.
        tab::mmm[i] = (r * c) % 3 == 0 ? 2 : 0;
        o->setCollider(0.46f, 0.5f);
        eng::Object* pic = e.create("clon1000", o);
        pic->setSprite(eng::findSprite("cat" + std::to_string(tab::sss[i])));
        pic->setLocalScale({1.8f, 1.8f, 1});
        e.create("tkkk", o)->setText(tab::mmm[i] > 1 ? eng::numbered("x", tab::mmm[i]) : "");
      }
      // Border walls, layout walls and tiles all get the editor, because the tests tap all three
      // and expect it to tell them apart.
      game::attachCellEditor(o);
    }
  game::buildDevTools();
}

// A fresh game showing the fixture for `level` with the given layout walls.
struct Fixture {
  test::Game g;
  // The layout is stored before the load because buildFixture reads it during the load. The level
  // is assigned afterwards, straight into memory, so it replaces whatever the load left there and
  // is what the tools see when a test taps them.
  explicit Fixture(int level, std::vector<int> layout = {}, uint64_t seed = 1) : g(seed) {
    g_layout = std::move(layout);
    g.engine().registerScene("devfix", buildFixture);
    g.run("load devfix\ntick 2");
    game::param::level = level;
  }
  // Taps each target in turn, giving each release its tick.
  void tap(const std::vector<std::string>& targets) {
    for (auto& t : targets) g.run("tap " + t + "\ntick 1");
  }
  std::string lastLog() { return g.log().empty() ? "" : g.log().back(); }
  // "none" means the cell has no caption child, as with the fixture's walls; an empty string means
  // the caption exists but is blank. The tests rely on that difference.
  std::string caption(int cell) {
    eng::Object* t = g.engine().findAny("Clon" + std::to_string(cell) + "/tkkk");
    return t ? t->text() : "none";
  }
  // Returns the sprite name of the picture child, not of the cell object itself. A missing child
  // and a child without a sprite both give "none".
  std::string picture(int cell) {
    eng::Object* p = g.engine().findAny("Clon" + std::to_string(cell) + "/clon1000");
    return p && p->sprite() ? p->sprite()->name : "none";
  }
  // The horizontal scale of "objwall" serves as a counter: begin taps widen it and print taps
  // narrow it.
  float indicator() { return g.engine().findAny("objwall")->localScale().x; }
};

std::string clon(int cell) { return "Clon" + std::to_string(cell); }

// ---------------------------------------------------------------- wall editor

TEST(DevEditor, PrintsOnlyThePlayAreaInAscendingOrder) {
  // Each case taps cells between one begin and one print. The same four cells in two different tap
  // orders must give the same line, which shows that the output follows cell numbers and not the
  // order of drawing.
  struct Case {
    int level;
    std::vector<int> layout;
    std::vector<std::string> taps;
    std::string line;
  } cases[] = {
      // Border walls stand in xxx on every board and never appear.
      {7, {}, {}, "else if (lll == 7 ) {}"},
      {3, {}, {"52", "24"}, "else if (lll == 3 ) {xxx[24]=2; xxx[52]=2; }"},
      {3, {}, {"77", "52", "11", "24"}, "else if (lll == 3 ) {xxx[11]=2; xxx[24]=2; xxx[52]=2; xxx[77]=2; }"},
      {3, {}, {"11", "24", "52", "77"}, "else if (lll == 3 ) {xxx[11]=2; xxx[24]=2; xxx[52]=2; xxx[77]=2; }"},
      // The level's own walls are printed with the drawn ones, in order.
      {12, {35, 63}, {"71", "17"}, "else if (lll == 12 ) {xxx[17]=2; xxx[35]=2; xxx[63]=2; xxx[71]=2; }"},
  };
  for (auto& c : cases) {
    Fixture f(c.level, c.layout);
    f.tap({"redaktorBegin"});
    for (auto& t : c.taps) f.tap({"Clon" + t});
    f.tap({"redaktorPrint"});
    EXPECT_EQ(f.lastLog(), c.line);
    EXPECT_EQ(f.g.log().size(), 1u) << "begin and cell taps log nothing";
  }
}

// The cells cover the left column, the right column, the bottom row and a corner. Editing is on,
// so it is the position of these cells, not the mode, that protects them from the toggle.
TEST(DevEditor, BorderWallsStayWalls) {
  Fixture f(4);
  f.tap({"redaktorBegin", "Clon10", "Clon18", "Clon84", "Clon88"});
  for (int cell : {10, 18, 84, 88}) EXPECT_EQ(tab::xxx[cell], 2) << cell;
  f.tap({"redaktorPrint"});
  EXPECT_EQ(f.lastLog(), "else if (lll == 4 ) {}");
}

TEST(DevEditor, TogglesTileAndLevelWallAndClearsTheirState) {
  Fixture f(2, {46});
  // Values that are not zero are planted first, so that the later check for zero proves the toggle
  // cleared them.
  tab::vvv[33] = 2;
  tab::kkk[33] = 4;
  tab::bbb[33] = 1;
  const int kindBefore = tab::sss[33];
  // Guards the test itself: if the fixture gave cell 33 kind 0 from the start, the check below
  // that the kind is reset would prove nothing.
  ASSERT_NE(kindBefore, 0);
  ASSERT_EQ(f.caption(33), "x2");
  f.tap({"redaktorBegin", clon(33)});
  EXPECT_EQ(tab::xxx[33], 2);
  EXPECT_EQ(f.picture(33), "dev_kir");
  EXPECT_EQ(f.caption(33), "") << "a wall shows no multiplier";
  f.tap({clon(33)});
  // Free again, but as a plain kind-0 tile: the old kind is not remembered.
  EXPECT_EQ(tab::xxx[33], 1);
  EXPECT_EQ(tab::sss[33], 0);
  EXPECT_EQ(tab::mmm[33], 1);
  // One sum checks three arrays. They held 2 + 4 + 1 = 7 before the taps.
  EXPECT_EQ(tab::vvv[33] + tab::kkk[33] + tab::bbb[33], 0);
  EXPECT_EQ(f.picture(33), "cat0");

  // A level wall has no hit box and no picture child of its own; after the
  // editor is attached it takes taps and shows the freed cell.
  EXPECT_EQ(f.g.engine().findAny(clon(46))->sprite()->name, "pusto");
  EXPECT_EQ(f.picture(46), "dev_kir");
  f.tap({clon(46)});
  EXPECT_EQ(tab::xxx[46], 1);
  EXPECT_EQ(tab::sss[46], 0);
  EXPECT_EQ(tab::mmm[46], 1);
  EXPECT_EQ(tab::vvv[46], 0);
  EXPECT_EQ(f.picture(46), "cat0");
  // Tapping again turns the freed level wall back into a wall, so the toggle works in both
  // directions whatever the cell was at first.
  f.tap({clon(46)});
  EXPECT_EQ(tab::xxx[46], 2);
  EXPECT_EQ(f.picture(46), "dev_kir");
}

TEST(DevEditor, CellTapsCountOnlyWhileEditing) {
  Fixture f(5);
  const int kind = tab::sss[25];
  // Checks state and picture together, since a tap that changed just one of them would leave the
  // board and its display out of step.
  auto untouched = [&](const char* when) {
    EXPECT_EQ(tab::xxx[25], 1) << when;
    EXPECT_EQ(tab::sss[25], kind) << when;
    EXPECT_EQ(f.picture(25), "cat" + std::to_string(kind)) << when;
  };
  f.tap({clon(25)});
  untouched("before the first begin tap");
  EXPECT_EQ(f.g.field("redaktor.ok111"), "0");

  f.tap({"redaktorBegin", "redaktorPrint", clon(25)});
  untouched("after printing");
  // The field reads "0" before the first begin tap, "1" while editing and "100" after a print, so
  // a finished session can be told from one that never began.
  EXPECT_EQ(f.g.field("redaktor.ok111"), "100");

  // A cell in the middle of a fall (xxx 0) is left alone.
  tab::xxx[26] = 0;
  f.tap({"redaktorBegin", clon(26), clon(25)});
  EXPECT_EQ(tab::xxx[26], 0);
  EXPECT_EQ(tab::xxx[25], 2) << "begin resumes editing on the same board";
}

TEST(DevEditor, IndicatorGrowsPerBeginTapAndShrinksPerPrint) {
  // Zero begin taps is a case of its own: the mode field must stay "0", and the two prints then
  // take the indicator below its starting width.
  for (int n : {0, 1, 3, 7}) {
    Fixture f(1);
    const float base = f.indicator();
    for (int k = 0; k < n; ++k) f.tap({"redaktorBegin"});
    EXPECT_NEAR(f.indicator(), base + 0.1f * static_cast<float>(n), 1e-5f) << n;
    EXPECT_EQ(f.g.field("redaktor.ok111"), n > 0 ? "1" : "0");
    // Printing works without a begin tap, and each print shrinks it again.
    f.tap({"redaktorPrint", "redaktorPrint"});
    // Two prints take 0.2 off, with no lower limit at the starting width: n = 7 ends at base + 0.5
    // and n = 0 at base - 0.2.
    EXPECT_NEAR(f.indicator(), base + 0.1f * static_cast<float>(n - 2), 1e-5f) << n;
    EXPECT_EQ(f.g.log().size(), 2u);
  }
}

// Loading the scene again resets the cells but not the editing mode. The tap on cell 44 therefore
// draws a wall without a second begin tap.
TEST(DevEditor, EditorStateOutlivesTheScene) {
  Fixture f(1);
  f.tap({"redaktorBegin"});
  f.g.run("load devfix\ntick 2");
  f.tap({clon(44)});
  EXPECT_EQ(tab::xxx[44], 2);
}

// Renaming the object is enough to give it a new target, because the slot is looked up from the
// cell number in the name. The test keeps the pointer, since two objects are called "Clon64" from
// then on.
TEST(DevEditor, CellGlidesToItsSlotAtMostATenthPerTick) {
  Fixture f(1);
  eng::Object* o = f.g.engine().findAny(clon(54));
  // As when the board renames a falling tile: the object now belongs lower.
  o->setName(clon(64));
  o->setPosition(tab::v33[54]);
  const float gap = tab::v33[54].y - tab::v33[64].y;  // 0.7
  for (int t = 1; t <= 7; ++t) {
    f.g.run("tick 1");
    // After tick 3 the object is 0.3 lower, and after tick 7 the full 0.7. The minimum stops the
    // expected position from running past the slot.
    EXPECT_NEAR(o->position().y, tab::v33[54].y - std::min(gap, 0.1f * static_cast<float>(t)), 1e-4f) << t;
  }
  // Float steps may leave a hair's breadth; the next tick lands exactly.
  f.g.run("tick 1");
  EXPECT_EQ(o->position(), tab::v33[64]);
}

// ---------------------------------------------------------------- random layouts

std::vector<int> cellsOfLine(const std::string& line, const std::string& head) {
  // Turns a printed line back into cell numbers in the order they appear, checking the format on
  // the way. Other tests compare the result with the arrays and with the recorded lists.
  std::vector<int> cells;
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  EXPECT_EQ(line.back(), '}') << line;
  size_t at = head.size();
  while ((at = line.find("xxx[", at)) != std::string::npos) {
    cells.push_back(std::stoi(line.substr(at + 4)));
    // An entry such as "xxx[24]=2; " has 4 characters, 2 digits and 5 more, 11 in all. The offsets
    // hold because play-area cells run from 11 to 77 and so have two digits.
    EXPECT_EQ(line.compare(at + 6, 5, "]=2; "), 0) << line;
    at += 11;
  }
  return cells;
}

// Reads a field that holds numbers separated by spaces; an empty field gives an empty list.
std::vector<int> listField(test::Game& g, const std::string& name) {
  std::istringstream in(g.field(name));
  std::vector<int> v;
  for (int x; in >> x;) v.push_back(x);
  return v;
}

TEST(DevRandom, GeneratesPrintsAndRemovesWalls) {
  // A dense layout, so the draws take level walls on most seeds.
  const std::vector<int> layout = {12, 14, 16, 23, 25, 27, 32, 34, 36, 43, 45, 47, 52, 54, 56, 63, 65, 67, 72, 74, 76};
  std::set<int> kols;
  // These are collected over all seeds and checked after the loop, because a single draw may
  // happen to be sorted or to miss the level walls.
  bool someLevelWallDrawn = false, someUnsorted = false;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Fixture f(9, layout, seed);
    f.tap({"rand"});
    ASSERT_EQ(f.g.log().size(), 1u);
    std::vector<int> cells = cellsOfLine(f.lastLog(), "else if (lll == 9 ) {");
    kols.insert(static_cast<int>(cells.size()));
    EXPECT_GE(cells.size(), 8u) << seed;
    EXPECT_LE(cells.size(), 14u) << seed;
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size()) << "distinct, seed " << seed;
    EXPECT_EQ(listField(f.g, "rand.glist"), cells) << "the line is in drawing order";
    // Drawn cells leave the list of candidates, which starts with all 49 play-area cells: a draw
    // of 10 leaves 39.
    EXPECT_EQ(listField(f.g, "rand.list").size(), 49u - cells.size());
    someUnsorted |= !std::is_sorted(cells.begin(), cells.end());
    for (int c : cells) {
      EXPECT_TRUE(game::devtools::inPlayArea(c)) << c;
      EXPECT_EQ(tab::xxx[c], 2) << c;
      EXPECT_EQ(tab::sss[c], 0) << c;
      EXPECT_EQ(tab::mmm[c], 1) << c;
      EXPECT_EQ(f.picture(c), "dev_kir") << c;
      // A level wall has no caption child at all, while a former tile keeps one that must be
      // blank, so both answers are accepted.
      EXPECT_TRUE(f.caption(c) == "none" || f.caption(c).empty()) << "no multiplier on a wall " << c;
      someLevelWallDrawn |= std::count(layout.begin(), layout.end(), c) > 0;
    }

    f.tap({"rand"});
    EXPECT_EQ(f.g.log().size(), 1u) << "removal logs nothing";
    for (int c : cells) {
      EXPECT_EQ(tab::xxx[c], 1) << c;
      EXPECT_EQ(tab::sss[c] + tab::vvv[c] + tab::kkk[c] + tab::bbb[c], 0) << c;
      EXPECT_EQ(tab::mmm[c], 1) << c;
      EXPECT_EQ(f.picture(c), "cat0") << c;
    }
    for (int c : layout) {
      const bool drawn = std::count(cells.begin(), cells.end(), c) > 0;
      // Removal frees the cells that were drawn, even those that were level walls before, and does
      // not bring them back. Level walls that were not drawn stay.
      EXPECT_EQ(tab::xxx[c], drawn ? 1 : 2) << "level wall " << c;
    }
    EXPECT_EQ(listField(f.g, "rand.glist"), cells) << "kept until the next generation";

    // Strictly alternating: the third tap generates a new layout.
    f.tap({"rand"});
    EXPECT_EQ(f.g.log().size(), 2u);
    EXPECT_EQ(listField(f.g, "rand.glist"), cellsOfLine(f.lastLog(), "else if (lll == 9 ) {"));
  }
  EXPECT_TRUE(someLevelWallDrawn);
  EXPECT_TRUE(someUnsorted) << "cells are printed as drawn, not sorted";
  EXPECT_GT(kols.size(), 1u) << "the count of walls varies";
}

// ---------------------------------------------------------------- table and fixed line

TEST(DevTable, PrintsTheTableAndShowsTheGem) {
  Fixture f(1);
  eng::Object* gem = f.g.engine().findAny("gem");
  f.tap({"testDim"});
  EXPECT_TRUE(f.g.log().empty()) << "dimming logs nothing";
  EXPECT_FLOAT_EQ(gem->color().a, 0.6f);
  EXPECT_FLOAT_EQ(gem->color().r, 1.0f);

  f.tap({"testTable"});
  EXPECT_FLOAT_EQ(gem->color().a, 1.0f);
  const auto& log = f.g.log();
  // One heading line plus 50 levels, so the row for a level sits at the index equal to its number.
  ASSERT_EQ(log.size(), 51u);
  EXPECT_EQ(log[0], "efewfef");
  struct Row {
    int lvl;
    const char* line;
  } rows[] = {
      {1, "lvl=1hod=39 dog1=1 dogH=58500 cat1=43 cat2=38"},
      {2, "lvl=2hod=30 dog1=2 dogH=22500 cat1=33 cat2=23"},
      {4, "lvl=4hod=22 dog1=3 dogH=11000 cat1=24 cat2=14"},
      {11, "lvl=11hod=34 dog1=3 dogH=17000 cat1=40 cat2=35"},
      {20, "lvl=20hod=20 dog1=9 dogH=3508 cat1=24 cat2=14"},
      {41, "lvl=41hod=39 dog1=3 dogH=42078 cat1=54 cat2=49"},
      {50, "lvl=50hod=30 dog1=9 dogH=13157 cat1=44 cat2=34"},
  };
  for (auto& r : rows) EXPECT_EQ(log[static_cast<size_t>(r.lvl)], r.line);
  // Starts at 2 because level 1 has dog1=1, below the range checked here; its row is compared in
  // full above.
  for (int lvl = 2; lvl <= 50; ++lvl) {
    const std::string& l = log[static_cast<size_t>(lvl)];
    EXPECT_EQ(l.rfind("lvl=" + std::to_string(lvl) + "hod=", 0), 0u) << l;
    const int dog1 = std::stoi(l.substr(l.find(" dog1=") + 6));
    EXPECT_GE(dog1, 2) << l;
    EXPECT_LE(dog1, 9) << l;
  }
  EXPECT_EQ(f.g.field("param.level"), "1") << "the table changes nothing of the record";
}

TEST(DevTable, FixedLine) {
  Fixture f(1);
  f.tap({"test1", "test1"});
  EXPECT_EQ(f.g.log(), (std::vector<std::string>{"??? = 0", "??? = 0"}));
}

// ---------------------------------------------------------------- record controls

TEST(DevRecord, LevelControlsRebuildTheBoardForTheNewLevel) {
  Fixture f(1);
  // The level is written to the store and to memory, so both agree on 6 before the scene is loaded
  // again.
  f.g.run("tick 1\nset level 6");
  game::param::level = 6;
  f.g.run("load devfix\ntick 2");
  EXPECT_EQ(f.g.run("text tlvlUp"), "text tlvlUp: 6\n");
  struct Step {
    const char* button;
    int level;
  } steps[] = {{"upDownUp", 7}, {"upDownUp", 8}, {"upDownDown", 7}, {"reset", 1}, {"upDownDown", 1}};
  // The last two steps cover the lower end: reset goes from 7 to 1, and a down tap at level 1
  // stays there but still rebuilds the scene.
  for (auto& s : steps) {
    // The serial is read before the tap because the object is replaced with its scene; a different
    // serial afterwards shows that a new one was built.
    const uint64_t before = f.g.engine().findAny("devTools")->serial();
    f.g.run(std::string("tap ") + s.button + "\ntick 2");
    EXPECT_EQ(game::param::level, s.level) << s.button;
    EXPECT_EQ(f.g.store().getInt("level"), s.level) << s.button;
    EXPECT_NE(f.g.engine().findAny("devTools")->serial(), before) << "scene rebuilt after " << s.button;
    EXPECT_EQ(f.g.run("text tlvlDown"), "text tlvlDown: " + std::to_string(s.level) + "\n");
  }
}

TEST(DevRecord, MapSceneHasNoRecordControls) {
  test::Game g(1, "", true);
  g.run("tick 2");
  EXPECT_EQ(g.run("object reset\nobject upDownUp\nobject upDownDown"),
            "object reset: none\nobject upDownUp: none\nobject upDownDown: none\n");
}

// ---------------------------------------------------------------- the practice scene

TEST(DevPlayScene, ToolsOnlyInDeveloperMode) {
  {
    test::Game g(1);
    // Leaves the whole test, not just this block, when the scene is not registered.
    if (!g.engine().hasScene("play")) GTEST_SKIP() << "no practice scene yet";
    g.run("load play\ntick 3");
    EXPECT_EQ(g.run("object devTools"), "object devTools: none\n");
  }
  test::Game g(3, "", true);
  // Long enough for the fill cycle to put a tile on every free cell.
  g.run("tick 1\nset level 7\nload main\ntick 1\nload play\ntick 200");
  ASSERT_EQ(g.engine().sceneName(), "play");
  ASSERT_NE(g.engine().findAny("devTools"), nullptr);
  g.run("tap redaktorBegin\ntick 1\ntap redaktorPrint\ntick 1");
  std::string head = "else if (lll == 7 ) {";
  // No cell was tapped between begin and print, so this line holds just the walls the level came
  // with.
  std::vector<int> before = cellsOfLine(g.log().back(), head);
  // Level 7's own walls, in ascending order.
  EXPECT_EQ(before, (std::vector<int>{24, 34, 36, 42, 46, 52, 65, 74, 75, 76}));

  // Free a level wall and draw one in a tile's place.
  g.run("tap redaktorBegin\ntick 1\ntap Clon24\ntick 1\ntap Clon11\ntick 1\ntap redaktorPrint\ntick 1");
  EXPECT_EQ(cellsOfLine(g.log().back(), head), (std::vector<int>{11, 34, 36, 42, 46, 52, 65, 74, 75, 76}));

  g.run("tap rand\ntick 1");
  std::vector<int> drawn = cellsOfLine(g.log().back(), head);
  EXPECT_GE(drawn.size(), 8u);
  EXPECT_LE(drawn.size(), 14u);
  for (int c : drawn) EXPECT_EQ(tab::xxx[c], 2) << c;
  g.run("tap rand\ntick 1");
  // Checks for "not a wall" rather than for 1, because tiles move on this live board and a freed
  // cell may be in the middle of a fall, with 0.
  for (int c : drawn) EXPECT_NE(tab::xxx[c], 2) << c;

  g.run("tap testTable\ntick 1\ntap test1\ntick 1");
  EXPECT_EQ(g.log().back(), "??? = 0");
  EXPECT_EQ(g.log()[g.log().size() - 2], "lvl=50hod=30 dog1=9 dogH=13157 cat1=44 cat2=34");
}

}  // namespace
