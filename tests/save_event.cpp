// One game event on a real save folder, then a clean quit: the subject of
// tools/event_kills.py, which kills it at every write the event makes.
// usage: pawsaveevent --save-dir DIR --event EVENT [--set KEY=VALUE]...
// EVENT: none, upgrade, win, map2win, defeat, prize (the map prize box), or
// winkill (a win, then SIGKILL 50 ticks later, before its victory screen).
// --set changes the record on the map first (a VIP level-up is a win with
// enough experience stored).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/tab3.h"
#include "map2/pm2.h"
#include "progress/prizes.h"
#include "tests/harness.h"

int main(int argc, char** argv) {
  std::string dir, event, sets;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--save-dir") == 0) dir = argv[i + 1];
    else if (std::strcmp(argv[i], "--event") == 0) event = argv[i + 1];
    else if (std::strcmp(argv[i], "--set") == 0) {
      std::string kv = argv[i + 1];
      size_t eq = kv.find('=');
      if (eq == std::string::npos) return 2;
      sets += "set " + kv.substr(0, eq) + " " + kv.substr(eq + 1) + "\n";
    }
  }
  if (dir.empty() || event.empty()) {
    std::fprintf(stderr, "usage: pawsaveevent --save-dir DIR --event EVENT [--set KEY=VALUE]...\n");
    return 2;
  }
  test::Game g(1, dir);
  eng::Engine& e = g.engine();
  // The map loads the record first, as in play.
  e.loadSceneNow("main");
  g.run("tick 2");
  if (!sets.empty()) g.run(sets + "tick 1");
  if (event == "none") {
    // The save as the map leaves it: the state before any event.
  } else if (event == "upgrade") {
    g.run("load level\ntick 2\ntap levelup\ntick 2");
  } else if (event == "win" || event == "defeat" || event == "winkill") {
    g.run("load play333\ntick 2");
    auto* b = test::findBehaviour<game::tab3>(e);
    if (!b) return 3;
    if (event == "defeat") {
      game::tab3::hod = 1;
    } else {
      game::tab3::cat1 = game::tab3::cat2 = game::tab3::dog1 = 0;
    }
    b->next1();
    if (event == "winkill") {
      g.run("tick 50");  // well before the victory screen
      std::raise(SIGKILL);
    }
    g.run("tick 240");  // the result screen shows three seconds later
  } else if (event == "prize") {
    auto* box = test::findBehaviour<game::prizz>(e);
    if (!box) return 3;
    box->object()->setActive(true);
    g.run("tick 1");  // it starts
    box->onTap();
    g.run("tick 110");  // it flies to its counter and pays
  } else if (event == "map2win") {
    g.run("load playMap2\ntick 2");
    auto* b = test::findBehaviour<game::pm2>(e);
    if (!b) return 3;
    game::pm2::pm2cat1 = game::pm2::pm2cat2 = game::pm2::pm2cat3 = game::pm2::pm2dog1 = 0;
    b->next1();
    g.run("tick 240");
  } else {
    std::fprintf(stderr, "pawsaveevent: unknown event %s\n", event.c_str());
    return 2;
  }
  e.applicationQuit();
  std::fprintf(stdout, "%s\n", g.run("store").c_str());
  return 0;
}
