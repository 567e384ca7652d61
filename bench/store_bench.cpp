// What one game event costs the store on a real file: the transaction
// (WAL, synchronous=FULL) alone, and with the checkpoint that follows it so
// that progress.db alone is a complete save. Compare the two in one run:
//   ./bench/store_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store.h"

namespace {

// A cat upgrade: the cat's level and both balances, one transaction.
void BM_UpgradeEvent(benchmark::State& state) {
  char tmpl[] = "/tmp/pawbench.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  eng::Store s;
  s.openDir(dir);
  eng::setStore(&s);
  s.setCheckpointEachEvent(state.range(0) != 0);
  int i = 0;
  for (auto _ : state) {
    eng::StoreEvent event;
    s.setInt("cat0lvl", ++i);
    s.setInt("rib", 100000 - i);
    s.setInt("gem", 50000 - i);
  }
  eng::setStore(nullptr);
  s.close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpgradeEvent)->ArgName("checkpoint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
