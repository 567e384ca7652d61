/*
 * Reads and edits PNG files at the level of their chunks, without decompressing pixels. chunkAt is
 * the step the rest builds on: pngSize uses it for the header, and pngStamp walks with it from
 * chunk to chunk. pngWithStamp and pngStamp agree on a key that includes its NUL, and both run
 * pngSize first. readCachedRaster loads a file and puts it through these checks, while
 * writeFileChecked writes plain bytes and knows nothing of PNG.
 */
#include "platform/png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
// Leaves out the NUL that ends the literal.
constexpr size_t kSignatureSize = 8;
constexpr char kStampKey[] = "pawchain-source";
// A PNG this tall and wide compresses to far less than its raw pixels; the
// cap only stops a damaged file from being read whole.
constexpr long long kMaxCachedBytes = 96LL << 20;

// The CRC that PNG uses, run over `a` and then `b` as one stream, so a chunk's type and data need
// not be joined first. The table is built once, on the first call.
uint32_t crc32(std::string_view a, std::string_view b = {}) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (std::string_view part : {a, b})
    for (unsigned char ch : part) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t be32(std::string_view s, size_t at) {
  // Without the step through unsigned char, a byte such as 0x89 could be sign-extended and spoil
  // the higher bits.
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

void putBe32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// One chunk at `at`: its type and data, CRC checked; false when it does not fit.
bool chunkAt(std::string_view png, size_t at, std::string_view& type, std::string_view& data, size_t& next) {
  // 12 is the fixed part of a chunk: 4 bytes each for length, type and CRC.
  if (at + 12 > png.size()) return false;
  uint32_t len = be32(png, at);
  // The test above keeps this subtraction from wrapping, and `len` is never added before it is
  // known to fit. With 100 bytes and `at` 8, the data may be up to 80 bytes long.
  if (len > png.size() - at - 12) return false;
  type = png.substr(at + 4, 4);
  data = png.substr(at + 8, len);
  if (crc32(type, data) != be32(png, at + 8 + len)) return false;
  next = at + 12 + len;
  return true;
}
}  // namespace

bool pngSize(std::string_view png, int& w, int& h) {
  if (png.size() < kSignatureSize || png.substr(0, kSignatureSize) != std::string_view(kSignature, kSignatureSize))
    return false;
  std::string_view type, data;
  size_t next;
  if (!chunkAt(png, kSignatureSize, type, data, next) || type != "IHDR" || data.size() != 13) return false;
  uint32_t uw = be32(data, 0), uh = be32(data, 4);
  // The upper limit is the largest 32-bit int, so the casts below keep the value.
  if (uw == 0 || uh == 0 || uw > 0x7FFFFFFFu || uh > 0x7FFFFFFFu) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

std::string pngWithStamp(std::string_view png, std::string_view stamp) {
  int w, h;
  // Input without a whole PNG header comes back unchanged and unstamped.
  if (!pngSize(png, w, h)) return std::string(png);
  // 8 + 12 + 13 = 33; the offset is fixed because pngSize has just required a 13-byte IHDR as the
  // first chunk.
  const size_t afterHeader = kSignatureSize + 12 + 13;
  std::string data(kStampKey, sizeof kStampKey);  // keyword, its NUL, then the text
  data.append(stamp);
  std::string out(png.substr(0, afterHeader));
  putBe32(out, static_cast<uint32_t>(data.size()));
  out += "tEXt";
  out += data;
  putBe32(out, crc32("tEXt", data));
  // A stamp already in the file is kept, but the new one stands before it and pngStamp returns the
  // first it meets.
  out.append(png.substr(afterHeader));
  return out;
}

std::string pngStamp(std::string_view png) {
  int w, h;
  if (!pngSize(png, w, h)) return "";
  size_t at = kSignatureSize;
  std::string_view type, data;
  size_t next;
  const std::string_view key(kStampKey, sizeof kStampKey);  // with its NUL
  // Ends at the pixel data, at the end chunk, or at a chunk that is cut short or fails its CRC;
  // without a stamp before that point the result is "". Each step moves on by at least 12 bytes,
  // so the walk ends.
  while (chunkAt(png, at, type, data, next)) {
    if (type == "IDAT" || type == "IEND") break;
    if (type == "tEXt" && data.substr(0, key.size()) == key) return std::string(data.substr(key.size()));
    at = next;
  }
  return "";
}

bool readCachedRaster(const std::string& path, const RasterWant& want, std::string& png, std::string& why) {
  png.clear();
  // Non-blocking: a pipe put where a file should be must not hang the game.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    why = errno == ENOENT ? "not cached" : std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = false;
  if (fstat(fd, &st) != 0) {
    why = std::string("cannot stat: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size < 64 || st.st_size > kMaxCachedBytes) {
    why = "implausible size";
  } else {
    png.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < png.size()) {
      ssize_t n = read(fd, png.data() + got, png.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    int w = 0, h = 0;
    // The file gave fewer bytes than its stat size, through an error or because it shrank
    // meanwhile.
    if (got != png.size()) why = "short read";
    else if (!pngSize(png, w, h)) why = "not a whole PNG header";
    else if (h != want.height) why = "wrong height";
    else if (w > want.maxWidth || (want.width > 0 && (w < want.width - 2 || w > want.width + 2))) why = "wrong width";
    else if (pngStamp(png) != want.stamp) why = "made from another picture";
    else ok = true;
  }
  close(fd);
  // A refused file leaves `png` empty, so the caller cannot use its bytes by mistake.
  if (!ok) png.clear();
  return ok;
}

bool writeFileChecked(const std::string& path, std::string_view bytes, std::string& err) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // A write may take only part of the bytes, so the rest is offered again from `done`.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in for the reason.
      err = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : EIO);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some systems report a delayed write error only at close.
  if (close(fd) != 0) {
    err = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace eng
