#pragma once
// The browser build's pictures are not inside the wasm: the page fetches
// them in two bundles (art-0.json with the map's first screen, art-1.json
// with the rest). This table, made at build time by pack_art.py, gives each
// picture's size and whether it is opaque, so nothing is read back from
// pixels at run time.
#include <string_view>

namespace eng {

struct WebArt {
  const char* file;
  float w, h;   // the root element's size, in the SVG's own units
  int bundle;   // 0: fetched with the game; 1: fetched while the map is shown
  bool opaque;  // every pixel of the whole picture is opaque
};

// nullptr when the build has no such picture.
const WebArt* webArt(std::string_view file);

}  // namespace eng
