#pragma once
// Help around the two chain boards (campaign and practice): the first-time
// guidance, a hand dragging the longest chain of the board until the
// player's first press (long chains are what wins), and the idle hint, the
// tiles of the longest chain glowing after some seconds without a touch. Both only look at the board: they
// draw no random numbers and change no board state or stored value, except
// the guidance's own "shown" key, written when the player first presses.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/store.h"

namespace game {

namespace guide {

// Idle time before the hint shows: 8 game seconds, 3 on the first levels,
// where a new player still learns what a good chain looks like.
constexpr int kHintTicks = 8 * eng::Engine::kTicksPerSecond;
constexpr int kEarlyHintTicks = 3 * eng::Engine::kTicksPerSecond;
constexpr int kEarlyHintLevels = 3;
// The store key remembering that the first-time guidance was seen.
constexpr const char* kGuidanceKey = "guidanceShown";
constexpr int kMaxChain = 8;
// The hint breathes this long, then stays lit and still: a waiting phone
// draws nothing.
constexpr int kPulseTicks = 5 * eng::Engine::kTicksPerSecond;
// The guidance's hand plays this many rounds, then rests on the chain.
constexpr int kHandRounds = 12;
// Brightness of a breath at tick t, 0 to 1, one breath a second; full once
// the breathing is over.
inline float breath(int t) {
  if (t >= kPulseTicks) return 1.0f;
  const float ph = static_cast<float>(t % 60) / 60.0f;
  return 0.5f - 0.5f * std::cos(ph * 6.2831853f);
}

constexpr int kDirs[8] = {-1, 1, -10, 10, -9, 9, -11, 11};

// A tile that can start or extend a plain chain: a cat (not a bomb) at rest
// and not selected.
template <class B>
bool freeCat(int c) {
  return c > 10 && c < 78 && c % 10 >= 1 && c % 10 <= 7 && B::xxx[c] == 1 && B::vvv[c] == 0 && B::sss[c] >= 0 &&
         B::sss[c] <= 4;
}

// Depth-first search for the longest chain of one kind, up to `cap` cells,
// with a bounded amount of work. Ties go to the first chain found (cells in
// reading order), so the same board gives the same chain.
template <class B>
struct ChainSearch {
  int cap = kMaxChain;
  // Enough to search a whole board of large same-kind groups: the search
  // runs once per board or idle spell, never per tick.
  int budget = 400000;
  int best[kMaxChain] = {};
  int bestLen = 0;
  int path[kMaxChain] = {};
  bool used[B::N] = {};

  void walk(int c, int len) {
    if (--budget < 0) return;
    path[len - 1] = c;
    if (len > bestLen) {
      bestLen = len;
      for (int i = 0; i < len; ++i) best[i] = path[i];
    }
    if (len >= cap) return;
    used[c] = true;
    for (int d : kDirs) {
      const int n = c + d;
      if (n <= 10 || n >= 78 || used[n] || !freeCat<B>(n) || B::sss[n] != B::sss[path[0]]) continue;
      walk(n, len + 1);
      if (bestLen >= cap || budget < 0) break;
    }
    used[c] = false;
  }

  // Cells of the chain found into out (room for cap); its length, 0 when no
  // chain of three exists.
  int run(int* out) {
    for (int c = 11; c <= 77 && bestLen < cap && budget > 0; ++c)
      if (freeCat<B>(c)) walk(c, 1);
    if (bestLen < 3) return 0;
    for (int i = 0; i < bestLen; ++i) out[i] = best[i];
    return bestLen;
  }
};

template <class B>
int findChain(int* out, int cap) {
  ChainSearch<B> s;
  s.cap = cap < kMaxChain ? cap : kMaxChain;
  return s.run(out);
}

}  // namespace guide

// Drives the hint rings and, on a board that wants it, the guidance hand.
// The scene builds the pictures (inactive) and hands them over.
template <class B>
class chainHelp : public eng::Behaviour {
 public:
  eng::Object* ring[guide::kMaxChain] = {};
  eng::Object* hand = nullptr;   // with the note: the first-time guidance
  eng::Object* note = nullptr;
  eng::Object* cover[3] = {};    // panels that, when open, stop the help
  bool guidance = false;         // this board shows the guidance when not yet seen
  bool (*busy)() = nullptr;      // optional: the board plays itself, no help
  int hintTicks = guide::kHintTicks;  // idle ticks before the hint

  void start() override {
    presses_ = eng::E().pressCount();
    guideOn_ = guidance && !eng::store().hasKey(guide::kGuidanceKey);
    hideAll();
  }

  void update() override {
    auto& e = eng::E();
    const bool pressed = e.pressCount() != presses_ || e.pointerHeld();
    presses_ = e.pressCount();
    if (pressed) {
      idle_ = 0;
      if (guideOn_ && guideSeen_) {
        // Seen: the first press ends the guidance for good.
        eng::store().setInt(guide::kGuidanceKey, 1);
        guideOn_ = false;
      }
      hideAll();
      return;
    }
    // Counted from the tick of the last release (or press): the hint comes
    // hintTicks ticks after it.
    if (idle_ <= hintTicks) ++idle_;
    if (!ready()) {
      hideAll();
      return;
    }
    if (guideOn_) {
      if (guideUp_ && !stillThere()) guideUp_ = false;
      if (!guideUp_ && !showChain(guide::kMaxChain)) {
        hideAll();
        return;
      }
      guideUp_ = guideSeen_ = true;
      animateHand();
      return;
    }
    if (idle_ <= hintTicks) return;
    if (hintUp_ && !stillThere()) hintUp_ = false;
    if (!hintUp_) {
      if (!showChain(guide::kMaxChain)) {
        hideAll();
        return;
      }
      hintUp_ = true;
      t_ = 0;
    }
    pulse();
  }

