/*
 * The buttons switch the panel www or load a scene. restart333 and exit333 first set
 * tab3::ClickTable to true, since a static is not tied to the scene's objects and could carry a
 * blocked state over.
 */
#include "screens/controls.h"

#include "board/tab3.h"

namespace game {

void pause333::onPress() { object()->setSprite(sp2); }

// The normal picture comes back wherever the press ends.
void pause333::onRelease() { object()->setSprite(sp1); }

void pause333::onTap() {
  if (www) www->setActive(true);
  eng::E().playSound(clip);
}

void continue333::onTap() {
  if (www) www->setActive(false);
  eng::E().playSound(clip);
}

void restart333::onTap() {
  tab3::ClickTable = true;
  eng::E().playSound(clip);
  eng::E().loadScene("play333");
}

void exit333::onTap() {
  tab3::ClickTable = true;
  eng::E().playSound(clip);
  eng::E().loadScene("main");
}

}  // namespace game
