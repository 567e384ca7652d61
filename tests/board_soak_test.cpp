// A long run of random presses, drags and releases on the campaign board,
// checking after every tick that the board arrays and the cell objects agree.
#include <climits>
#include <sstream>

#include "tests/board_fixture.h"

using namespace boardtest;
using game::click333;
using game::tab3;

namespace {

// What must hold between any two ticks; returns "" or what is wrong.
std::string boardFault(const bool wall[tab3::N]) {
  std::ostringstream err;
  eng::Object* fon = eng::E().findAny("game_fon");
  const bool shown = fon && fon->activeSelf();
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      const int i = r * 10 + c;
      if (wall[i]) {
        if (tab3::xxx[i] != 2 || tab3::sss[i] != 5) err << "wall " << i << " is xxx=" << tab3::xxx[i] << " sss=" << tab3::sss[i] << "; ";
        continue;
      }
      if (tab3::xxx[i] == 0) continue;
      if (tab3::xxx[i] != 1) {
        err << "cell " << i << " became xxx=" << tab3::xxx[i] << "; ";
        continue;
      }
      const int s = tab3::sss[i];
      if (!((s >= 0 && s <= 4) || (s >= 10 && s <= 14))) err << "tile " << i << " has kind " << s << "; ";
      if (shown && !obj(i)) err << "tile " << i << " has no object; ";
    }
  bool seen[tab3::N] = {};
  for (auto& o : eng::E().objects()) {
    if (o->destroyed() || o->name().rfind("Clon", 0) != 0) continue;
    const int i = click333::indexFromName(o->name());
    if (i <= 0 || i >= tab3::N) {
      err << "object named " << o->name() << "; ";
      continue;
    }
    if (seen[i]) err << "two objects named " << o->name() << "; ";
    seen[i] = true;
    const bool tile = o->get<click333>() != nullptr;
    if (tile && tab3::xxx[i] != 1) err << "tile object on cell " << i << " with xxx=" << tab3::xxx[i] << "; ";
  }
  // The chain and the blast marks agree with the lists.
  int selected = 0;
  for (int i = 11; i <= 77; ++i) {
    if (tab3::vvv[i] == 2) ++selected;
    if (tab3::bbb[i] == 1 && tab3::vvv[i] != 2 &&
        std::find(tab3::bombList.begin(), tab3::bombList.end(), i) == tab3::bombList.end())
      err << "stale blast mark on " << i << "; ";
  }
  for (int b : tab3::bombList)
    if (b < 11 || b > 77 || tab3::bbb[b] != 1) err << "blast lists " << b << " without its mark; ";
  if (tab3::list.empty() && !tab3::bombList.empty()) err << "a blast is listed with no chain held; ";
  if (selected != static_cast<int>(tab3::list.size()))
    err << selected << " cells selected for a chain of " << tab3::list.size() << "; ";
  for (int c : tab3::list)
    if (c < 11 || c > 77 || tab3::vvv[c] != 2 || tab3::xxx[c] != 1) err << "chain cell " << c << " is no selected tile; ";
  return err.str();
}

}  // namespace

