/*
 * Brings the engine up step by step, returning at the first failure with the earlier steps left in
 * place.
 */
#include "platform/startup.h"

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace eng {

Started startUp(Engine& engine, Backend& backend, const Options& opt, uint64_t seed, const StartSteps& steps,
                std::string& err) {
  setEngine(&engine);
  rng().seed(seed);
  if (!backend.init(engine, err)) return Started::BackendFailed;
  engine.setBackend(&backend);
  if (steps.openStore && !steps.openStore(backend)) return Started::StoreFailed;
  if (steps.registerGame) steps.registerGame(engine, opt);
  // Checked last, since scenes exist only once registerGame has run.
  return engine.hasScene(opt.scene) ? Started::Ok : Started::NoScene;
}

}  // namespace eng
