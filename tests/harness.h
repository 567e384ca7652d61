#pragma once
// A fresh headless game per test: new engine, store in memory, statics reset.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/store.h"

namespace test {

class Game {
 public:
  // dev: developer mode, as the --dev option gives.
  explicit Game(uint64_t seed = 1, const std::string& saveDir = "", bool dev = false);
  ~Game();
  // Runs script lines (one per line); returns what they printed. A bad line
  // fails the calling test and stops.
  std::string run(const std::string& script);
  // The value printed by `field NAME`.
  std::string field(const std::string& name);
  eng::Engine& engine() { return *engine_; }
  eng::Store& store() { return store_; }
  const std::vector<std::string>& log() { return eng::logLines(); }

 private:
  std::unique_ptr<eng::Engine> engine_;
  eng::HeadlessBackend backend_;
  eng::Store store_;
  eng::Engine* prevEngine_ = nullptr;
  eng::Store* prevStore_ = nullptr;
};

// The first behaviour of class B in the loaded scene (a board, a prize box).
template <class B>
B* findBehaviour(eng::Engine& e) {
  for (auto& o : e.objects())
    if (!o->destroyed())
      if (auto* b = o->template get<B>()) return b;
  return nullptr;
}

// Loads into `e` a scene of a camera (5 units high) and one object showing
// `pic`; returns that object.
eng::Object* onePictureScene(eng::Engine& e, const eng::Sprite* pic);

// Runs the real binary; returns its exit code, stdout and stderr.
struct Run {
  int code = -1;
  std::string out, err;
};
Run runBinary(const std::vector<std::string>& args, const std::string& stdinText = "");
std::string tempDir();

}  // namespace test
