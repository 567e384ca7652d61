/*
 * Builds a headless game around its own engine and store and makes both the global ones for as
 * long as it lives. Scripts are parsed and executed line by line against that engine, with their
 * output collected in memory, and field values are read back by running a one-line script the same
 * way. Two further helpers set up a minimal picture scene and run the built program through the
 * shell, with its three streams tied to files in a fresh directory.
 */
#include "tests/harness.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scenes/game.h"

namespace test {

Game::Game(uint64_t seed, const std::string& saveDir, bool dev) {
  prevEngine_ = eng::engineOrNull();
  prevStore_ = eng::storeOrNull();
  game::resetAllStatics();
  engine_ = std::make_unique<eng::Engine>();
  eng::setEngine(engine_.get());
  eng::rng().seed(seed);
  if (saveDir.empty()) store_.openMemory();
  else store_.openDir(saveDir);
  eng::setStore(&store_);
  eng::logEcho(false);
  eng::logCapture(true);
  eng::logClear();
  game::GameConfig cfg;
  cfg.dev = dev;
  game::registerGame(*engine_, cfg);
}

Game::~Game() {
  // The engine goes first, while the global engine and store pointers still name this game's own.
  engine_.reset();
  // Nested games (a fresh run inside a test) hand the globals back.
  eng::setEngine(prevEngine_);
  eng::setStore(prevStore_);
}

std::string Game::run(const std::string& script) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* out = open_memstream(&buf, &len);
  eng::ScriptRunner runner(*engine_, backend_, out);
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    eng::Command c;
    std::string err;
    if (!eng::parseCommand(line, c, err) || !runner.execute(c, err)) {
      ADD_FAILURE() << "script line " << n << " (" << line << "): " << err;
      break;
    }
  }
  // open_memstream sets buf and len reliably only on a flush or close, so the stream is closed
  // before they are read.
  std::fclose(out);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

std::string Game::field(const std::string& name) {
  std::string s = run("field " + name);
  std::string prefix = "field " + name + ": ";
  // For "tab3.hod" the output "field tab3.hod: 33" gives "33"; output without that prefix gives
  // "?".
  if (s.rfind(prefix, 0) != 0) return "?";
  s = s.substr(prefix.size());
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

eng::Object* onePictureScene(eng::Engine& e, const eng::Sprite* pic) {
  // Nothing of this call's frame in the scene's builder: a test may load it again.
  e.registerScene("t", [&e, pic] {
    e.create("cam")->setCamera(5);
    e.create("pic")->setSprite(pic);
  });
  e.loadSceneNow("t");
  return e.find("pic");
}

std::string tempDir() {
  char tmpl[] = "/tmp/pawtest.XXXXXX";
  char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

namespace {
std::string slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

Run runBinary(const std::vector<std::string>& args, const std::string& stdinText) {
  std::string dir = tempDir();
  std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
  {
    std::ofstream f(in);
    f << stdinText;
  }
  std::string cmd = "'" + std::string(PAWCHAIN_BIN) + "'";
  for (auto& a : args) cmd += " '" + a + "'";
  cmd += " <'" + in + "' >'" + out + "' 2>'" + err + "'";
  int st = std::system(cmd.c_str());
  Run r;
  // The status is that of the shell; -1 stands for a shell that did not exit normally.
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  std::system(("rm -rf '" + dir + "'").c_str());
  return r;
}

}  // namespace test
