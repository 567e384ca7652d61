// The one part of moving progress that touches the save (the codec in
// transfer.cpp stands alone, for the fuzzer).
#include "platform/store.h"
#include "progress/settings.h"
#include "progress/transfer.h"

namespace game::transfer {

void apply(const Keys& incoming) {
  auto& s = eng::store();
  Keys changed;
  {
    eng::StoreEvent event;
    // What the code or file leaves out of the record is its first-run value.
    for (auto& [k, v] : effective(incoming)) {
      if (s.hasKey(k) && s.getInt(k) == v) continue;
      s.setInt(k, v);
      changed.emplace_back(k, v);
    }
  }
  // The record and the settings in memory follow the store.
  for (auto& [k, v] : changed) eng::storeSetByScript(k, v);
  settings::load();
}

}  // namespace game::transfer
