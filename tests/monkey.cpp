// pawmonkey: drives every scene with random presses, drags, taps and scene
// switches (through the game's own buttons and `load`), checking after every
// tick that the boards' arrays and cell objects agree.
//
//   pawmonkey [--ticks N] [--seed S] [--save-dir DIR] [--bad-saves] [--journal FILE] [--labels FILE]
//
// --bad-saves: every stored key set to extreme values, each scene loaded and
// played for 10,000 ticks. --journal: every store write is appended to FILE
// before it happens (the durability check kills the process at random moments
// and compares the store with the journal). --labels: every character any
// label showed is written to FILE as UTF-8 (the browser's font subset must
// hold each one).
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/click333.h"
#include "board/tab3.h"
#include "map2/pm2.h"
#include "map2/pm2_click.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "practice/tab.h"
#include "scenes/game.h"

namespace {

using game::pm2;
using game::tab3;

std::string g_fault;

void fault(const std::string& what) {
  if (g_fault.empty()) g_fault = what;
}

void checkCellNames(eng::Engine& e) {
  bool seen[100] = {};
  for (auto& up : e.objects()) {
    const eng::Object* o = up.get();
    if (o->destroyed() || o->name().rfind("Clon", 0) != 0) continue;
    int i = game::click333::indexFromName(o->name());
    if (i <= 0 || i >= 100) {
      fault("cell object with a bad name: " + o->name());
      continue;
    }
    if (seen[i]) fault("two cell objects named " + o->name());
    seen[i] = true;
  }
}

template <class Board>
void checkChainBoard(eng::Engine& e, const char* what) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      int x = Board::xxx[i], s = Board::sss[i];
      bool border = c == 0 || c == 8 || r == 8;
      if (border && x != 2) fault(std::string(what) + ": border cell " + std::to_string(i) + " is not a wall");
      if (x == 2 && s != 5 && !border) {
        // Developer tools may turn cells into walls with kind 0.
        if (s != 0) fault(std::string(what) + ": wall " + std::to_string(i) + " has kind " + std::to_string(s));
      }
      if (x == 1 && !((s >= 0 && s <= 4) || (s >= 10 && s <= 14)))
        fault(std::string(what) + ": tile " + std::to_string(i) + " has kind " + std::to_string(s));
      if (x < 0 || x > 2) fault(std::string(what) + ": cell " + std::to_string(i) + " has xxx " + std::to_string(x));
    }
  for (auto& up : e.objects()) {
    const eng::Object* o = up.get();
    if (o->destroyed() || !o->get<game::click333>()) continue;
    int i = game::click333::indexFromName(o->name());
    if (i > 0 && i < tab3::N && Board::xxx[i] != 1)
      fault(std::string(what) + ": tile object " + o->name() + " on a cell with xxx " + std::to_string(Board::xxx[i]));
  }
}

void checkMap2() {
  for (int i = 0; i < pm2::N; ++i) {
    int x = pm2::pm2xxx[i], s = pm2::pm2sss[i];
    if (!pm2::isCell(i)) {
      if (x || s || pm2::pm2vvv[i]) fault("second map: content outside the board at " + std::to_string(i));
      continue;
    }
    if ((x == 1 && (s < 0 || s > 4)) || (x == 2 && s != 10) || (x == 3 && (s < 5 || s > 9)) || x < 0 || x > 3)
      fault("second map: cell " + std::to_string(i) + " holds xxx " + std::to_string(x) + " kind " + std::to_string(s));
  }
}

void check(eng::Engine& e) {
  checkCellNames(e);
  const std::string& s = e.sceneName();
  if (s == "play333" && tab3::current) checkChainBoard<tab3>(e, "campaign");
  if (s == "play") checkChainBoard<game::tab>(e, "practice");
  if (s == "playMap2" && pm2::current) checkMap2();
}

