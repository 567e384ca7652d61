#pragma once
#include "platform/engine.h"

namespace game {

// Cell handler on every campaign tile: chain selection, gliding, pulse.
class click333 : public eng::Behaviour {
 public:
  const eng::Clip* upClip = nullptr;
  const eng::Clip* downClip = nullptr;
  const eng::Clip* udarClip = nullptr;
  float razmer2 = 2.3f;
  float razmer1 = 1.8f;
  int ind = 0;
  const eng::Sprite* cat[15] = {};
  const eng::Sprite* mmm[29] = {};
  const eng::Sprite* pusto = nullptr;
  eng::Object* tkkk = nullptr;
  int viborAnim = 1;
  eng::Color c{1, 1, 1, 1};

  void start() override;
  void update() override;
  void onPress() override;
  void onEnter() override;
  void onRelease() override;

  static int fun_run(int ind2, int ind1, int ind0);
  void bombFun(int ind1, int ok);
  void bombFun1(int ind1, int ok);
  void bombFun2(int ind1, int ok);

  // Cell index from the object's name: the characters after "Clon".
  static int indexFromName(const std::string& name);

 private:
  bool readIndex();  // refreshes ind; false when the name is no board cell
  void addToChain();  // appends ind with its weight, marks and sound
  void undoChain();   // a chain too short to commit: every cell back to rest
  void blastAround(int c, int level);
  eng::Object* pic() const;   // "clon1000"
  eng::Object* mark() const;  // "clon2000"
  eng::Object* pic_ = nullptr;
  eng::Object* mark_ = nullptr;
};

}  // namespace game
