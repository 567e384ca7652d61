#pragma once
// Textures keyed by K, bounded by count and bytes. Shared by the drawing
// backends; the texture type is the backend's own (an SDL_Texture*, a WebGL
// texture name) and the cache frees it through the function it is given.
//
// A backend keeps one cache per kind of raster (pictures, labels), counts
// its frames, and for every draw calls find(key, frame); on a miss it makes
// the texture and hands it over with put(key, texture, w, h, opaque, frame).
// A frame that may need more than the budget finds all its textures before
// it puts any: a put can only tell what the frame drew so far, and would
// otherwise push out textures the frame is still to draw.
// The cache owns the texture from then on. The least recently drawn texture
// goes first, but never one drawn in the current frame: evicting those would
// make a busy frame rasterise the same pictures again and again (the cache
// may then run over its budget until the next frame). clear() frees all (a
// lost device or GL context: draw again and the textures come back).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace eng::render {

template <class K, class Texture>
class TextureCache {
 public:
  struct Entry {
    Texture tex{};
    int w = 0, h = 0;
    bool opaque = false;  // every pixel fully opaque: may be drawn without blending
    size_t bytes = 0;
    uint64_t lastUse = 0;  // frame that last drew it
  };
  using Release = std::function<void(Texture&)>;

  // Four bytes a pixel are counted for every texture.
  static size_t bytesOf(int w, int h) {
    return w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0;
  }

  TextureCache(size_t maxEntries, size_t maxBytes, Release release)
      : maxEntries_(maxEntries), maxBytes_(maxBytes), release_(std::move(release)) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  Entry* find(const K& k, uint64_t frame) {
    auto it = map_.find(k);
    if (it == map_.end()) return nullptr;
    it->second.lastUse = frame;
    return &it->second;
  }

  // Takes ownership of `tex`. A texture already under `k` is freed first.
  Entry* put(const K& k, Texture tex, int w, int h, bool opaque, uint64_t frame) {
    if (auto it = map_.find(k); it != map_.end()) drop(it);
    const size_t bytes = bytesOf(w, h);
    while (!map_.empty() && (map_.size() >= maxEntries_ || bytes_ + bytes > maxBytes_)) {
      if (!evictOne(frame)) break;
    }
    Entry& e = map_[k];
    e.tex = std::move(tex);
    e.w = w;
    e.h = h;
    e.opaque = opaque;
    e.bytes = bytes;
    e.lastUse = frame;
    bytes_ += bytes;
    return &e;
  }

  // Frees the texture under `k` now; false if there was none.
  bool erase(const K& k) {
    auto it = map_.find(k);
    if (it == map_.end()) return false;
    drop(it);
    return true;
  }

  void clear() {
    for (auto& kv : map_) release_(kv.second.tex);
    map_.clear();
    bytes_ = 0;
    ++generation_;
  }

  size_t size() const { return map_.size(); }
  size_t bytes() const { return bytes_; }
  size_t maxEntries() const { return maxEntries_; }
  size_t maxBytes() const { return maxBytes_; }
  // A new byte budget (the screen grew or shrank); kept to from the next put.
  void setMaxBytes(size_t maxBytes) { maxBytes_ = maxBytes; }
  uint64_t evictions() const { return evictions_; }
  // Changes whenever a texture goes: an Entry* kept since the same number
  // still points at its texture (a put of a new key moves no other entry).
  uint64_t generation() const { return generation_; }

 private:
  using Map = std::unordered_map<K, Entry>;

  void drop(typename Map::iterator it) {
    release_(it->second.tex);
    bytes_ -= it->second.bytes;
    map_.erase(it);
    ++generation_;
  }

  bool evictOne(uint64_t frame) {
    auto victim = map_.end();
    for (auto it = map_.begin(); it != map_.end(); ++it)
      if (it->second.lastUse < frame && (victim == map_.end() || it->second.lastUse < victim->second.lastUse))
        victim = it;
    if (victim == map_.end()) return false;
    drop(victim);
    ++evictions_;
    return true;
  }

  Map map_;
  size_t maxEntries_, maxBytes_;
  Release release_;
  size_t bytes_ = 0;
  uint64_t evictions_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace eng::render