// The player's hand, apart from the game's own generator.
class Hand {
 public:
  explicit Hand(uint64_t seed) : r_(seed) {}
  void act(eng::Engine& e) {
    int roll = r_.range(0, 1000);
    if (roll < 1) {
      auto names = e.sceneNames();
      e.loadScene(names[static_cast<size_t>(r_.range(0, static_cast<int>(names.size())))]);
      return;
    }
    if (roll < 3) {  // the back action (Escape, a phone's back button)
      e.back();
      return;
    }
    if (roll < 120) {  // tap something that takes taps: buttons, cells
      // Mostly board cells, so boards get played through, not only left.
      c_.clear();
      bool cells = r_.range(0, 100) < 85;
      for (int pass = 0; pass < 2 && c_.empty(); ++pass, cells = false)
        for (auto& up : e.objects())
          if (up->hasCollider() && !up->destroyed() && up->activeInHierarchy() &&
              (!cells || up->name().rfind("Clon", 0) == 0))
            c_.push_back(up.get());
      auto& c = c_;
      if (c.empty()) return;
      eng::Object* o = c[static_cast<size_t>(r_.range(0, static_cast<int>(c.size())))];
      float sx, sy;
      e.worldToScreen(o->position(), sx, sy);
      if (!e.pointerHeld()) {
        e.pointerDown(sx, sy);
        pendingUp_ = true;
      }
      return;
    }
    if (pendingUp_) {
      e.pointerUp(e.pointerX(), e.pointerY());
      pendingUp_ = false;
      return;
    }
    if (roll < 250) {
      float x = static_cast<float>(r_.range(0, 541)), y = static_cast<float>(r_.range(0, 961));
      if (e.pointerHeld()) e.pointerUp(x, y);
      else e.pointerDown(x, y);
    } else if (roll < 450 && e.pointerHeld()) {
      // A drag step: usually a cell or two, sometimes a fling across the screen.
      float step = r_.range(0, 10) == 0 ? 500.0f : 70.0f;
      float x = e.pointerX() + (static_cast<float>(r_.range(-100, 101)) / 100.0f) * step;
      float y = e.pointerY() + (static_cast<float>(r_.range(-100, 101)) / 100.0f) * step;
      e.pointerMove(x, y);
    }
  }

 private:
  eng::Random r_;
  bool pendingUp_ = false;
  std::vector<eng::Object*> c_;
};

int g_journal = -1;

// Characters seen on labels: ASCII by byte, others as their UTF-8 sequence.
bool g_collectLabels = false;
bool g_asciiSeen[128] = {};
std::set<std::string> g_otherSeen;

void collectLabels(eng::Engine& e) {
  if (!g_collectLabels) return;
  for (auto& up : e.objects()) {
    if (up->destroyed() || !up->hasText()) continue;
    const std::string& t = up->text();
    for (size_t i = 0; i < t.size();) {
      unsigned char c = static_cast<unsigned char>(t[i]);
      if (c < 0x80) {
        g_asciiSeen[c] = true;
        ++i;
        continue;
      }
      size_t n = 1;
      while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
      g_otherSeen.insert(t.substr(i, n));
      i += n;
    }
  }
}

