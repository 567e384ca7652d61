// One search of the practice board's auto-player on a full board of mixed
// kinds and on a board of one kind (the slowest: every group is the board).
#include <benchmark/benchmark.h>

#include "practice/tab.h"
#include "progress/param.h"
#include "tests/harness.h"

namespace {

void fullBoard(test::Game& g, bool oneKind) {
  game::param::level = 30;  // no level walls
  g.engine().loadSceneNow("play");
  for (int i = 0; i < 600; ++i) g.engine().tick();
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c)
      if (oneKind) game::tab::sss[r * 10 + c] = 0;
}

void search(benchmark::State& st, bool oneKind) {
  test::Game g(7);
  fullBoard(g, oneKind);
  game::tab& t = *game::tab::current;
  for (auto _ : st) {
    t.super();
    benchmark::DoNotOptimize(game::tab::click);
    st.PauseTiming();
    for (int i = 11; i <= 77; ++i)
      if (game::tab::vvv[i] == 2) game::tab::vvv[i] = 0;
    game::tab::pause = 0;
    st.ResumeTiming();
  }
}

void BM_SuperMixed(benchmark::State& st) { search(st, false); }
void BM_SuperOneKind(benchmark::State& st) { search(st, true); }
BENCHMARK(BM_SuperMixed);
BENCHMARK(BM_SuperOneKind);

}  // namespace

BENCHMARK_MAIN();
