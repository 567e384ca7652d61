// pawchain in a browser: the game handed to the browser backend.
#include "platform/web/web_game.h"
#include "scenes/game.h"

int main() {
  return eng::runWebGame([](eng::Engine& e, const eng::Options& opt) {
    game::registerGame(e, game::configFor(opt));
  });
}
