#pragma once
// Progress that moves between devices: every stored key as a short transfer
// code to type on the other device, or as a small text file.
//
// The code: Crockford base32 (no I, L, O or U: nothing to misread), shown in
// groups of four. Its first symbol is the format version, its last three a
// CRC-15 of the rest, so a typo, two swapped symbols or a cut-off code are
// refused instead of read wrongly. Between them, version 1 holds a bit per
// key of a fixed table (the keys this game stores, each with its first-run
// value): only keys that differ travel, each as a variable-length number
// sized for that key. Keys outside the table (a newer build's) travel by name
// after the table, which makes the code longer but loses nothing.
//
// The file: "pawchain progress 1", a line "KEY VALUE" per stored key, and a
// CRC-32 line; a file holding a transfer code reads too.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::transfer {

// Stored keys and their values, sorted by key (eng::Store::all()).
using Keys = std::vector<std::pair<std::string, int>>;

// "1ABC-DEF0-..." for these keys; "" when they cannot travel in a code (a
// name outside letters, digits, '_' and '.', longer than 64, or more than
// 200 keys outside the table: a file can carry them).
std::string makeCode(const Keys& keys);
// Reads a code as typed: any case, spaces and dashes anywhere, I and L read
// as 1, O as 0. False with a message for the player when it is not a code of
// this game, has a typo, or comes from a newer version.
bool readCode(std::string_view typed, Keys& out, std::string& why);

std::string makeFile(const Keys& keys);
// A progress file, or a file holding a transfer code.
bool readFile(std::string_view text, Keys& out, std::string& why);
inline constexpr const char* kFileName = "pawchain-progress.txt";
inline constexpr size_t kMaxFileBytes = 64 * 1024;

// The keys of a save as the game reads them: what is missing reads as its
// first-run value (the record's keys), or stays missing (the help notes).
Keys effective(const Keys& keys);

// One line per side of an import, and what it would lower.
struct Comparison {
  std::string here;     // "Level 37 · VIP 3 · 1200 fish · 300 gems"
  std::string incoming;
  // "level 37 → 12" for each measure of progress this device would lose.
  std::vector<std::string> losses;
  bool moreProgressHere() const { return !losses.empty(); }
};
Comparison compare(const Keys& here, const Keys& incoming);
// "Level 37 · VIP 3 · 1200 fish · 300 gems"
std::string summary(const Keys& keys);

// Replaces the save's keys with `incoming` in one store event (all or
// nothing), and the record in memory with them. The store never deletes: a
// help note seen here but not on the other device stays seen.
void apply(const Keys& incoming);

// A typed character as the code symbol it reads as ('i' as '1', 'o' as
// '0'), or 0 for anything that is not one.
char codeSymbol(char c);

}  // namespace game::transfer
