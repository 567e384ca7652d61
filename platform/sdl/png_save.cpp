/*
 * Encodes an SDL surface as PNG in memory and only then passes the bytes to writeFileChecked, so a
 * failed encode never reaches the target path. encodePng() gives SDL_image a stream whose
 * callbacks append to the caller's string.
 */
#include "platform/sdl/png_save.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/png_file.h"

namespace eng {

namespace {
// SDL_image writes through an SDL_RWops; this one appends to a string.
std::string& sink(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }

// Returns items, not bytes: size 4 and n 10 append 40 bytes and return 10.
size_t SDLCALL sinkWrite(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  sink(rw).append(static_cast<const char*>(p), size * n);
  return n;
}
size_t SDLCALL sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
Sint64 SDLCALL sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sink(rw).size()); }
Sint64 SDLCALL sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only asked where the end is; the encoder writes front to back.
  if (whence == RW_SEEK_END || (whence == RW_SEEK_CUR && offset == 0)) return static_cast<Sint64>(sink(rw).size());
  return SDL_SetError("the PNG buffer cannot seek");
}
// Frees the stream only; the string belongs to the caller of encodePng.
int SDLCALL sinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool encodePng(SDL_Surface* s, std::string& png, std::string& err) {
  png.clear();
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    err = SDL_GetError();
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &png;
  rw->write = sinkWrite;
  rw->read = sinkRead;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->close = sinkClose;
  // The 1 hands `rw` over to SDL_image, which closes it through sinkClose.
  if (IMG_SavePNG_RW(s, rw, 1) != 0) {
    err = IMG_GetError();
    png.clear();
    return false;
  }
  return true;
}

bool savePng(SDL_Surface* s, const std::string& path, std::string& err) {
  std::string png;
  if (!encodePng(s, png, err)) {
    err = "cannot encode " + path + ": " + err;
    return false;
  }
  return writeFileChecked(path, png, err);
}

}  // namespace eng
