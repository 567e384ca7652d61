// Cost of one frame tick of every scene once it has settled, with the heap
// allocations each tick makes (counted by the operator new below). The map
// animates (pulses, clouds); the boards sit quiet.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "scenes/game.h"

#include "bench/alloc_count.h"

namespace {

void BM_SceneTick(benchmark::State& state, const char* scene) {
  eng::Engine e;
  eng::setEngine(&e);
  eng::Store store;
  store.openMemory();
  eng::setStore(&store);
  eng::logEcho(false);
  game::resetAllStatics();
  eng::rng().seed(5);
  game::registerGame(e, {});
  e.loadSceneNow("main");
  e.tick();  // the record writes its keys
  e.loadSceneNow(scene);
  for (int i = 0; i < 3000; ++i) e.tick();  // boards fill and come to rest
  long long a0 = g_allocs.load();
  for (auto _ : state) e.tick();
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - a0) / static_cast<double>(state.iterations()));
  eng::setStore(nullptr);
  eng::setEngine(nullptr);
}

BENCHMARK_CAPTURE(BM_SceneTick, main, "main");
BENCHMARK_CAPTURE(BM_SceneTick, level, "level");
BENCHMARK_CAPTURE(BM_SceneTick, play333, "play333");
BENCHMARK_CAPTURE(BM_SceneTick, playMap2, "playMap2");
BENCHMARK_CAPTURE(BM_SceneTick, play, "play");

}  // namespace

BENCHMARK_MAIN();
