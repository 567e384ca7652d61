// An hour of play in the window build, compressed: every scene in turn,
// random presses, drags along the boards and scrolls of the map, through the
// real window backend and the real-time loop's own pacing (eng::FrameClock
// decides which ticks run and which frames are drawn, exactly as on the
// desktop), on a virtual clock that jumps over the sleeps. What is left out
// is only the time the desktop loop would spend asleep, so the CPU spent per
// game minute is the CPU the game would spend per real minute.
//
//   hour_bench [--minutes N] [--seed S]
//
// Prints a line per game minute (CPU ms, resident and peak memory, cached
// textures) and a summary: CPU per minute over the first and the last ten
// minutes and their ratio, and the peak memory. Then, for each scene, the
// cheapest minute's CPU per tick spent in that scene over the last twelve
// minutes against the first twelve: a scene that grows slower as a session
// goes on shows there even when the cycle's mix hides it. CPU is the
// process's own (getrusage, every thread, ended ones included). Run it with the software
// renderer under a display (tools/perf.sh does); sound is off (the device's
// own thread runs in real time and would not compress).
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store.h"
#include "scenes/game.h"

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// VmRSS and VmHWM in kB.
void memoryKb(long& rss, long& peak) {
  rss = peak = 0;
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) rss = std::atol(line + 6);
    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
  }
  std::fclose(f);
}

// Ten minutes of the cycle, repeated: every scene, the boards longest.
struct Visit {
  const char* scene;
  int seconds;
};
const Visit kCycle[] = {{"main", 150}, {"level", 45}, {"play333", 180}, {"main", 30},
                        {"playMap2", 120}, {"play", 75}};

// A player's hand: a gesture every one to four seconds.
class Player {
 public:
  explicit Player(uint64_t seed) : r_(seed) {}

  // Pointer events due at this tick go to the engine.
  void act(eng::Engine& e) {
    if (e.ticks() < nextTick_) return;
    if (steps_ > 0) {
      --steps_;
      float x = x_ + dx_ * static_cast<float>(r_.range(60, 141)) / 100.0f;
      float y = y_ + dy_ * static_cast<float>(r_.range(60, 141)) / 100.0f;
      x_ = std::clamp(x, 10.0f, 530.0f);
      y_ = std::clamp(y, 10.0f, 950.0f);
      e.pointerMove(x_, y_);
      nextTick_ = e.ticks() + static_cast<uint64_t>(r_.range(3, 9));
      return;
    }
    if (e.pointerHeld()) {
      e.pointerUp(x_, y_);
      nextTick_ = e.ticks() + static_cast<uint64_t>(r_.range(60, 241));
      return;
    }
    start(e);
  }

  uint64_t nextTick() const { return nextTick_; }

 private:
  void start(eng::Engine& e) {
    targets_.clear();
    for (auto& up : e.objects())
      if (up->hasCollider() && !up->destroyed() && up->activeInHierarchy()) targets_.push_back(up.get());
    bool board = e.sceneName() != "main" && e.sceneName() != "level";
    int roll = r_.range(0, 100);
    if (!targets_.empty() && (board ? roll < 85 : roll < 40)) {
      // Press something that takes presses; on a board, drag on to its
      // neighbours as a chain would.
      eng::Object* o = targets_[static_cast<size_t>(r_.range(0, static_cast<int>(targets_.size())))];
      e.worldToScreen(o->position(), x_, y_);
      steps_ = board ? r_.range(1, 5) : 0;
      dx_ = static_cast<float>(r_.range(-1, 2)) * 45.0f;
      dy_ = static_cast<float>(r_.range(-1, 2)) * 45.0f;
    } else {
      // A scroll: a long vertical drag anywhere.
      x_ = static_cast<float>(r_.range(60, 481));
      y_ = static_cast<float>(r_.range(200, 761));
      steps_ = r_.range(4, 10);
      dx_ = 0;
      dy_ = static_cast<float>(r_.range(0, 2) * 2 - 1) * 40.0f;
    }
    e.pointerMove(x_, y_);
    e.pointerDown(x_, y_);
    nextTick_ = e.ticks() + static_cast<uint64_t>(r_.range(3, 9));
  }

  eng::Random r_;
  uint64_t nextTick_ = 120;
  int steps_ = 0;
  float x_ = 0, y_ = 0, dx_ = 0, dy_ = 0;
  std::vector<eng::Object*> targets_;
};

}  // namespace

