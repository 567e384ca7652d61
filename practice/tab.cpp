#include "practice/tab.h"

namespace game {

int tab::xxx[N], tab::sss[N], tab::vvv[N], tab::kkk[N], tab::mmm[N], tab::bbb[N];
eng::Vec3 tab::v33[N];

}  // namespace game
