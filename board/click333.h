#pragma once
#include "board/chain_cell.h"
#include "board/tab3.h"
#include "platform/engine.h"

namespace game {

// Cell handler on every campaign tile: chain selection (shared with the
// practice board), sounds, path marks, gliding, pulse and dimming.
class click333 : public chainCell<tab3> {
 public:
  // upClip a cell joins the chain; downClip it steps back; udarClip a chain is committed.
  const eng::Clip* upClip = nullptr;
  const eng::Clip* downClip = nullptr;
  const eng::Clip* udarClip = nullptr;

  void update() override;
  void onRenamed() override { cell_ = -1; }

  // fun_run  path mark of cell ind1 between its predecessor ind2 and successor ind0.
  static int fun_run(int ind2, int ind1, int ind0) { return chain::connector(ind2, ind1, ind0); }
  // Cell index from the object's name: the characters after "Clon".
  static int indexFromName(const std::string& name) { return chain::indexFromName(name); }

 protected:
  void sayUp() override { eng::E().playSound(upClip); }
  void sayDown() override { eng::E().playSound(downClip); }
  void commit() override;

 private:
  // The cell of this tile as its name says, read once per name (-1: not
  // read yet); tiles are renamed as they fall, and update() runs every tick.
  int cell_ = -1;
};

}  // namespace game
