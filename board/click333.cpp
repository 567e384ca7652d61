#include "board/click333.h"

#include "board/tab3.h"

namespace game {

int click333::indexFromName(const std::string& name) {
  // "Clon45" -> 45; anything unparsable gives 0, which no play cell uses.
  int v = 0;
  for (size_t i = 4; i < name.size(); ++i) {
    char ch = name[i];
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
    if (v > 1000000) return 0;
  }
  return v;
}

eng::Object* click333::pic() const { return pic_; }
eng::Object* click333::mark() const { return mark_; }

void click333::start() {
  pic_ = object()->child("clon1000");
  mark_ = object()->child("clon2000");
  if (pic_) c = pic_->color();
  ind = indexFromName(object()->name());
  if (ind > 0 && ind < tab3::N && tab3::mmm[ind] > 1 && tkkk) tkkk->setText("x" + std::to_string(tab3::mmm[ind]));
}

void click333::update() {}
void click333::onPress() {}
void click333::onEnter() {}
void click333::onRelease() {}
int click333::fun_run(int, int, int) { return 0; }
void click333::bombFun(int, int) {}
void click333::bombFun1(int, int) {}
void click333::bombFun2(int, int) {}

}  // namespace game
