#include "platform/render/damage.h"

#include <algorithm>

namespace eng::render {

namespace {
// More rectangles than this are repainted as their union: past that point
// the bookkeeping costs more than it saves.
constexpr size_t kMaxRects = 12;
constexpr size_t kMaxRaw = 64;
// Rectangles closer than this are merged (one pass over a strip is cheaper
// than two over its halves).
constexpr int kMergeGap = 16;

bool empty(const Box& b) { return b.w <= 0 || b.h <= 0; }

bool near(const Box& a, const Box& b) {
  return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
         b.y - kMergeGap < a.y + a.h;
}

bool has(const std::vector<uint64_t>& sorted, uint64_t k) { return std::binary_search(sorted.begin(), sorted.end(), k); }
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

void DamageTracker::add(const Box& b) {
  Box c = intersection(b, picture_);
  if (!empty(c)) rects_.push_back(c);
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
    for (const Drawn& d : prev_) prevKeys_.push_back(d.key);
    for (const Drawn& d : now) nowKeys_.push_back(d.key);
    std::sort(prevKeys_.begin(), prevKeys_.end());
    std::sort(nowKeys_.begin(), nowKeys_.end());
    // Walk both lists in order. Matched entries in the same order with the
    // same look leave their pixels alone; a removed, added or changed entry
    // damages where it was and where it is. Entries that changed places with
    // each other damage everything from there on.
    size_t i = 0, j = 0;
    while (i < prev_.size() || j < now.size()) {
      if (i < prev_.size() && j < now.size() && prev_[i].key == now[j].key) {
        const Box &pb = prev_[i].bounds, &nb = now[j].bounds;
        if (prev_[i].look != now[j].look || pb.x != nb.x || pb.y != nb.y || pb.w != nb.w || pb.h != nb.h) {
          add(prev_[i].bounds);
          add(now[j].bounds);
        }
        ++i;
        ++j;
      } else if (i < prev_.size() && !has(nowKeys_, prev_[i].key)) {
        add(prev_[i++].bounds);
      } else if (j < now.size() && !has(prevKeys_, now[j].key)) {
        add(now[j++].bounds);
      } else {
        for (; i < prev_.size(); ++i) add(prev_[i].bounds);
        for (; j < now.size(); ++j) add(now[j].bounds);
      }
      if (rects_.size() > kMaxRaw) {
        rects_.clear();
        rects_.push_back(picture);
        break;
      }
    }
    // Merge neighbours until few are left.
    for (bool merged = true; merged && rects_.size() > 1;) {
      merged = false;
      for (size_t a = 0; a < rects_.size() && !merged; ++a)
        for (size_t b = a + 1; b < rects_.size(); ++b)
          if (near(rects_[a], rects_[b])) {
            rects_[a] = unite(rects_[a], rects_[b]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
            merged = true;
            break;
          }
    }
    if (rects_.size() > kMaxRects) {
      Box u{};
      for (const Box& r : rects_) u = unite(u, r);
      rects_.clear();
      rects_.push_back(u);
    }
    out.swap(rects_);
  }
  prev_.swap(now);
  now.clear();
}

}  // namespace eng::render
