#pragma once
// PNG files the window backend keeps and writes, checked without decoding
// them (no SDL here: the checks are tested on their own).
#include <string>
#include <string_view>

namespace eng {

// Width and height from a PNG's header; false unless the signature and the
// header chunk (with its CRC) are whole.
bool pngSize(std::string_view png, int& w, int& h);

// The PNG with a text chunk "pawchain-source" holding `stamp` right after
// its header, so a cached raster names the picture it was made from.
std::string pngWithStamp(std::string_view png, std::string_view stamp);

// The stamp written by pngWithStamp, or "" when there is none.
std::string pngStamp(std::string_view png);

// What a cached raster must be to be used instead of rasterising again.
struct RasterWant {
  int height = 0;            // exactly this tall
  int width = 0;             // this wide give or take 2 pixels; 0: not known yet
  int maxWidth = 16384;      // never wider than this
  std::string_view stamp;    // made from this source
};

// Reads the cached raster at `path` into `png` when it can be trusted: a
// regular file (never a pipe, a device or a link: opening one could block),
// of a plausible size, whose header has the size asked for and whose stamp
// is the source's. False with the reason otherwise; the caller then
// rasterises afresh.
bool readCachedRaster(const std::string& path, const RasterWant& want, std::string& png, std::string& why);

// Writes `bytes` to `path` (created or truncated), reporting every failure:
// a full disk, a device that refuses, a failed close.
bool writeFileChecked(const std::string& path, std::string_view bytes, std::string& err);

}  // namespace eng
