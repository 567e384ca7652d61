#include "platform/render/damage.h"

#include <algorithm>

namespace eng::render {

namespace {
// More rectangles than this are merged, the two that waste the fewest
// pixels first: past that point the bookkeeping costs more than it saves.
constexpr size_t kMaxRects = 12;
// Two rectangles are repainted as one when that repaints at most this many
// pixels they do not hold: one pass over a strip is cheaper than two over
// its halves, but a bounding box round tiles falling in two columns far
// apart repaints the still ones between them (about 40 % more pixels on a
// played board than the changes' own).
constexpr long kMergeWaste = 1024;
constexpr size_t kNone = static_cast<size_t>(-1);

bool empty(const Box& b) { return b.w <= 0 || b.h <= 0; }

long area(const Box& b) { return static_cast<long>(b.w) * b.h; }

// Rectangles sent to the screen closer than this are sent as one: each
// rectangle is a request of its own to a display server, and a request more
// costs more there than the pixels between two near ones.
constexpr int kSendGap = 16;

bool near(const Box& a, const Box& b) {
  return a.x - kSendGap < b.x + b.w && b.x - kSendGap < a.x + a.w && a.y - kSendGap < b.y + b.h &&
         b.y - kSendGap < a.y + a.h;
}

// Repainting two rectangles as one costs at most kMergeWaste pixels more.
bool cheapToUnite(const Box& a, const Box& b) { return area(unite(a, b)) <= area(a) + area(b) + kMergeWaste; }

// Puts c into a list kept pairwise apart: c swallows every rectangle it
// joins (and those the grown one then joins) before it goes in.
void swallowInto(std::vector<Box>& list, Box c, bool (*joins)(const Box&, const Box&)) {
  for (size_t k = 0; k < list.size();) {
    if (joins(list[k], c)) {
      c = unite(c, list[k]);
      list[k] = list.back();
      list.pop_back();
      k = 0;
    } else {
      ++k;
    }
  }
  list.push_back(c);
}

}  // namespace

bool intersects(const Box& a, const Box& b) {
  return !empty(a) && !empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Box unite(const Box& a, const Box& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return Box{x0, y0, x1 - x0, y1 - y0};
}

Box intersection(const Box& a, const Box& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return Box{x0, y0, 0, 0};
  return Box{x0, y0, x1 - x0, y1 - y0};
}

// A new rectangle swallows every one it is cheap to unite with (and those
// the grown one then is), before it goes in.
void DamageTracker::add(const Box& b) {
  Box c = intersection(b, picture_);
  if (empty(c)) return;
  swallowInto(rects_, c, cheapToUnite);
}

// Too many rectangles: the pair whose union wastes the fewest pixels is
// united, until few enough are left.
void DamageTracker::fewer() {
  while (rects_.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    long best = 0;
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        const long waste = area(unite(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
        if ((i == 0 && j == 1) || waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects_[bi] = unite(rects_[bi], rects_[bj]);
    rects_[bj] = rects_.back();
    rects_.pop_back();
  }
}

// Marks in kept_ the longest run of now's entries that were drawn in the same
// order last frame (a longest increasing run of from_, by patience sorting).
void DamageTracker::keptOrder() {
  const size_t n = from_.size();
  kept_.assign(n, 0);
  link_.assign(n, kNone);
  tails_.clear();
  for (size_t j = 0; j < n; ++j) {
    if (from_[j] == kNone) continue;
    auto pos = std::lower_bound(tails_.begin(), tails_.end(), from_[j],
                                [&](size_t t, size_t v) { return from_[t] < v; });
    link_[j] = pos == tails_.begin() ? kNone : *(pos - 1);
    if (pos == tails_.end()) tails_.push_back(j);
    else *pos = j;
  }
  for (size_t k = tails_.empty() ? kNone : tails_.back(); k != kNone; k = link_[k]) kept_[k] = 1;
}

void DamageTracker::damage(std::vector<Drawn>& now, const Box& picture, std::vector<Box>& out) {
  out.clear();
  rects_.clear();
  const bool whole = !valid_ || picture.x != picture_.x || picture.y != picture_.y || picture.w != picture_.w ||
                     picture.h != picture_.h;
  picture_ = picture;
  valid_ = true;
  if (whole) {
    out.push_back(picture);
  } else {
    prevKeys_.clear();
    nowKeys_.clear();
    for (size_t i = 0; i < prev_.size(); ++i) prevKeys_.push_back(Place{prev_[i].key, i});
    for (size_t j = 0; j < now.size(); ++j) nowKeys_.push_back(Place{now[j].key, j});
    auto byKey = [](const Place& a, const Place& b) { return a.key < b.key; };
    auto sameKey = [](const Place& a, const Place& b) { return a.key == b.key; };
    std::sort(prevKeys_.begin(), prevKeys_.end(), byKey);
    std::sort(nowKeys_.begin(), nowKeys_.end(), byKey);
    // A key drawn twice cannot be matched: repaint everything.
    if (std::adjacent_find(prevKeys_.begin(), prevKeys_.end(), sameKey) != prevKeys_.end() ||
        std::adjacent_find(nowKeys_.begin(), nowKeys_.end(), sameKey) != nowKeys_.end()) {
      rects_.assign(1, picture);
    } else {
      // Where each entry was in the last frame's list.
      from_.assign(now.size(), kNone);
      for (size_t j = 0; j < now.size(); ++j) {
        auto it = std::lower_bound(prevKeys_.begin(), prevKeys_.end(), Place{now[j].key, 0}, byKey);
        if (it != prevKeys_.end() && it->key == now[j].key) from_[j] = it->at;
      }
      keptOrder();
      // The entries kept in order leave their pixels alone unless they
      // changed; any other entry in both lists changed places with some of
      // them, which shows only where it overlaps them: it damages where it
      // was and where it is. A pixel outside all these is covered by the
      // same entries in the same order as before.
      for (size_t j = 0; j < now.size(); ++j) {
        if (from_[j] == kNone) {
          add(now[j].bounds);
          continue;
        }
        const Drawn& p = prev_[from_[j]];
        const Box &pb = p.bounds, &nb = now[j].bounds;
        if (!kept_[j] || p.look != now[j].look || pb.x != nb.x || pb.y != nb.y || pb.w != nb.w || pb.h != nb.h) {
          add(pb);
          add(nb);
        }
      }
      for (const Drawn& d : prev_) {
        auto it = std::lower_bound(nowKeys_.begin(), nowKeys_.end(), Place{d.key, 0}, byKey);
        if (it == nowKeys_.end() || it->key != d.key) add(d.bounds);
      }
    }
    fewer();
    out.swap(rects_);
  }
  prev_.swap(now);
  now.clear();
}

void fewerToSend(const std::vector<Box>& drawn, std::vector<Box>& out) {
  out.clear();
  for (const Box& c : drawn) {
    if (!empty(c)) swallowInto(out, c, near);
  }
  if (out.size() > kMaxRects) {
    Box u{};
    for (const Box& r : out) u = unite(u, r);
    out.assign(1, u);
  }
}

}  // namespace eng::render
