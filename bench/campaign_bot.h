#pragma once
// The campaign balancing bot: plays campaign levels headless, through the
// same scenes and taps a player uses, with a simple policy. Each move takes
// the longest plain chain it can see, capped at `cap` tiles, preferring a
// goal cat still to collect when two chains are as long (then the first in
// reading order). Between levels it may upgrade the next level's goal cats
// on the cat screen while the screen accepts the price. A benchmark of the
// level design, not a test of the game.
#include <string>
#include <vector>

#include "board/guide.h"
#include "board/tab3.h"
#include "progress/cats.h"
#include "progress/param.h"
#include "progress/upgrade_guide.h"
#include "levels/catalog.h"
#include "tests/harness.h"

namespace bot {

using game::tab3;

struct Policy {
  int cap = 8;           // longest chain the bot makes, 3 to 8
  int catLevel = 1;      // every cat's level at the start
  bool upgrade = false;  // upgrade the goal cats between levels, whenever affordable
};

struct LevelResult {
  int level = 0;
  bool won = false;
  int movesLeft = 0;
  long long hpLeft = 0, hpTotal = 0;
  int goal1Left = 0, goal2Left = 0;
  int catLevelSum = 0;  // the five cats' levels when the level was played
  int rib = 0, gem = 0;  // balances after the level's rewards
};

// The chain the policy takes on the board as it is, into out (room for
// guide::kMaxChain); its length, 0 when no chain of three exists.
inline int chooseChain(int* out, int cap) {
  if (cap > game::guide::kMaxChain) cap = game::guide::kMaxChain;
  int best = 0;
  bool bestGoal = false;
  for (int kind = 0; kind < 5; ++kind) {
    // The longest chain of this kind alone: search a board where the other
    // kinds do not start chains.
    game::guide::ChainSearch<tab3> s;
    s.cap = cap;
    s.budget = 2000000;
    int cells[game::guide::kMaxChain];
    int n = 0;
    for (int c = 11; c <= 77 && s.bestLen < cap && s.budget > 0; ++c)
      if (game::guide::freeCat<tab3>(c) && tab3::sss[c] == kind) s.walk(c, 1);
    if (s.bestLen >= 3) {
      n = s.bestLen;
      for (int i = 0; i < n; ++i) cells[i] = s.best[i];
    }
    if (n < 3) continue;
    const bool goal = (kind == tab3::cat1who && tab3::cat1 > 0) || (kind == tab3::cat2who && tab3::cat2 > 0);
    const bool earlier = best > 0 && cells[0] < out[0];
    if (n > best || (n == best && goal && !bestGoal) || (n == best && goal == bestGoal && earlier)) {
      best = n;
      bestGoal = goal;
      for (int i = 0; i < n; ++i) out[i] = cells[i];
    }
  }
  return best;
}

// The board takes a move now, every tile at rest in its cell.
inline bool ready() {
  tab3* b = tab3::current;
  if (!b || !tab3::ClickTable || b->creatTab222 < 22 || !tab3::list.empty()) return false;
  for (int c = 11; c <= 77; ++c)
    if (tab3::xxx[c] == 1)
      if (eng::Object* o = tab3::cellObject(c); o && o->position() != tab3::v33[c]) return false;
  return true;
}

inline int catLevelSum() {
  int s = 0;
  for (int k = 0; k < 5; ++k) s += game::param::fun_catLevel(k);
  return s;
}

// Upgrades the goal cats of `level` on the cat screen, whenever the screen
// accepts the price: the goal cat with the lower level first. Returns the
// upgrades bought.
inline int upgradeGoalCats(test::Game& g, int level) {
  const game::LevelParams p = game::campaignLevel(level, 5, level, 1, 0, 0);
  int bought = 0;
  for (int guard = 0; guard < 100; ++guard) {
    int kind = -1;
    for (int k : {p.cat1who, p.cat2who})
      if (game::upgrades::affordable(k) && (kind < 0 || game::param::fun_catLevel(k) < game::param::fun_catLevel(kind)))
        kind = k;
    if (kind < 0) break;
    game::param::clickCat = kind;
    g.run("load level\ntick 2\ntap levelup\ntick 1");
    ++bought;
  }
  if (bought > 0) g.run("load main\ntick 2");
  return bought;
}

// Plays one campaign level from the map and returns to the map.
inline LevelResult playLevel(test::Game& g, int level, int cap) {
  LevelResult r;
  r.level = level;
  r.catLevelSum = catLevelSum();
  g.run("set level " + std::to_string(level) + "\nload main\ntick 2\nload play333\ntick 2");
  tab3* b = tab3::current;
  r.hpTotal = static_cast<long long>(b ? b->dogsAtStart : 0) * tab3::dogH1;
  for (int guard = 0; guard < 20000 && b && !b->levelOver && tab3::hod > 0; ++guard) {
    if (!ready()) {
      g.run("tick 1");
      continue;
    }
    int cells[game::guide::kMaxChain];
    const int n = chooseChain(cells, cap);
    if (n == 0) {
      g.run("tick 1");  // a reshuffle is coming
      continue;
    }
    std::string s = "press Clon" + std::to_string(cells[0]) + "\n";
    for (int i = 1; i < n; ++i) s += "move Clon" + std::to_string(cells[i]) + "\n";
    g.run(s + "tick 1\nrelease\ntick 1");
  }
  // The result card comes 150 ticks after the last move and pays on showing.
  g.run("tick 220");
  r.won = tab3::dog1 == 0 && tab3::cat1 == 0 && tab3::cat2 == 0;
  r.movesLeft = tab3::hod;
  if (tab3::dog1 > 0) r.hpLeft = tab3::dogH + static_cast<long long>(tab3::dog1 - 1) * tab3::dogH1;
  r.goal1Left = tab3::cat1;
  r.goal2Left = tab3::cat2;
  g.run("load main\ntick 2");
  r.rib = game::param::rib;
  r.gem = game::param::gem;
  return r;
}

// A campaign from a new save: levels from..to in order, each played once
// whatever the result before it (a loss does not stop the run).
inline std::vector<LevelResult> campaign(uint64_t seed, int from, int to, const Policy& pol) {
  test::Game g(seed);
  g.engine().loadSceneNow("main");
  g.run("tick 2");
  for (int k = 0; k < 5; ++k) g.run("set cat" + std::to_string(k) + "lvl " + std::to_string(pol.catLevel));
  // The title card belongs to the run's first map visit.
  g.run("load main\ntick 2");
  std::vector<LevelResult> out;
  for (int level = from; level <= to; ++level) {
    if (pol.upgrade) upgradeGoalCats(g, level);
    out.push_back(playLevel(g, level, pol.cap));
  }
  return out;
}

// A new player who follows only what the screen says, from a new save:
// chains as long as the board offers (up to eight, as the first board's hand
// shows), the defeat card's UPGRADE when it is there (one level up, then
// "Retry level N"), RETRY otherwise, and on the map the cats button while
// the hand points at it (one level up, then back to the map and the
// pulsing level). `tries[L - 1]` counts the boards of level L until it was
// won (0: not won within maxTries). The script lines it ran go to `script`,
// so the window build can replay the session for screenshots.
struct Playtest {
  std::vector<int> tries;
  std::vector<std::string> script;
};

inline Playtest followTheScreen(uint64_t seed, int levels, int maxTries, int cap = 8) {
  Playtest pt;
  pt.tries.assign(static_cast<size_t>(levels), 0);
  test::Game g(seed);
  auto run = [&](const std::string& lines) {
    g.run(lines);
    pt.script.push_back(lines);
  };
  auto shows = [](const char* name) {
    eng::Object* o = eng::E().findAny(name);
    return o && o->activeInHierarchy();
  };
  g.engine().loadSceneNow("main");
  run("tick 130");  // the title card leaves by itself
  int level = 1, tries = 0;
  run("tap knopkaLevel1\ntick 2");
  for (int guard = 0; guard < levels * maxTries + 10 && level <= levels; ++guard) {
    if (g.engine().sceneName() != "play333") break;
    ++tries;
    tab3* b = tab3::current;
    for (int step = 0; step < 20000 && b && !b->levelOver && tab3::hod > 0; ++step) {
      if (!ready()) {
        run("tick 1");
        continue;
      }
      int cells[game::guide::kMaxChain];
      const int n = chooseChain(cells, cap);
      if (n == 0) {
        run("tick 1");
        continue;
      }
      std::string s = "press Clon" + std::to_string(cells[0]) + "\n";
      for (int i = 1; i < n; ++i) s += "move Clon" + std::to_string(cells[i]) + "\n";
      run(s + "tick 1\nrelease\ntick 1");
    }
    run("tick 220");
    if (shows("youwin")) {
      pt.tries[static_cast<size_t>(level - 1)] = tries;
      tries = 0;
      ++level;
      run("tap youwin\ntick 3");
      if (shows("catsHand")) run("tap catLevel\ntick 3\ntap levelup\ntick 30\ntap backMap\ntick 3");
      if (level > levels) break;
      run("tick 30\ntap knopkaLevel" + std::to_string(level) + "\ntick 2");
      continue;
    }
    if (tries >= maxTries) break;
    if (shows("upgrade333")) run("tick 30\ntap upgrade333\ntick 3\ntap levelup\ntick 30\ntap retryLevel\ntick 2");
    else run("tick 30\ntap restart333\ntick 2");
  }
  return pt;
}

}  // namespace bot
