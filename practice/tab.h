#pragma once
#include <vector>

#include "platform/engine.h"

namespace game {

// Controller of the practice board (scene "play"), the campaign board's
// older twin. Its state lives in its own public statics.
class tab : public eng::Behaviour {
 public:
  static constexpr int N = 89;
  static int xxx[N], sss[N], vvv[N], kkk[N], mmm[N], bbb[N];
  static eng::Vec3 v33[N];
};

}  // namespace game
