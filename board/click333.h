#pragma once
#include <cstdint>
#include <cstring>

#include "board/chain_cell.h"
#include "board/tab3.h"
#include "platform/engine.h"

namespace game {

// Cell handler on every campaign tile: chain selection (shared with the
// practice board), sounds, path marks, gliding, pulse and dimming.
class click333 : public chainCell {
 public:
  click333() : chainCell(tab3::board) {}
  // upClip a cell joins the chain; downClip it steps back; udarClip a chain is committed.
  const eng::Clip* upClip = nullptr;
  const eng::Clip* downClip = nullptr;
  const eng::Clip* udarClip = nullptr;

  void update() override {
    if (still_ && stillAgain()) return;
    refresh();
  }
  void onRenamed() override {
    cell_ = -1;
    still_ = false;
  }

  // fun_run  path mark of cell ind1 between its predecessor ind2 and successor ind0.
  static int fun_run(int ind2, int ind1, int ind0) { return chain::connector(ind2, ind1, ind0); }
  // Cell index from the object's name: the characters after "Clon".
  static int indexFromName(const std::string& name) { return chain::indexFromName(name); }

 protected:
  void sayUp() override { eng::E().playSound(upClip); }
  void sayDown() override { eng::E().playSound(downClip); }
  void commit() override;

 private:
  // What the tile's look is made from besides the tile itself: its cell's
  // selection, blast mark and kind, and the kind of the chain (-1 for none).
  struct Look {
    int vvv, bbb, sss, chainKind;
  };
  Look look() const;
  // The tile's per-tick step: glide, pulse, dimming; it notes whether the
  // tile has come to rest.
  void refresh();
  void restyle();
  bool stillAgain() {
    ind = cell_;
    const ChainBoard& b = board_;
    return b.vvv[ind] == seen_.vvv && b.bbb[ind] == seen_.bbb && b.sss[ind] == seen_.sss &&
           (b.list.empty() ? -1 : b.sss[b.list[0]]) == seen_.chainKind && object()->changes() == selfSeen_ &&
           pic_->changes() == picSeen_ && sameBits(b.v33[ind], slotSeen_);
  }
  // Bit for bit, as two integer compares; a slot only equal as floats (0
  // and -0) merely takes the full step.
  static bool sameBits(const eng::Vec3& a, const eng::Vec3& b) {
    uint64_t axy, bxy;
    uint32_t az, bz;
    std::memcpy(&axy, &a.x, sizeof axy);
    std::memcpy(&bxy, &b.x, sizeof bxy);
    std::memcpy(&az, &a.z, sizeof az);
    std::memcpy(&bz, &b.z, sizeof bz);
    return axy == bxy && az == bz;
  }

  // The cell of this tile as its name says, read once per name (-1: not
  // read yet); tiles are renamed as they fall, and update() runs every tick.
  int cell_ = -1;
  // A tile on its slot, out of the chain and the blast, whose last update
  // changed nothing, does nothing again while its look's inputs, its slot
  // and the change counts of the tile and its picture stay the same: most
  // tiles of a board, most ticks.
  bool still_ = false;
  Look seen_{};
  eng::Vec3 slotSeen_{};
  uint32_t selfSeen_ = 0, picSeen_ = 0;
};

}  // namespace game
