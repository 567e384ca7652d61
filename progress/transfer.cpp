#include "progress/transfer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>


namespace game::transfer {

namespace {

// ---------------------------------------------------------------- the table

// Version 1's keys, in code order. Once a release has shown codes, never
// reorder or change an entry: codes already written down read through this
// table, and a new key means a version 2 table (this one followed by the new
// keys). Until then a key other code stores belongs here, where it costs a
// bit or two instead of its name.
struct Entry {
  const char* name;
  int first;          // the first-run value (or, for a key absent at first, the value it is usually given)
  bool absentAtFirst; // a help note, a setting or a reward owed: written only once it happens
  int bits;           // the number size most values of this key fit in
  bool falls;         // often below its first value (the currencies): the difference is signed
  bool fromLevel;     // coded as the difference to "level" (the level extra moves were earned on)
};
constexpr Entry kTable[] = {
    {"level", 1, false, 5, false, false},          {"rib", 100, false, 12, true, false},
    {"gem", 50, false, 12, true, false},           {"cat0lvl", 1, false, 4, false, false},
    {"cat1lvl", 1, false, 4, false, false},        {"cat2lvl", 1, false, 4, false, false},
    {"cat3lvl", 1, false, 4, false, false},        {"cat4lvl", 1, false, 4, false, false},
    {"vip", 1, false, 3, false, false},            {"vipXp", 0, false, 6, false, false},
    {"vipPriProigrish", 0, false, 1, false, false}, {"levelPlusHod", 1, false, 2, true, true},
    {"plusHod", 0, false, 1, false, false},        {"posledPlusHod", 0, false, 1, false, false},
    {"levelMap2", 1, false, 3, false, false},      {"hourPriz", 0, false, 3, false, false},
    {"guidanceShown", 1, true, 0, true, false},    {"map2NoteShown", 1, true, 0, true, false},
    {"sound", 0, true, 0, true, false},
    // The settings travel only as the player's own choice: absent, each
    // device keeps its own default (music off headless, vibration only where
    // a phone vibrates).
    {"music", 0, true, 0, true, false},            {"haptics", 0, true, 0, true, false},
    // Rewards owed: absent before the first win, 0 again once paid.
    {"winRewardOwed", 0, true, 1, false, false},   {"map2RewardOwed", 0, true, 1, false, false},
    {"bombNoteShown", 1, true, 0, true, false},    {"catUpgraded", 1, true, 0, true, false},
};
constexpr int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);
constexpr int kVersion = 1;

const Entry* entry(std::string_view name) {
  for (const Entry& e : kTable)
    if (name == e.name) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- symbols

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

int symbolValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'I' || c == 'L') return 1;
  if (c == 'O') return 0;
  for (int i = 0; i < 32; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

// Names of keys outside the table, six bits a character.
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";
constexpr size_t kMaxName = 64;
constexpr size_t kMaxExtra = 200;  // keys outside the table a code carries

int nameCharValue(char c) {
  for (int i = 0; i < 64; ++i)
    if (kNameChars[i] == c) return i;
  return -1;
}

// CRC-15 (the CAN polynomial) over 5-bit symbols: it catches every error
// within 15 bits, so every single wrong symbol and every swap of two
// neighbours, or of symbols one apart.
uint16_t crc15(const std::vector<uint8_t>& symbols) {
  uint16_t crc = 0;
  for (uint8_t s : symbols)
    for (int b = 4; b >= 0; --b) {
      bool bit = ((s >> b) & 1) ^ ((crc >> 14) & 1);
      crc = static_cast<uint16_t>((crc << 1) & 0x7fff);
      if (bit) crc ^= 0x4599;
    }
  return crc;
}

// ---------------------------------------------------------------- bits

class BitWriter {
 public:
  void put(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits_.push_back(static_cast<uint8_t>((v >> i) & 1));
  }
  // A number n >= 0: its bit length beyond `k` in a gamma code, then its
  // bits (the leading one implied). Small numbers cost k + 1 bits, and none
  // more than 43.
  void number(uint64_t n, int k) {
    int len = 0;
    while (len < 64 && (n >> len) != 0) ++len;
    int extra = std::max(0, len - k);
    uint64_t g = static_cast<uint64_t>(extra) + 1;
    int glen = 0;
    while ((g >> glen) != 0) ++glen;
    put(0, glen - 1);
    put(g, glen);
    if (extra == 0) put(n, k);
    else put(n, k + extra - 1);
  }
  std::vector<uint8_t> symbols() const {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bits_.size(); i += 5) {
      uint8_t s = 0;
      for (size_t j = i; j < i + 5; ++j) s = static_cast<uint8_t>(s << 1 | (j < bits_.size() ? bits_[j] : 0));
      out.push_back(s);
    }
    return out;
  }

 private:
  std::vector<uint8_t> bits_;
};

class BitReader {
 public:
  BitReader(const std::vector<uint8_t>& symbols, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      for (int b = 4; b >= 0; --b) bits_.push_back(static_cast<uint8_t>((symbols[i] >> b) & 1));
  }
  bool get(int n, uint64_t& v) {
    if (n < 0 || n > 64 || at_ + static_cast<size_t>(n) > bits_.size()) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | bits_[at_++];
    return true;
  }
  bool number(int k, uint64_t& n) {
    int zeros = 0;
    uint64_t bit = 0;
    for (;;) {
      if (!get(1, bit)) return false;
      if (bit) break;
      if (++zeros > 6) return false;  // no key needs more than 33 bits
    }
    uint64_t g = 0;
    if (!get(zeros, g)) return false;
    g |= uint64_t{1} << zeros;
    int extra = static_cast<int>(g - 1);
    if (extra == 0) return get(k, n);
    if (k + extra > 34 || !get(k + extra - 1, n)) return false;
    n |= uint64_t{1} << (k + extra - 1);
    return true;
  }
  // What is left is the padding to a whole symbol: fewer than 5 bits, all 0.
  bool atPadding() const {
    if (bits_.size() - at_ >= 5) return false;
    for (size_t i = at_; i < bits_.size(); ++i)
      if (bits_[i]) return false;
    return true;
  }