  bool hintShown() const { return hintUp_; }
  bool guidanceShown() const { return guideUp_; }
  // The chain shown (hint or guidance).
  int length() const { return len_; }
  int cell(int i) const { return i >= 0 && i < len_ ? cells_[i] : 0; }

 private:
  // The board takes a move now and every tile of the chain is at rest.
  bool ready() const {
    B* b = B::current;
    if (!b || !B::ClickTable || b->levelOver || !B::list.empty() || B::pause != 0 || b->creatTabOK != 0 ||
        b->creatTab222 < 22)
      return false;
    if (b->game_fon && !b->game_fon->activeInHierarchy()) return false;
    for (eng::Object* c : cover)
      if (c && c->activeInHierarchy()) return false;
    if (busy && busy()) return false;
    return true;
  }

  // The chain shown is still one: the board may have been reshuffled.
  bool stillThere() const {
    for (int i = 0; i < len_; ++i)
      if (!guide::freeCat<B>(cells_[i]) || B::sss[cells_[i]] != B::sss[cells_[0]]) return false;
    return len_ >= 3;
  }

  bool showChain(int cap) {
    len_ = guide::findChain<B>(cells_, cap);
    if (len_ == 0) return false;
    for (int i = 0; i < len_; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Clon%d", cells_[i]);
      eng::Object* o = eng::E().find(name);
      if (!o || o->position() != B::v33[cells_[i]]) return false;  // still falling
    }
    t_ = 0;
    return true;
  }

  void placeRing(int i, float scale, float alpha) {
    eng::Object* r = ring[i];
    if (!r) return;
    const eng::Vec3 at = B::v33[cells_[i]];
    r->setPosition({at.x, at.y, at.z - 0.2f});
    r->setLocalScale({scale, scale, 1});
    r->setColor({1, 1, 1, alpha});
    r->setActive(true);
  }

  void pulse() {
    // A gentle breath, one second long, the cells a little after each other.
    if (t_ > guide::kPulseTicks + 60) return;  // lit and still
    ++t_;
    for (int i = 0; i < len_; ++i) {
      const float w = guide::breath(t_ + 6 * (len_ - i));
      placeRing(i, 1.0f + 0.1f * w, 0.55f + 0.45f * w);
    }
  }

  // The hand presses the first cell, drags through the others, lets go and
  // starts again; the cells it passed glow as a chain would.
  void animateHand() {
    constexpr int kIn = 20, kStep = 22, kHold = 24, kOut = 16, kRest = 24;
    const int drag = kStep * (len_ - 1);
    const int loop = kIn + drag + kHold + kOut + kRest;
    // After its rounds the hand holds still on the last cell of the chain.
    const int rest = loop * (guide::kHandRounds - 1) + kIn + drag + kHold - 1;
    const int t = (t_ < rest ? t_++ : rest) % loop;
    if (note) note->setActive(true);
    float along = 0;  // cells passed, fractional
    float alpha = 1, press = 1;
    if (t < kIn) {
      alpha = static_cast<float>(t) / kIn;
      press = 1.0f - 0.12f * alpha;
    } else if (t < kIn + drag) {
      along = static_cast<float>(t - kIn) / kStep;
      press = 0.88f;
    } else if (t < kIn + drag + kHold) {
      along = static_cast<float>(len_ - 1);
      press = 0.88f;
    } else if (t < kIn + drag + kHold + kOut) {
      along = static_cast<float>(len_ - 1);
      alpha = 1.0f - static_cast<float>(t - kIn - drag - kHold) / kOut;
    } else {
      alpha = 0;
      along = -1;
    }
    const int i0 = along < 0 ? 0 : static_cast<int>(along);
    const int i1 = i0 + 1 < len_ ? i0 + 1 : i0;
    const float f = along < 0 ? 0 : along - static_cast<float>(i0);
    const eng::Vec3 a = B::v33[cells_[i0]], b = B::v33[cells_[i1]];
    if (hand) {
      // The fingertip sits on the cell: the picture hangs below and right.
      const float k = 1.5f * press;
      hand->setPosition({a.x + (b.x - a.x) * f + 0.16f * k, a.y + (b.y - a.y) * f - 0.26f * k, a.z - 1.0f});
      hand->setLocalScale({k, k, 1});
      hand->setColor({1, 1, 1, alpha});
      hand->setActive(alpha > 0);
    }
    for (int i = 0; i < guide::kMaxChain; ++i) {
      if (!ring[i]) continue;
      if (i < len_ && along >= static_cast<float>(i) - 0.3f && t >= kIn - 4) placeRing(i, 1.0f, 0.9f * alpha);
      else ring[i]->setActive(false);
    }
  }

  void hideAll() {
    for (eng::Object* r : ring)
      if (r) r->setActive(false);
    if (hand) hand->setActive(false);
    if (note) note->setActive(false);
    hintUp_ = false;
    guideUp_ = false;
  }

  uint64_t presses_ = 0;
  int idle_ = 0;
  int t_ = 0;
  int cells_[guide::kMaxChain] = {};
  int len_ = 0;
  bool guideOn_ = false;
  bool guideUp_ = false;
  bool guideSeen_ = false;
  bool hintUp_ = false;
};

}  // namespace game