TEST(BoardSoak, RandomPlayKeepsTheBoardConsistent) {
  test::Game g(2024);
  eng::Random drive(77);  // the player's hand, apart from the game's own generator
  bool wall[tab3::N] = {};
  auto loadLevel = [&](int level) {
    // Unchecked values as a save may hold them.
    game::param::cat0lvl = drive.range(0, 4) == 0 ? INT_MAX : drive.range(-3, 40);
    game::param::cat2lvl = drive.range(0, 4) == 0 ? INT_MIN : drive.range(-3, 40);
    game::vip::pUvelAt = drive.range(0, 4) == 0 ? INT_MAX : drive.range(0, 16);
    game::vip::pBombPadBis = drive.range(0, 30);
    game::vip::ptUvelMnojBlok = drive.range(0, 6);
    load(g, level);
    for (int i = 0; i < tab3::N; ++i) wall[i] = tab3::xxx[i] == 2;
    if (drive.range(0, 3) == 0) {
      // A level that random play can win.
      tab3::cat1 = drive.range(0, 6);
      tab3::cat2 = drive.range(0, 6);
      tab3::dog1 = drive.range(1, 4);
      tab3::dogH = tab3::dogH1 = drive.range(1, 2000);
    }
  };
  loadLevel(1);
  auto screen = [&](int cell, float& sx, float& sy) { g.engine().worldToScreen(tab3::v33[cell], sx, sy); };
  auto randomCell = [&] { return drive.range(1, 8) * 10 + drive.range(1, 8); };

  bool held = false;
  int at = 0, levels = 1, commits = 0, wins = 0, losses = 0, endedFor = 0;
  const int dirs[8] = {-1, 1, -10, 10, -9, 9, -11, 11};
  for (int t = 0; t < 100000; ++t) {
    float sx, sy;
    const int roll = drive.range(0, 100);
    if (!held) {
      if (roll < 25) {
        // Mostly on a tile that has a neighbour of its kind, as a player would.
        at = randomCell();
        for (int tries = 0; tries < 10 && drive.range(0, 5) != 0; ++tries) {
          const int c = randomCell(), n = c + dirs[drive.range(0, 8)];
          if (tab3::xxx[c] == 1 && tab3::sss[c] < 5 && n > 10 && n < 78 && tab3::xxx[n] == 1 && tab3::sss[n] == tab3::sss[c]) {
            at = c;
            break;
          }
        }
        screen(at, sx, sy);
        g.engine().pointerMove(sx, sy);
        g.engine().pointerDown(sx, sy);
        held = true;
      } else if (roll < 10) {
        g.engine().pointerMove(static_cast<float>(drive.range(0, 540)), static_cast<float>(drive.range(0, 960)));
      }
    } else if (roll < 70) {
      // Mostly onto a neighbour, often one the chain can take.
      const int from = tab3::list.empty() || drive.range(0, 5) == 0 ? at : tab3::list.back();
      int next = at;
      for (int tries = 0; tries < 12; ++tries) {
        int n = from + dirs[drive.range(0, 8)];
        if (n < 11 || n > 77 || n % 10 == 0 || n % 10 > 7 || tab3::xxx[n] == 2) continue;
        next = n;
        if (drive.range(0, 4) == 0 || tab3::list.empty() || (tab3::vvv[n] == 0 && tab3::sss[n] % 10 == tab3::sss[tab3::list[0]])) break;
      }
      at = next;
      screen(at, sx, sy);
      g.engine().pointerMove(sx, sy);
    } else if (roll < 73) {
      at = randomCell();  // one fast sweep across the board
      screen(at, sx, sy);
      g.engine().pointerMove(sx, sy);
    } else if (roll < (tab3::list.size() >= 3 ? 85 : 76)) {
      if (tab3::list.size() >= 3 && tab3::ClickTable) ++commits;
      g.engine().pointerUp(g.engine().pointerX(), g.engine().pointerY());
      held = false;
    }
    g.engine().tick();
    if (g.engine().sceneName() != "play333") {
      // A tap on a result screen left the board: back to a board.
      held = false;
      loadLevel(drive.range(1, 60));
      ++levels;
      continue;
    }

    std::string fault = boardFault(wall);
    if (!fault.empty()) {
      ADD_FAILURE() << "tick " << t << " (level " << game::param::level << "): " << fault;
      break;
    }
    // A finished level: wait a little on the result screen, then the next.
    eng::Object* win = g.engine().findAny("youwin");
    eng::Object* lose = g.engine().findAny("gameover");
    if ((win && win->activeSelf()) || (lose && lose->activeSelf())) {
      if (endedFor++ == 0) (win->activeSelf() ? wins : losses)++;
      if (endedFor > 30) {
        endedFor = 0;
        held = false;
        g.engine().pointerUp(0, 0);
        g.engine().tick();
        loadLevel(drive.range(1, 60));
        ++levels;
      }
    }
  }
  // The run must have exercised real play, not only idle ticks.
  EXPECT_GT(commits, 300);
  EXPECT_GT(wins, 1);
  EXPECT_GT(losses, 1);
  std::printf("soak: %d levels, %d moves, %d won, %d lost\n", levels, commits, wins, losses);
}
