/*
 * Reads a module file into memory, checks its ELF layout, and then either verifies or writes the
 * checksum that follows its stamp. Both entry points run readModule and then checkLayout first,
 * because the later code indexes the bytes by offsets taken from the header and relies on those
 * bounds. They share mappedSum and sumDigitsAt, so the sum written and the sum compared come from
 * the same bytes and the same place.
 */
#include "platform/module_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace eng {

namespace {
// 256 MiB, or 268435456 bytes; a larger file is refused before a buffer is allocated for it.
constexpr long long kMaxModuleBytes = 256LL << 20;

// A read may return fewer bytes than asked, so this loops until `size` bytes are in. An
// interrupted read is retried; end of file before that point, as when the file shrank after its
// size was taken, is a failure.
bool readAll(int fd, std::string& out, size_t size) {
  out.resize(size);
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, out.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// The ELF header of this very program: the module must be of the same kind.
bool ownHeader(Elf64_Ehdr& h) {
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h);
  close(fd);
  return ok;
}

// Subtracting instead of adding keeps a huge `len` from wrapping round: with size 120 and off 100,
// only a len up to 20 passes.
bool inside(uint64_t off, uint64_t len, uint64_t size) { return off <= size && len <= size - off; }

constexpr std::string_view kSumTag = " sum=";
constexpr size_t kSumDigits = 16;

// FNV-1a (64 bits) over every byte the loader maps (the PT_LOAD segments of
// a checked header), reading as zero the ELF header's section-table fields
// (stripping rewrites them, and the loader never reads them) and the sum's
// own digits at `digitsAt`.
uint64_t mappedSum(const std::string& bytes, const Elf64_Ehdr& h, size_t digitsAt) {
  uint64_t sum = 1469598103934665603ULL;
  for (int i = 0; i < h.e_phnum; ++i) {
    Elf64_Phdr p;
    // Copied out because the table may start at an offset that is not aligned for Elf64_Phdr.
    std::memcpy(&p, bytes.data() + h.e_phoff + uint64_t(i) * sizeof p, sizeof p);
    if (p.p_type != PT_LOAD) continue;
    for (uint64_t o = p.p_offset; o < p.p_offset + p.p_filesz; ++o) {
      unsigned char c = static_cast<unsigned char>(bytes[o]);
      // File offsets 40 to 47 hold e_shoff; 58 to 63 hold e_shentsize, e_shnum and e_shstrndx.
      if ((o >= 40 && o < 48) || (o >= 58 && o < 64)) c = 0;
      // Counting the digits as '0' makes the sum independent of what stands there, so writing the
      // result does not change it.
      if (o >= digitsAt && o < digitsAt + kSumDigits) c = '0';
      sum = (sum ^ c) * 1099511628211ULL;
    }
  }
  return sum;
}

// Zero padding keeps the length at 16, which the fixed-width compare and write need: 255 gives
// "00000000000000ff".
std::string hex16(uint64_t v) {
  char b[kSumDigits + 1];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// Where the sum's digits stand: after the stamp and its tag; npos if not there.
size_t sumDigitsAt(const std::string& bytes, std::string_view stamp) {
  // A 10-byte stamp found at 100 puts the digits at 115, after the 5-byte tag, and the file must
  // then hold at least 131 bytes.
  size_t at = std::string_view(bytes).find(std::string(stamp) + std::string(kSumTag));
  if (at == std::string::npos) return at;
  at += stamp.size() + kSumTag.size();
  return at + kSumDigits <= bytes.size() ? at : std::string::npos;
}

bool readModule(const std::string& path, std::string& bytes, std::string& why) {
  // O_NONBLOCK keeps the open from waiting on a pipe, which the S_ISREG test then refuses.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxModuleBytes &&
            readAll(fd, bytes, static_cast<size_t>(st.st_size));
  close(fd);
  if (!ok) why = "not a readable regular file";
  return ok;
}

// The header and layout checks; the header on success.
bool checkLayout(const std::string& bytes, Elf64_Ehdr& h, std::string& why) {
  const uint64_t size = bytes.size();
  if (size < sizeof h) {
    why = "cut short (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  Elf64_Ehdr own;
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS64 || h.e_type != ET_DYN) {
    why = "not a shared module";
    return false;
  }
  // When the program's own header cannot be read, the machine comparison is skipped and the module
  // is not refused for it.
  if (ownHeader(own) && (h.e_machine != own.e_machine || h.e_ident[EI_DATA] != own.e_ident[EI_DATA])) {
    why = "built for another kind of machine";
    return false;
  }
  // The loops step by sizeof(Elf64_Phdr), so the entry size must match it, and the whole table
  // must lie in the file before an entry is copied.
  if (h.e_phentsize != sizeof(Elf64_Phdr) || h.e_phnum == 0 ||
      !inside(h.e_phoff, uint64_t{h.e_phnum} * sizeof(Elf64_Phdr), size)) {
    why = "cut short (program headers missing)";
    return false;
  }
  // mappedSum reads segment bytes without a bounds check of its own; this loop is what makes that
  // valid.
  for (int i = 0; i < h.e_phnum; ++i) {
    Elf64_Phdr p;
    std::memcpy(&p, bytes.data() + h.e_phoff + uint64_t(i) * sizeof p, sizeof p);
    if (p.p_type == PT_LOAD && !inside(p.p_offset, p.p_filesz, size)) {
      why = "cut short (" + std::to_string(size) + " bytes, a segment ends at " +
            std::to_string(p.p_offset + p.p_filesz) + ")";
      return false;
    }
  }
  if (h.e_shoff != 0 && !inside(h.e_shoff, uint64_t{h.e_shnum} * h.e_shentsize, size)) {
    why = "cut short (" + std::to_string(size) + " bytes, its section table ends at " +
          std::to_string(h.e_shoff + uint64_t{h.e_shnum} * h.e_shentsize) + ")";
    return false;
  }
  return true;
}
}  // namespace

bool checkModuleFile(const std::string& path, std::string_view stamp, std::string& why) {
  std::string bytes;
  Elf64_Ehdr h;
  if (!readModule(path, bytes, why) || !checkLayout(bytes, h, why)) return false;
  if (!stamp.empty() && std::string_view(bytes).find(stamp) == std::string_view::npos) {
    why = "from another build of the game";
    return false;
  }
  // With no stamp to look for there is no place to find the digits, so the layout checks alone
  // decide.
  if (stamp.empty()) return true;
  const size_t at = sumDigitsAt(bytes, stamp);
  if (at == std::string::npos) {
    why = "its stamp carries no checksum";
    return false;
  }
  if (bytes.compare(at, kSumDigits, hex16(mappedSum(bytes, h, at))) != 0) {
    why = "its contents do not match its checksum (a changed byte)";
    return false;
  }
  return true;
}

bool writeModuleSum(const std::string& path, std::string_view stamp, std::string& why) {
  std::string bytes;
  Elf64_Ehdr h;
  if (!readModule(path, bytes, why) || !checkLayout(bytes, h, why)) return false;
  const size_t at = sumDigitsAt(bytes, stamp);
  if (at == std::string::npos) {
    why = "no stamp with a place for the checksum";
    return false;
  }
  // Computed from the bytes already read, before the file is opened for writing.
  const std::string digits = hex16(mappedSum(bytes, h, at));
  // No O_TRUNC: the 16 digits are overwritten in place and the rest of the module must stay.
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  bool ok = fd >= 0 && pwrite(fd, digits.data(), digits.size(), static_cast<off_t>(at)) ==
                           static_cast<ssize_t>(digits.size());
  // A write error can surface as late as close, so a failed close fails the call.
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (!ok) why = std::strerror(errno);
  return ok;
}

}  // namespace eng
