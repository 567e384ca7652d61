// The campaign balancing bot's command line: one campaign run per call, one
// CSV line per level on stdout (tools/balance.sh --campaign runs many).
//
//   campaign_bot --seed N [--from 1] [--to 10] [--cap 8] [--cat-level 1] [--upgrade]
//   campaign_bot --seed N --playtest [--to 3]   a new player following the screen:
//       "tries,L1,L2,L3" on stdout, the session's script on stderr
//
// Columns: level,seed,cap,cat_level,upgrade,won,moves_left,hp_left,hp_total,
// goal1_left,goal2_left,cat_levels,fish,gems
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/campaign_bot.h"

namespace {

bool number(const char* s, long& out) {
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  return s[0] != 0 && *end == 0;
}

int usage() {
  std::fprintf(stderr, "usage: campaign_bot --seed N [--from 1] [--to 10] [--cap 8] [--cat-level 1] [--upgrade]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long seed = 1, from = 1, to = 10, cap = 8, catLevel = 1;
  bool upgrade = false, playtest = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--playtest") {
      playtest = true;
      continue;
    }
    long* target = a == "--seed" ? &seed : a == "--from" ? &from : a == "--to" ? &to : a == "--cap" ? &cap
                   : a == "--cat-level" ? &catLevel : nullptr;
    if (a == "--upgrade") {
      upgrade = true;
    } else if (target && i + 1 < argc && number(argv[i + 1], *target)) {
      ++i;
    } else {
      return usage();
    }
  }
  if (seed < 0 || from < 1 || to < from || to > 10000 || cap < 3 || cap > 8 || catLevel < 0 || catLevel > 1000)
    return usage();
  if (playtest) {
    const bot::Playtest pt = bot::followTheScreen(static_cast<uint64_t>(seed), static_cast<int>(to), 10, static_cast<int>(cap));
    std::printf("tries");
    for (int t : pt.tries) std::printf(",%d", t);
    std::printf("\n");
    for (const std::string& l : pt.script) std::fprintf(stderr, "%s\n", l.c_str());
    return 0;
  }
  bot::Policy p;
  p.cap = static_cast<int>(cap);
  p.catLevel = static_cast<int>(catLevel);
  p.upgrade = upgrade;
  for (const bot::LevelResult& r : bot::campaign(static_cast<uint64_t>(seed), static_cast<int>(from), static_cast<int>(to), p))
    std::printf("%d,%ld,%d,%d,%d,%d,%d,%lld,%lld,%d,%d,%d,%d,%d\n", r.level, seed, p.cap, p.catLevel, upgrade ? 1 : 0,
                r.won ? 1 : 0, r.movesLeft, r.hpLeft, r.hpTotal, r.goal1Left, r.goal2Left, r.catLevelSum, r.rib, r.gem);
  return 0;
}
