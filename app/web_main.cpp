// pawchain in a browser: the game handed to the browser backend.
#include "platform/web/web_game.h"
#include "scenes/game.h"

int main() {
  return eng::runWebGame([](eng::Engine& e, const eng::Options& opt) {
    game::GameConfig cfg;
    cfg.dev = opt.dev;
    cfg.music = !opt.headless;
    game::registerGame(e, cfg);
  });
}