 private:
  std::vector<uint8_t> bits_;
  size_t at_ = 0;
};

uint64_t zigzag(int64_t d) { return d >= 0 ? static_cast<uint64_t>(d) << 1 : (static_cast<uint64_t>(-(d + 1)) << 1) | 1; }
int64_t unzigzag(uint64_t n) { return (n & 1) ? -static_cast<int64_t>(n >> 1) - 1 : static_cast<int64_t>(n >> 1); }

bool fitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A key's value as the number the code holds: its difference to `ref`,
// signed (zigzag) for keys that often fall below it, else modulo 2^32, so
// that rising keys spend no bit on a sign. A key that differs from its
// first-run value never holds 0, so the number is one less.
bool minusOne(const Entry& e) { return !e.absentAtFirst && !e.fromLevel; }

uint64_t toNumber(const Entry& e, int value, int64_t ref) {
  int64_t d = value - ref;
  uint64_t n = e.falls ? zigzag(d) : static_cast<uint32_t>(static_cast<uint64_t>(d));
  return minusOne(e) ? n - 1 : n;
}

bool fromNumber(const Entry& e, uint64_t n, int64_t ref, int64_t& value) {
  if (minusOne(e)) ++n;
  if (e.falls) {
    if (n >> 34) return false;
    value = ref + unzigzag(n);
    return fitsInt(value);
  }
  if (n >> 32) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(ref + static_cast<int64_t>(n)));
  // The same value has one number only.
  return static_cast<uint32_t>(static_cast<uint64_t>(value - ref)) == n;
}

const char* const kTypo = "That code has a typo: check each letter and try again.";
const char* const kNotOurs = "That is not a pawchain transfer code.";
const char* const kNewer = "That code comes from a newer version of pawchain: update the game here first.";