int main(int argc, char** argv) {
  int minutes = 60;
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--minutes" && i + 1 < argc) minutes = std::max(1, std::atoi(argv[++i]));
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else {
      std::fprintf(stderr, "usage: hour_bench [--minutes N] [--seed S]\n");
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "none", 1);  // no device: the game plays silently
  eng::logEcho(false);
  eng::Store store;
  eng::setStore(&store);
  store.openMemory();
  eng::Engine e;
  eng::setEngine(&e);
  eng::rng().seed(seed);
  game::registerGame(e, {});
  eng::SdlBackend b;
  std::string err;
  if (!b.init(e, err)) {
    std::fprintf(stderr, "hour_bench: cannot start: %s\n", err.c_str());
    return 1;
  }
  e.loadSceneNow("main");

  const uint64_t perMinute = 60ull * eng::Engine::kTicksPerSecond;
  const uint64_t total = perMinute * static_cast<uint64_t>(minutes);
  const double tickMs = 1000.0 / eng::Engine::kTicksPerSecond;
  Player hand(seed * 7919 + 1);
  eng::FrameClock clock;
  double now = 0;
  clock.start(now);
  b.present(e, true);
  std::vector<double> cpuPerMinute;
  long peakKb = 0;
  double cpu0 = cpuMs();
  uint64_t cycleTicks = 0;
  for (const Visit& v : kCycle) cycleTicks += static_cast<uint64_t>(v.seconds) * eng::Engine::kTicksPerSecond;
  // CPU and ticks of each scene within each game minute.
  struct Share {
    double cpuMs = 0;
    uint64_t ticks = 0;
  };
  std::vector<std::map<std::string, Share>> byMinute(1);
  std::string shareScene = e.sceneName();
  uint64_t shareTick = e.ticks();
  double shareCpu = cpuMs();
  auto closeShare = [&] {
    double c = cpuMs();
    Share& sh = byMinute.back()[shareScene];
    sh.cpuMs += c - shareCpu;
    sh.ticks += e.ticks() - shareTick;
    shareCpu = c;
    shareTick = e.ticks();
    shareScene = e.sceneName();
  };
  std::printf("minute cpu_ms rss_kb peak_kb textures texture_kb scene\n");
  while (e.ticks() < total) {
    if (e.sceneName() != shareScene) closeShare();
    b.pump(e);
    // The scene the schedule wants now.
    uint64_t at = e.ticks() % cycleTicks, acc = 0;
    for (const Visit& v : kCycle) {
      acc += static_cast<uint64_t>(v.seconds) * eng::Engine::kTicksPerSecond;
      if (at < acc) {
        if (e.sceneName() != v.scene && !e.pointerHeld()) e.loadScene(v.scene);
        break;
      }
    }
    hand.act(e);
    uint64_t before = e.ticks();
    eng::FrameClock::Step s = clock.step(e, now);
    if (s.draw) b.present(e);
    for (uint64_t t = before + 1; t <= e.ticks(); ++t) {
      if (t % perMinute != 0) continue;
      closeShare();
      byMinute.emplace_back();
      double c = cpuMs();
      long rss, peak;
      memoryKb(rss, peak);
      peakKb = std::max(peakKb, peak);
      cpuPerMinute.push_back(c - cpu0);
      cpu0 = c;
      size_t texN = 0, texBytes = 0;
#if __has_include("platform/render/texture_cache.h")
      b.textureUse(texN, texBytes);
#endif
      std::printf("%zu %.0f %ld %ld %zu %zu %s\n", cpuPerMinute.size(), cpuPerMinute.back(), rss, peak, texN,
                  texBytes / 1024, e.sceneName().c_str());
      std::fflush(stdout);
    }
    // Sleep (virtually) until the clock or the player has something to do.
    double inputAt = static_cast<double>(hand.nextTick()) * tickMs;
    double wake = s.waitForInput ? std::min(s.wakeAtMs, std::max(inputAt, now)) : s.wakeAtMs;
    now = std::max(now, wake);
  }
  e.applicationQuit();
  b.shutdown();
  eng::setEngine(nullptr);

  auto mean = [&](size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += cpuPerMinute[i];
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
  };
  size_t n = cpuPerMinute.size(), w = std::min<size_t>(10, n / 2);
  double first = mean(0, w), last = mean(n - w, n);
  std::printf("summary: %d game minutes; CPU per minute %.0f ms (first %zu) and %.0f ms (last %zu): %.2fx; "
              "peak memory %.1f MB\n",
              minutes, first, w, last, w, first > 0 ? last / first : 0.0, static_cast<double>(peakKb) / 1024.0);
  // Per scene: the cheapest minute (of those with at least 10 s in the
  // scene) among the first and among the last twelve.
  const size_t span = std::min<size_t>(12, n / 2);
  const uint64_t enough = 10ull * eng::Engine::kTicksPerSecond;
  auto cheapest = [&](const std::string& scene, size_t from, size_t to) {
    double best = 0;
    for (size_t m = from; m < to && m < byMinute.size(); ++m) {
      auto it = byMinute[m].find(scene);
      if (it == byMinute[m].end() || it->second.ticks < enough) continue;
      double perTick = it->second.cpuMs * 1000.0 / static_cast<double>(it->second.ticks);
      if (best == 0 || perTick < best) best = perTick;
    }
    return best;
  };
  std::map<std::string, int> scenes;
  for (const Visit& v : kCycle) scenes[v.scene] = 1;
  for (const auto& [scene, unused] : scenes) {
    double a = cheapest(scene, 0, span), z = cheapest(scene, n - span, n);
    std::printf("scene %s: cheapest minute %.2f us per tick (first %zu) and %.2f us per tick (last %zu): %.2fx\n",
                scene.c_str(), a, span, z, span, a > 0 ? z / a : 0.0);
  }
  return 0;
}
