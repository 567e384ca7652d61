#pragma once
#include <string>

struct SDL_Surface;

namespace eng {

// Encodes the surface as a PNG in memory.
bool encodePng(SDL_Surface* s, std::string& png, std::string& err);

// Saves the surface as a PNG file; any failed write (a full disk, a device
// that takes nothing) is reported, never taken for success.
bool savePng(SDL_Surface* s, const std::string& path, std::string& err);

}  // namespace eng