std::string grouped(const std::vector<uint8_t>& symbols) {
  std::string s;
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (i && i % 4 == 0) s += '-';
    s += kAlphabet[symbols[i]];
  }
  return s;
}

int get(const Keys& keys, std::string_view key, int fallback) {
  for (auto& [k, v] : keys)
    if (k == key) return v;
  return fallback;
}

// ---------------------------------------------------------------- file

uint32_t crc32(std::string_view s) {
  uint32_t c = 0xffffffffu;
  for (unsigned char ch : s) {
    c ^= ch;
    for (int i = 0; i < 8; ++i) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

bool fileKeyName(std::string_view k) {
  if (k.empty() || k.size() > 200) return false;
  for (char c : k)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool parseInt(std::string_view s, int& out) {
  if (s.empty() || s.size() > 11) return false;
  std::string t(s);
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (*end || end == t.c_str() || !fitsInt(v)) return false;
  if (t[0] == '+' || (t.size() > 1 && t[0] == '0') || (t.size() > 2 && t[0] == '-' && t[1] == '0')) return false;
  out = static_cast<int>(v);
  return true;
}

constexpr const char* kFileHead = "pawchain progress ";
// The store's own map type: one copy of its code in the download.
using KeyMap = std::map<std::string, int, std::less<>>;
// Far more than the game stores: a file with more is not one of ours.
constexpr size_t kMaxFileKeys = 1000;

}  // namespace

char codeSymbol(char c) {
  int v = symbolValue(c);
  return v < 0 ? 0 : kAlphabet[v];
}

std::string makeCode(const Keys& keys) {
  KeyMap has(keys.begin(), keys.end());
  BitWriter w;
  w.put(kVersion, 5);
  for (const Entry& e : kTable) {
    auto it = has.find(e.name);
    bool differs = it != has.end() && (e.absentAtFirst || it->second != e.first);
    w.put(differs ? 1 : 0, 1);
  }
  const int level = get(keys, "level", 1);
  for (const Entry& e : kTable) {
    auto it = has.find(e.name);
    if (it == has.end() || (!e.absentAtFirst && it->second == e.first)) continue;
    w.number(toNumber(e, it->second, e.fromLevel ? level : e.first), e.bits);
  }
  std::vector<std::pair<std::string_view, int>> extra;
  for (auto& [k, v] : keys)
    if (!entry(k)) {
      if (k.empty() || k.size() > kMaxName) return "";
      for (char c : k)
        if (nameCharValue(c) < 0) return "";
      extra.emplace_back(k, v);
    }
  if (extra.size() > kMaxExtra) return "";
  w.put(extra.empty() ? 0 : 1, 1);
  if (!extra.empty()) {
    w.number(extra.size() - 1, 2);
    for (auto& [k, v] : extra) {
      w.number(k.size() - 1, 3);
      for (char c : k) w.put(static_cast<uint64_t>(nameCharValue(c)), 6);
      w.number(zigzag(v), 3);
    }
  }
  std::vector<uint8_t> s = w.symbols();
  // The version is a whole symbol of its own: "1" begins every version 1 code.
  uint16_t crc = crc15(s);
  s.push_back(static_cast<uint8_t>(crc >> 10 & 31));
  s.push_back(static_cast<uint8_t>(crc >> 5 & 31));
  s.push_back(static_cast<uint8_t>(crc & 31));
  return grouped(s);
}

bool readCode(std::string_view typed, Keys& out, std::string& why) {
  std::vector<uint8_t> s;
  for (char c : typed) {
    if (c == '-' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    int v = symbolValue(c);
    if (v < 0) {
      why = (c == 'U' || c == 'u') ? kTypo : kNotOurs;
      return false;
    }
    if (s.size() > 400) {
      why = kNotOurs;
      return false;
    }
    s.push_back(static_cast<uint8_t>(v));
  }
  if (s.empty()) {
    why = "Type the code shown on your other device.";
    return false;
  }
  if (s.size() < 8) {
    why = "That code is too short: it may be missing its end.";
    return false;
  }
  std::vector<uint8_t> body(s.begin(), s.end() - 3);
  uint16_t crc = crc15(body);
  bool crcOk = s[s.size() - 3] == (crc >> 10 & 31) && s[s.size() - 2] == (crc >> 5 & 31) && s.back() == (crc & 31);
  if (!crcOk) {
    why = kTypo;
    return false;
  }
  // Every version keeps the version symbol first and the check last.
  if (s[0] > kVersion) {
    why = kNewer;
    return false;
  }
  if (s[0] != kVersion) {
    why = kNotOurs;
    return false;
  }
  BitReader r(s, 1, s.size() - 3);
  bool differs[kTableSize];
  for (int i = 0; i < kTableSize; ++i) {
    uint64_t b = 0;
    if (!r.get(1, b)) {
      why = kNotOurs;
      return false;
    }
    differs[i] = b != 0;
  }
  KeyMap keys;
  int level = 1;
  for (int i = 0; i < kTableSize; ++i) {
    const Entry& e = kTable[i];
    if (!differs[i]) {
      if (!e.absentAtFirst) keys[e.name] = e.first;
      continue;
    }
    uint64_t n = 0;
    int64_t v = 0;
    // A value equal to the first-run one is never written: not our code.
    if (!r.number(e.bits, n) || !fromNumber(e, n, e.fromLevel ? level : e.first, v) ||
        (!e.absentAtFirst && v == e.first)) {
      why = kNotOurs;
      return false;
    }
    keys[e.name] = static_cast<int>(v);
    if (i == 0) level = static_cast<int>(v);
  }
  uint64_t more = 0;
  if (!r.get(1, more)) {
    why = kNotOurs;
    return false;
  }
  if (more) {
    uint64_t count = 0;
    if (!r.number(2, count) || count >= kMaxExtra) {
      why = kNotOurs;
      return false;
    }
    std::string last;
    for (uint64_t i = 0; i <= count; ++i) {
      uint64_t len = 0, n = 0;
      if (!r.number(3, len) || len >= kMaxName) {
        why = kNotOurs;
        return false;
      }
      std::string name;
      for (uint64_t j = 0; j <= len; ++j) {
        uint64_t c = 0;
        if (!r.get(6, c)) {
          why = kNotOurs;
          return false;
        }
        name += kNameChars[c];
      }
      // Sorted and never a table key: anything else was not written by us.
      if (!r.number(3, n) || !fitsInt(unzigzag(n)) || entry(name) || (i > 0 && name <= last)) {
        why = kNotOurs;
        return false;
      }
      keys[name] = static_cast<int>(unzigzag(n));
      last = name;
    }
  }
  if (!r.atPadding()) {
    why = kNotOurs;
    return false;
  }
  out.assign(keys.begin(), keys.end());
  return true;
}

std::string makeFile(const Keys& keys) {
  std::string s = kFileHead;
  s += std::to_string(kVersion);
  s += '\n';
  for (auto& [k, v] : keys) {
    if (!fileKeyName(k)) continue;  // never written by this game
    s += k;
    s += ' ';
    s += std::to_string(v);
    s += '\n';
  }
  char check[32];
  std::snprintf(check, sizeof check, "check %08x\n", static_cast<unsigned>(crc32(s)));
  return s + check;
}

bool readFile(std::string_view original, Keys& out, std::string& why) {
  const char* const kBad = "That file is damaged or is not a pawchain progress file.";
  if (original.size() > kMaxFileBytes) {
    why = kBad;
    return false;
  }
  // As an editor may have saved it: line ends of another system, no line
  // end after the last line.
  std::string normal;
  normal.reserve(original.size() + 1);
  for (size_t i = 0; i < original.size(); ++i)
    if (!(original[i] == '\r' && i + 1 < original.size() && original[i + 1] == '\n')) normal += original[i];
  if (!normal.empty() && normal.back() != '\n') normal += '\n';
  std::string_view text(normal);
  std::string_view head(kFileHead);
  if (text.substr(0, head.size()) != head) {
    // A file holding a code (saved from the settings panel, say).
    std::string code(text);
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r' || code.back() == ' ')) code.pop_back();
    if (!code.empty() && code.size() < 1000 && readCode(code, out, why)) return true;
    why = kBad;
    return false;
  }
  size_t nl = text.find('\n');
  int version = 0;
  if (nl == std::string_view::npos || !parseInt(text.substr(head.size(), nl - head.size()), version) || version < 1) {
    why = kBad;
    return false;
  }
  // A newer file may hold anything after its first line.
  if (version > kVersion) {
    why = "That file comes from a newer version of pawchain: update the game here first.";
    return false;
  }
  KeyMap keys;
  size_t at = nl + 1;
  for (;;) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      why = kBad;
      return false;
    }
    std::string_view line = text.substr(at, end - at);
    size_t sp = line.find(' ');
    if (sp == std::string_view::npos) {
      why = kBad;
      return false;
    }
    std::string_view k = line.substr(0, sp), v = line.substr(sp + 1);
    if (k == "check") {
      char want[16];
      std::snprintf(want, sizeof want, "%08x", static_cast<unsigned>(crc32(text.substr(0, at))));
      if (v != want || end + 1 != text.size()) {
        why = kBad;
        return false;
      }
      break;
    }
    int value = 0;
    if (!fileKeyName(k) || !parseInt(v, value) || keys.find(k) != keys.end() || keys.size() >= kMaxFileKeys) {
      why = kBad;
      return false;
    }
    keys[std::string(k)] = value;
    at = end + 1;
  }
  out.assign(keys.begin(), keys.end());
  return true;
}

Keys effective(const Keys& keys) {
  KeyMap m(keys.begin(), keys.end());
  for (const Entry& e : kTable)
    if (!e.absentAtFirst) m.emplace(e.name, e.first);
  return Keys(m.begin(), m.end());
}

std::string summary(const Keys& keys) {
  std::string s = "Level " + std::to_string(get(keys, "level", 1));
  s += " \xc2\xb7 VIP " + std::to_string(get(keys, "vip", 1));
  s += " \xc2\xb7 " + std::to_string(get(keys, "rib", 100)) + " fish";
  s += " \xc2\xb7 " + std::to_string(get(keys, "gem", 50)) + " gems";
  return s;
}

Comparison compare(const Keys& here, const Keys& incoming) {
  Comparison c;
  c.here = summary(here);
  c.incoming = summary(incoming);
  struct Measure {
    const char* key;
    int first;
    const char* words;
  };
  static const Measure kMeasures[] = {
      {"level", 1, "level"},        {"levelMap2", 1, "second-map level"}, {"vip", 1, "VIP"},
      {"vipXp", 0, "VIP experience"}, {"cat0lvl", 1, "cat 1 level"},    {"cat1lvl", 1, "cat 2 level"},
      {"cat2lvl", 1, "cat 3 level"},  {"cat3lvl", 1, "cat 4 level"},    {"cat4lvl", 1, "cat 5 level"},
      {"rib", 100, "fish"},         {"gem", 50, "gems"},
  };
  const bool sameVip = get(here, "vip", 1) == get(incoming, "vip", 1);
  for (const Measure& m : kMeasures) {
    int a = get(here, m.key, m.first), b = get(incoming, m.key, m.first);
    // Experience counts only within the same VIP level.
    if (std::string_view(m.key) == "vipXp" && !sameVip) continue;
    if (a > b) c.losses.push_back(std::string(m.words) + " " + std::to_string(a) + " \xe2\x86\x92 " + std::to_string(b));
  }
  return c;
}

}  // namespace game::transfer