bool writeLabels(const std::string& path) {
  std::string out;
  for (int c = 0; c < 128; ++c)
    if (g_asciiSeen[c]) out += static_cast<char>(c);
  for (const std::string& s : g_otherSeen) out += s;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

struct Args {
  long long ticks = 200000;
  uint64_t seed = 1;
  std::string saveDir, journal, labels;
  bool badSaves = false;
};

int run(const Args& a, long long ticks, const char* label) {
  eng::Engine e;
  eng::setEngine(&e);
  eng::rng().seed(a.seed);
  game::resetAllStatics();
  game::GameConfig cfg;
  cfg.dev = (a.seed % 3) == 0;  // developer tools get their share of the taps
  game::registerGame(e, cfg);
  e.loadSceneNow("main");
  Hand hand(a.seed * 7919 + 1);
  std::vector<std::pair<std::string, long long>> perScene;
  for (long long t = 0; t < ticks; ++t) {
    hand.act(e);
    e.tick();
    check(e);
    collectLabels(e);
    if (perScene.empty() || perScene.back().first != e.sceneName()) perScene.emplace_back(e.sceneName(), 0);
    ++perScene.back().second;
    if (!g_fault.empty()) {
      std::fprintf(stderr, "pawmonkey: %s: tick %lld, scene %s, seed %llu: %s\n", label, t, e.sceneName().c_str(),
                   static_cast<unsigned long long>(a.seed), g_fault.c_str());
      return 1;
    }
  }
  e.applicationQuit();
  eng::setEngine(nullptr);
  // Where the time went, so a run that never left the map is noticed.
  std::map<std::string, long long> total;
  for (auto& [name, n] : perScene) total[name] += n;
  std::fprintf(stderr, "pawmonkey: %zu scene visits;", perScene.size());
  for (auto& [name, n] : total) std::fprintf(stderr, " %s %lld", name.c_str(), n);
  std::fprintf(stderr, " ticks\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pawmonkey: %s needs a value\n", s.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (s == "--ticks") a.ticks = std::atoll(next().c_str());
    else if (s == "--seed") a.seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (s == "--save-dir") a.saveDir = next();
    else if (s == "--journal") a.journal = next();
    else if (s == "--bad-saves") a.badSaves = true;
    else if (s == "--labels") a.labels = next();
    else {
      std::fprintf(stderr,
                   "usage: pawmonkey [--ticks N] [--seed S] [--save-dir DIR] [--bad-saves] [--journal FILE] "
                   "[--labels FILE]\n");
      return 2;
    }
  }
  eng::logEcho(false);
  eng::Store store;
  eng::setStore(&store);
  if (!a.saveDir.empty()) store.openDir(a.saveDir);
  else store.openMemory();
  if (!a.journal.empty()) {
    g_journal = open(a.journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    store.setWriteObserver([](std::string_view k, int v) {
      // One write() per record: the kernel keeps it even if we are killed next.
      std::string line = std::string(k) + "=" + std::to_string(v) + "\n";
      if (write(g_journal, line.data(), line.size()) < 0) std::abort();
    });
  }
  std::fprintf(stderr, "pawmonkey: seed %llu\n", static_cast<unsigned long long>(a.seed));
  g_collectLabels = !a.labels.empty();
  auto finish = [&a](int code) {
    if (code == 0 && g_collectLabels && !writeLabels(a.labels)) {
      std::fprintf(stderr, "pawmonkey: cannot write %s\n", a.labels.c_str());
      return 1;
    }
    return code;
  };
  if (!a.badSaves) return finish(run(a, a.ticks, "soak"));

  const char* keys[] = {"level", "rib", "gem", "cat0lvl", "cat1lvl", "cat2lvl", "cat3lvl", "cat4lvl", "hourPriz",
                        "levelPlusHod", "plusHod", "posledPlusHod", "vip", "vipXp", "levelMap2", "vipPriProigrish",
                        "sound", "guidanceShown", "map2NoteShown"};
  const int values[] = {INT_MIN, -1, 0, INT_MAX, 1000000};
  for (int v : values) {
    for (const char* k : keys) store.setInt(k, v);
    for (const char* scene : {"main", "play333", "playMap2", "play", "level"}) {
      eng::Engine probe;
      eng::setEngine(&probe);
      game::registerGame(probe, {});
      bool has = probe.hasScene(scene);
      eng::setEngine(nullptr);
      if (!has) continue;
      // Each run starts on the map (which loads the record), then the scene.
      Args b = a;
      b.seed = a.seed + static_cast<uint64_t>(v & 0xffff);
      std::string label = "bad save " + std::to_string(v) + " in " + scene;
      eng::Engine e;
      eng::setEngine(&e);
      game::resetAllStatics();
      game::registerGame(e, {});
      e.loadSceneNow("main");
      e.tick();
      for (const char* k : keys) store.setInt(k, v);  // the map's save wrote the record back
      e.loadSceneNow("main");
      e.tick();
      e.loadSceneNow(scene);
      Hand hand(b.seed);
      for (int t = 0; t < 10000; ++t) {
        hand.act(e);
        e.tick();
        check(e);
        collectLabels(e);
        if (!g_fault.empty()) {
          std::fprintf(stderr, "pawmonkey: %s: tick %d: %s\n", label.c_str(), t, g_fault.c_str());
          return 1;
        }
      }
      eng::setEngine(nullptr);
    }
  }
  std::fprintf(stderr, "pawmonkey: bad saves survived\n");
  return finish(0);
}
