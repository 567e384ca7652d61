// Cost of the campaign board: one tick while idle, while filling and while a
// move resolves, and one move check with its reshuffle. Each benchmark also
// reports the heap allocations it makes, counted by the operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "board/tab3.h"
#include "levels/catalog.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "scenes/game.h"

#include "bench/alloc_count.h"

namespace {

using game::tab3;
using Clock = std::chrono::steady_clock;

// A headless game showing the campaign board.
class Board {
 public:
  explicit Board(uint64_t seed) {
    game::resetAllStatics();
    eng::setEngine(&engine_);
    eng::rng().seed(seed);
    store_.openMemory();
    eng::setStore(&store_);
    eng::logEcho(false);
    eng::logCapture(false);
    game::registerGame(engine_, game::GameConfig{});
  }
  ~Board() {
    eng::setStore(nullptr);
  }

  // A level whose moves and goals never run out, so moves can be repeated.
  void load(int level, bool noWalls = false) {
    game::param::level = level;
    engine_.loadSceneNow("play333");
    if (noWalls)
      for (int c : game::wallLayout(game::layoutForLevel(level)).walls) {
        if (eng::Object* w = tab3::cellObject(c)) engine_.destroy(w);
        tab3::xxx[c] = tab3::sss[c] = tab3::vvv[c] = 0;
        tab3::mmm[c] = 1;
      }
    tab3::hod = tab3::cat1 = tab3::cat2 = tab3::dog1 = 1000000000;
    tab3::dogH = tab3::dogH1 = INT_MAX;
  }
  tab3& t() { return *tab3::current; }
  void tick() { engine_.tick(); }
  bool filling() { return t().creatTab111 <= 7 || t().creatTabOK == 1; }
  bool idle() { return t().creatTab222 == 22 && tab3::pause == 0 && tab3::raki.empty(); }
  void settle() {
    for (int i = 0; i < 5000 && !idle(); ++i) tick();
    for (int i = 0; i < 40; ++i) tick();  // tiles glide into their slots
  }
  // Queues press, two moves and a release along a chain of three tiles.
  bool queueMove() {
    static const int dirs[8] = {-1, 1, -10, 10, -9, 9, -11, 11};
    auto tile = [](int c) { return c > 10 && c < 78 && c % 10 >= 1 && c % 10 <= 7 && tab3::xxx[c] == 1; };
    for (int a = 11; a <= 77; ++a) {
      if (!tile(a) || tab3::sss[a] > 4) continue;
      // The chain's kind, or its bomb tile.
      auto fits = [&](int x) { return tile(x) && (tab3::sss[x] == tab3::sss[a] || tab3::sss[x] == tab3::sss[a] + 10); };
      for (int d1 : dirs) {
        int b = a + d1;
        if (!fits(b)) continue;
        for (int d2 : dirs) {
          int c = b + d2;
          if (c == a || !fits(c) || (tab3::sss[b] > 9 && tab3::sss[c] > 9)) continue;
          float sx, sy;
          engine_.worldToScreen(tab3::v33[a], sx, sy);
          engine_.pointerMove(sx, sy);
          engine_.pointerDown(sx, sy);
          engine_.worldToScreen(tab3::v33[b], sx, sy);
          engine_.pointerMove(sx, sy);
          engine_.worldToScreen(tab3::v33[c], sx, sy);
          engine_.pointerMove(sx, sy);
          engine_.pointerUp(sx, sy);
          return true;
        }
      }
    }
    return false;
  }

 private:
  eng::Engine engine_;
  eng::Store store_;
};

void report(benchmark::State& state, long long allocs) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A settled board nobody touches.
void BM_TickIdle(benchmark::State& state) {
  Board b(1);
  b.load(1);
  b.settle();
  long long a0 = g_allocs.load();
  for (auto _ : state) b.tick();
  report(state, g_allocs.load() - a0);
}
BENCHMARK(BM_TickIdle);

// Ticks from a fresh (empty) board until the fill cycle stops changing it.
void BM_TickFilling(benchmark::State& state) {
  Board b(2);
  b.load(1);
  long long allocs = 0;
  for (auto _ : state) {
    if (!b.filling()) b.load(1);  // not timed
    long long a0 = g_allocs.load();
    auto t0 = Clock::now();
    b.tick();
    state.SetIterationTime(since(t0));
    allocs += g_allocs.load() - a0;
  }
  report(state, allocs);
}
BENCHMARK(BM_TickFilling)->UseManualTime();

// The 30 ticks of a move: removal, damage, flights, move spent, refill start.
void BM_TickResolving(benchmark::State& state) {
  Board b(3);
  b.load(1);
  long long allocs = 0;
  int moves = 0;
  for (auto _ : state) {
    if (tab3::pause == 0) {  // between moves, not timed
      b.settle();
      if (!b.queueMove()) {
        state.SkipWithError("no chain on the board");
        break;
      }
      ++moves;
    }
    long long a0 = g_allocs.load();
    auto t0 = Clock::now();
    b.tick();
    state.SetIterationTime(since(t0));
    allocs += g_allocs.load() - a0;
  }
  report(state, allocs);
  state.counters["moves"] = moves;
}
BENCHMARK(BM_TickResolving)->UseManualTime();

// One move check on a dead full board: reshuffles until a chain is possible.
void BM_ProverkaHodovReshuffle(benchmark::State& state) {
  Board b(4);
  b.load(1, true);
  b.settle();
  long long allocs = 0, reshuffles = 0;
  for (auto _ : state) {
    for (int r = 1; r <= 7; ++r)  // lay the dead board again, not timed
      for (int c = 1; c <= 7; ++c) tab3::sss[r * 10 + c] = (r % 2) * 2 + c % 2;
    long long a0 = g_allocs.load();
    auto t0 = Clock::now();
    b.t().proverkaHodov();
    state.SetIterationTime(since(t0));
    allocs += g_allocs.load() - a0;
    reshuffles += b.t().reshuffles;
  }
  report(state, allocs);
  state.counters["reshuffles/iter"] =
      benchmark::Counter(static_cast<double>(reshuffles) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProverkaHodovReshuffle)->UseManualTime();

// The same check on a live board, where it ends at the first match.
void BM_ProverkaHodovLive(benchmark::State& state) {
  Board b(5);
  b.load(1);
  b.settle();
  for (auto _ : state) b.t().proverkaHodov();
}
BENCHMARK(BM_ProverkaHodovLive);

}  // namespace

BENCHMARK_MAIN();
