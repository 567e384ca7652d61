#pragma once
#include <string>

#include "platform/engine.h"

namespace game {

// Gives a button its pressed look (darker, 4% smaller) while held.
class pressLook : public eng::Behaviour {
 public:
  void start() override;
  void onPress() override;
  void onRelease() override;

 private:
  eng::Vec3 scale_{1, 1, 1};
  eng::Color color_{1, 1, 1, 1};
};

// A button that loads a scene when tapped.
class loadButton : public eng::Behaviour {
 public:
  std::string scene;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// The row of five cat portraits at the bottom of a screen. Each opens the cat
// screen for its cat; its child arrow marks a cat whose next level is
// affordable. Names are prefix + "CatVibor<k>" / prefix + "StrelkaUp<k>"
// (plain "catVibor<k>" / "strelkaUp<k>" with no prefix): scripts use them.
// The defaults are the bar of the maps.
struct CatBarLayout {
  std::string prefix;       // "" or e.g. "map2"
  float firstX = -1.36f;    // the first cat's x
  float stepX = 0.68f;      // from one cat to the next: their hit areas (a fingertip) do not meet
  float y = -4.6f;
  float catScale = 1.55f;
  float arrowDx = 0.21f;    // the arrow's x beside its cat
  float arrowY = -4.36f;
  float arrowScale = 0.5f;
  int haloFor = -1;         // a glow behind this cat ("catChosen"), -1 for none
};
void buildCatBar(const CatBarLayout& layout);

}  // namespace game
