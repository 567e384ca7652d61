// An hour of play in the window build, compressed: every scene in turn,
// random presses, drags along the boards and scrolls of the map, through the
// real window backend and the real-time loop's own pacing (eng::FrameClock
// decides which ticks run and which frames are drawn, exactly as on the
// desktop), on a virtual clock that jumps over the sleeps. What is left out
// is only the time the desktop loop would spend asleep, so the CPU spent per
// game minute is the CPU the game would spend per real minute.
//
//   hour_bench [--minutes N] [--seed S] [--alone] [--detail] [--inflate PERCENT]
//
// Prints a line per game minute (CPU ms, resident and peak memory, heap in
// use, cached textures) and a summary: CPU per minute over the first and the last ten
// minutes and their ratio, and the peak memory. Then, for each scene, its
// CPU per tick over the session's last ten-minute cycle against the same
// cycle played early in a session, and (`as played`) the cheapest minute's
// CPU per tick over the last twelve minutes against the first twelve: a
// scene that grows slower as a session goes on shows there even when the
// cycle's mix hides it.
//
// What keeps the first ratio about the session rather than the machine:
// - The ten-minute cycle plays the same every time (each visit starts from
//   the same seeds), so a minute does the same work as the same minute of
//   an earlier cycle, unless something carried over has changed.
// - The early cycle is played by a twin: a second process, forked before
//   anything starts, that plays the same session from the beginning. Its
//   first cycle warms it up; its second is played in turns with the
//   session's last, a game second each (0.1-12 ms of CPU in most scenes),
//   so both see the same load. Measured seconds apart instead, one run's ratio for
//   the same build and scene read 0.5x to 1.5x on a shared machine. The
//   paired minutes are checked to have played alike (the same draws,
//   objects and random state at each minute's end), and the two windows lie
//   side by side (one over the other, the lower one's drawing cost less).
// --alone leaves the twin out; --detail prints every minute's share of
// every scene; --inflate P makes each turn of the session's last cycle spend
// P percent more CPU, a made-up growth that shows what the bench resolves. CPU is each process's own (getrusage, every thread, ended
// ones included; the bench is one thread). Run it with the software renderer
// under a display of at least 1080 x 960 (tools/perf.sh does); sound is off
// (the device's own thread runs in real time and would not compress).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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
// The twin and the session take turns this often (game seconds): a second
// of play is milliseconds of CPU, so the two see the machine alike.
constexpr uint64_t kTurnSeconds = 1;
const Visit kCycle[] = {{"main", 150}, {"level", 45}, {"play333", 180}, {"main", 30},
                        {"playMap2", 120}, {"play", 75}};

// A player's hand: a gesture every one to four seconds.
class Player {
 public:
  explicit Player(uint64_t seed) : r_(seed) {}

  // A new hand from `tick` on: the same seed plays the same gestures.
  void restart(uint64_t seed, uint64_t tick) {
    r_.seed(seed);
    nextTick_ = tick + 120;
    steps_ = 0;
  }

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

// What a scene took within one game minute.
struct Share {
  double cpuMs = 0;
  uint64_t ticks = 0;
};
using Minute = std::map<std::string, Share>;

// The game's state at a minute's end, to tell that two sessions played alike.
struct Mark {
  uint64_t draws = 0;
  uint32_t rngNext = 0;
  size_t objects = 0;
  bool operator==(const Mark& o) const { return draws == o.draws && rngNext == o.rngNext && objects == o.objects; }
};

// The turns: a byte from the session lets the twin play a turn; the twin
// reports each minute it ends (its shares, one line each, then its mark)
// and "ok" at the end of the turn.
struct Turns {
  int go = -1;     // the session writes, the twin reads
  int done = -1;   // the twin writes, the session reads
  FILE* in = nullptr;
};

bool readByte(int fd) {
  char c;
  return read(fd, &c, 1) == 1;
}

void writeAll(int fd, const std::string& s) {
  for (size_t at = 0; at < s.size();) {
    ssize_t n = write(fd, s.data() + at, s.size() - at);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// Plays `minutes` game minutes, as the session (with a twin when `twinBy`
// is given, which collects the twin's minutes) or as the twin.
int play(int minutes, uint64_t seed, bool detail, double inflate, bool twin, Turns& turns, std::vector<Minute>* twinBy,
         std::vector<Mark>* twinMarks) {
  // The twin starts (window, scenes) in its first turn, not alongside the
  // session's first minutes.
  if (twin && !readByte(turns.go)) return 0;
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
  // The session's window and the twin's side by side: one lying over the
  // other would have the display treat them unlike.
  if (SDL_Window* w = SDL_GetWindowFromID(1)) SDL_SetWindowPosition(w, twin ? eng::Engine::kScreenW : 0, 0);

  const uint64_t perMinute = 60ull * eng::Engine::kTicksPerSecond;
  const uint64_t total = perMinute * static_cast<uint64_t>(minutes);
  const double tickMs = 1000.0 / eng::Engine::kTicksPerSecond;
  Player hand(seed * 7919 + 1);
  size_t visit = SIZE_MAX;
  eng::FrameClock clock;
  double now = 0;
  clock.start(now);
  b.present(e, true);
  std::vector<double> cpuPerMinute;
  std::vector<Mark> marks(1);
  long peakKb = 0;
  uint64_t cycleTicks = 0;
  for (const Visit& v : kCycle) cycleTicks += static_cast<uint64_t>(v.seconds) * eng::Engine::kTicksPerSecond;
  // CPU and ticks of each scene within each game minute.
  std::vector<Minute> byMinute(1);
  const size_t cycleMinutes = static_cast<size_t>(cycleTicks / perMinute);
  const size_t n = static_cast<size_t>(minutes);
  const uint64_t turnTicks = kTurnSeconds * eng::Engine::kTicksPerSecond;
  const uint64_t pairedFrom = (n - std::min(n, cycleMinutes)) * perMinute;
  // At the end of a turn: the twin says so and waits for its next one; the
  // session, in its last cycle, gives the twin a turn and collects the
  // minutes it reports. The twin's first turn is its whole first cycle,
  // given when the session's last cycle begins; after that each turn of the
  // session's is followed by the same turn of the twin's second cycle.
  bool twinGone = false;
  auto takeTurn = [&](uint64_t tick) {
    if (twin) {
      if (tick < cycleMinutes * perMinute) return true;
      writeAll(turns.done, "ok\n");
      return readByte(turns.go);
    }
    if (!twinBy || twinGone || tick < pairedFrom) return true;
    writeAll(turns.go, "g");
    Minute m;
    char line[256], name[64];
    unsigned long long ticks = 0, draws = 0;
    double cpu = 0;
    unsigned rngNext = 0;
    size_t objects = 0;
    while (std::fgets(line, sizeof line, turns.in)) {
      if (std::strcmp(line, "ok\n") == 0) return true;
      if (std::sscanf(line, "share %63s %llu %lf", name, &ticks, &cpu) == 3) {
        m[name] = Share{cpu, ticks};
      } else if (std::sscanf(line, "mark %llu %u %zu", &draws, &rngNext, &objects) == 3) {
        twinBy->push_back(m);
        twinMarks->push_back(Mark{draws, rngNext, objects});
        m.clear();
      }
    }
    twinGone = true;  // it could not start, or ended: the session goes on alone
    return true;
  };
  double cpu0 = cpuMs();
  double turnCpu = cpu0;
  std::string shareScene = e.sceneName();
  uint64_t shareTick = e.ticks();
  double shareCpu = cpu0;
  auto closeShare = [&] {
    double c = cpuMs();
    Share& sh = byMinute.back()[shareScene];
    sh.cpuMs += c - shareCpu;
    sh.ticks += e.ticks() - shareTick;
    shareCpu = c;
    shareTick = e.ticks();
    shareScene = e.sceneName();
  };
  if (!twin) std::printf("minute cpu_ms rss_kb peak_kb heap_kb textures texture_kb scene\n");
  while (e.ticks() < total) {
    if (e.sceneName() != shareScene) closeShare();
    b.pump(e);
    // The scene the schedule wants now.
    uint64_t at = e.ticks() % cycleTicks, acc = 0;
    for (size_t i = 0; i < std::size(kCycle); ++i) {
      const Visit& v = kCycle[i];
      acc += static_cast<uint64_t>(v.seconds) * eng::Engine::kTicksPerSecond;
      if (at < acc) {
        if (e.pointerHeld()) break;
        if (i != visit) {
          // Each visit starts from the same seeds in every cycle.
          visit = i;
          eng::rng().seed(seed * 1000003 + i);
          hand.restart(seed * 7919 + 1 + i * 104729, e.ticks());
          e.loadScene(v.scene);
        } else if (e.sceneName() != v.scene) {
          e.loadScene(v.scene);  // the hand pressed its way out of the scene
        }
        break;
      }
    }
    hand.act(e);
    uint64_t before = e.ticks();
    eng::FrameClock::Step s = clock.step(e, now, b.redrawOwed());
    if (s.draw) {
      b.present(e);
      ++marks.back().draws;
    }
    uint64_t turnEnded = 0;
    for (uint64_t t = before + 1; t <= e.ticks(); ++t) {
      if (t % turnTicks == 0) turnEnded = t;
      if (t % perMinute != 0) continue;
      closeShare();
      eng::Random peek = eng::rng();
      marks.back().rngNext = peek.next();
      marks.back().objects = e.objectCount();
      double c = cpuMs();
      cpuPerMinute.push_back(c - cpu0);
      cpu0 = c;
      if (twin) {
        std::string out;
        char line[160];
        for (const auto& [scene, sh] : byMinute.back()) {
          std::snprintf(line, sizeof line, "share %s %llu %.6f\n", scene.c_str(),
                        static_cast<unsigned long long>(sh.ticks), sh.cpuMs);
          out += line;
        }
        std::snprintf(line, sizeof line, "mark %llu %u %zu\n", static_cast<unsigned long long>(marks.back().draws),
                      marks.back().rngNext, marks.back().objects);
        out += line;
        writeAll(turns.done, out);
      } else {
        long rss, peak;
        memoryKb(rss, peak);
        peakKb = std::max(peakKb, peak);
        size_t texN = 0, texBytes = 0;
#if __has_include("platform/render/texture_cache.h")
        b.textureUse(texN, texBytes);
#endif
        // Heap in use: a container that keeps growing shows here before
        // it shows in the resident size.
        size_t heapKb = mallinfo2().uordblks / 1024;
        std::printf("%zu %.0f %ld %ld %zu %zu %zu %s\n", cpuPerMinute.size(), cpuPerMinute.back(), rss, peak,
                    heapKb, texN, texBytes / 1024, e.sceneName().c_str());
        std::fflush(stdout);
      }
      byMinute.emplace_back();
      marks.emplace_back();
    }
    if (turnEnded) {
      if (inflate > 0 && !twin && turnEnded > pairedFrom) {
        // A made-up growth, to check what the bench can see: the turn's
        // CPU, and `inflate` percent more.
        double until = cpuMs() + (cpuMs() - turnCpu) * inflate / 100.0;
        while (cpuMs() < until) {
        }
      }
      // Taking turns is no part of any minute.
      double c = cpuMs();
      if (!takeTurn(turnEnded)) break;
      double spent = cpuMs() - c;
      cpu0 += spent;
      shareCpu += spent;
      turnCpu = cpuMs();
    }
    // Sleep (virtually) until the clock or the player has something to do.
    double inputAt = static_cast<double>(hand.nextTick()) * tickMs;
    double wake = s.waitForInput ? std::min(s.wakeAtMs, std::max(inputAt, now)) : s.wakeAtMs;
    now = std::max(now, wake);
  }
  // The twin keeps its window until the session is done: closing it would
  // uncover the session's window and have it drawn again.
  if (twin)
    while (readByte(turns.go)) {
    }
  e.applicationQuit();
  b.shutdown();
  eng::setEngine(nullptr);
  if (twin) return 0;

  auto mean = [&](size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += cpuPerMinute[i];
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
  };
  const size_t w = std::min<size_t>(10, n / 2);
  double first = mean(0, w), last = mean(n - w, n);
  std::printf("summary: %d game minutes; CPU per minute %.0f ms (first %zu) and %.0f ms (last %zu): %.2fx; "
              "peak memory %.1f MB\n",
              minutes, first, w, last, w, first > 0 ? last / first : 0.0, static_cast<double>(peakKb) / 1024.0);
  auto perTick = [](const Share& sh) { return sh.ticks ? sh.cpuMs * 1000.0 / static_cast<double>(sh.ticks) : 0.0; };
  // A scene's CPU per tick over minutes [from, to).
  auto over = [&](const std::vector<Minute>& mins, const std::string& scene, size_t from, size_t to) {
    Share sum;
    for (size_t m = from; m < to && m < mins.size(); ++m)
      if (auto it = mins[m].find(scene); it != mins[m].end()) {
        sum.cpuMs += it->second.cpuMs;
        sum.ticks += it->second.ticks;
      }
    return perTick(sum);
  };
  // The cheapest minute (of those with at least 10 s in the scene).
  const uint64_t enough = 10ull * eng::Engine::kTicksPerSecond;
  auto cheapest = [&](const std::vector<Minute>& mins, const std::string& scene, size_t from, size_t to) {
    double best = 0;
    for (size_t m = from; m < to && m < mins.size(); ++m) {
      auto it = mins[m].find(scene);
      if (it == mins[m].end() || it->second.ticks < enough) continue;
      if (best == 0 || perTick(it->second) < best) best = perTick(it->second);
    }
    return best;
  };
  std::map<std::string, int> scenes;
  for (const Visit& v : kCycle) scenes[v.scene] = 1;
  const bool paired = twinBy && twinBy->size() == 2 * cycleMinutes;
  if (paired) {
    size_t alike = 0;
    for (size_t m = 0; m < cycleMinutes; ++m) {
      const Mark &t = (*twinMarks)[cycleMinutes + m], &o = marks[n - cycleMinutes + m];
      alike += t == o;
      if (detail && !(t == o))
        std::printf("minute %zu: %llu draws, %zu objects; the twin's: %llu, %zu\n", n - cycleMinutes + m + 1,
                    static_cast<unsigned long long>(o.draws), o.objects, static_cast<unsigned long long>(t.draws),
                    t.objects);
    }
    std::printf("twin: minutes %zu-%zu played in turns with minutes %zu-%zu; %zu of %zu played alike\n",
                cycleMinutes + 1, 2 * cycleMinutes, n - cycleMinutes + 1, n, alike, cycleMinutes);
  }
  if (detail) {
    // Every minute's share of every scene (the twin's beside the minute it
    // was played in turns with).
    for (size_t m = 0; m < n; ++m)
      for (const auto& [scene, sh] : byMinute[m]) {
        std::printf("share %zu %s %llu ticks %.2f us per tick", m + 1, scene.c_str(),
                    static_cast<unsigned long long>(sh.ticks), perTick(sh));
        size_t tm = m + 2 * cycleMinutes - n;
        if (paired && m + cycleMinutes >= n && (*twinBy)[tm].count(scene))
          std::printf(", twin's minute %zu %.2f", tm + 1, perTick((*twinBy)[tm].at(scene)));
        std::printf("\n");
      }
    if (paired)
      for (size_t m = 0; m < twinBy->size(); ++m)
        for (const auto& [scene, sh] : (*twinBy)[m])
          std::printf("twin's share %zu %s %llu ticks %.2f us per tick\n", m + 1, scene.c_str(),
                      static_cast<unsigned long long>(sh.ticks), perTick(sh));
  }
  const size_t span = std::min<size_t>(12, n / 2);
  for (const auto& [scene, unused] : scenes) {
    if (paired) {
      // The same cycle of play, the session's last against the twin's
      // second, minute by minute in turns.
      double a = over(*twinBy, scene, cycleMinutes, 2 * cycleMinutes), z = over(byMinute, scene, n - cycleMinutes, n);
      std::printf("scene %s: %.2f us per tick over the last cycle, %.2f us per tick over the same cycle on a fresh "
                  "twin in turns: %.2fx\n",
                  scene.c_str(), z, a, a > 0 ? z / a : 0.0);
    }
    double a = cheapest(byMinute, scene, 0, span), z = cheapest(byMinute, scene, n - span, n);
    std::printf("%sscene %s: cheapest minute %.2f us per tick (first %zu) and %.2f us per tick (last %zu): %.2fx\n",
                paired ? "as played, " : "", scene.c_str(), a, span, z, span, a > 0 ? z / a : 0.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = 60;
  uint64_t seed = 1;
  bool alone = false, detail = false;
  double inflate = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--minutes" && i + 1 < argc) minutes = std::max(1, std::atoi(argv[++i]));
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--alone") alone = true;
    else if (a == "--detail") detail = true;
    else if (a == "--inflate" && i + 1 < argc) inflate = std::atof(argv[++i]);
    else {
      std::fprintf(stderr, "usage: hour_bench [--minutes N] [--seed S] [--alone] [--detail] [--inflate PERCENT]\n");
      return 2;
    }
  }
  uint64_t cycleSeconds = 0;
  for (const Visit& v : kCycle) cycleSeconds += static_cast<uint64_t>(v.seconds);
  static_assert(std::size(kCycle) > 0);
  const int cycleMinutes = static_cast<int>(cycleSeconds / 60);
  Turns turns;
  std::vector<Minute> twinByMinute;
  std::vector<Mark> twinMarks;
  pid_t child = -1;
  if (!alone && cycleSeconds % 60 == 0 && minutes >= 2 * cycleMinutes) {
    // Forked before SDL, the store or the engine exist: each process has its
    // own window and connection to the display.
    std::signal(SIGPIPE, SIG_IGN);  // a twin that is gone is told apart by the write failing
    int go[2], done[2];
    if (pipe(go) != 0 || pipe(done) != 0) return 1;
    std::fflush(stdout);
    child = fork();
    if (child == 0) {
      close(go[1]);
      close(done[0]);
      turns.go = go[0];
      turns.done = done[1];
      std::_Exit(play(2 * cycleMinutes, seed, false, 0, true, turns, nullptr, nullptr));
    }
    close(go[0]);
    close(done[1]);
    if (child > 0) {
      turns.go = go[1];
      turns.in = fdopen(done[0], "r");
    }
  }
  int rc = play(minutes, seed, detail, inflate, false, turns, turns.in ? &twinByMinute : nullptr, &twinMarks);
  if (turns.go >= 0) close(turns.go);
  if (child > 0) waitpid(child, nullptr, 0);
  return rc;
}
