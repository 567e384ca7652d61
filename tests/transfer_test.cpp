// Transfer codes and progress files: round trips, refusals, sizes, import.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "progress/param.h"
#include "progress/transfer.h"
#include "scenes/transfer_ui.h"

namespace {

using game::transfer::Keys;

// A player at level 100 after ordinary play (rewards spent on the cats; the
// map sets the extra moves' level to the level on every visit; both maps'
// rewards paid; the help notes seen; the settings as they came).
const Keys kTypical = {{"bombNoteShown", 1}, {"cat0lvl", 14},      {"cat1lvl", 12},     {"cat2lvl", 13},
                       {"cat3lvl", 11},      {"cat4lvl", 12},      {"catUpgraded", 1},  {"gem", 2345},
                       {"guidanceShown", 1}, {"hourPriz", 7},      {"level", 100},      {"levelMap2", 8},
                       {"levelPlusHod", 100}, {"map2NoteShown", 1}, {"map2RewardOwed", 0}, {"plusHod", 1},
                       {"posledPlusHod", 2}, {"rib", 3456},        {"vip", 6},          {"vipPriProigrish", 1},
                       {"vipXp", 60},        {"winRewardOwed", 0}};

// The most a save can hold: both levels, the currencies and the experience
// at the ceiling of their saturating sums, each cat beyond what 2^31 - 1 fish
// buy (about level 1,100), the counters at their ranges, every note and
// setting written, a reward owed on each map (the next map visit pays it, and
// every board is reached through the map).
const Keys kLargest = {{"bombNoteShown", 1}, {"cat0lvl", 4000}, {"cat1lvl", 4000}, {"cat2lvl", 4000},
                       {"cat3lvl", 4000}, {"cat4lvl", 4000}, {"catUpgraded", 1}, {"gem", INT_MAX},
                       {"guidanceShown", 1}, {"haptics", 1}, {"hourPriz", 9}, {"level", INT_MAX},
                       {"levelMap2", INT_MAX}, {"levelPlusHod", 1}, {"map2NoteShown", 1}, {"map2RewardOwed", 1},
                       {"music", 1}, {"plusHod", 100000}, {"posledPlusHod", 2}, {"rib", INT_MAX},
                       {"sound", 1}, {"vip", 10}, {"vipPriProigrish", 2}, {"vipXp", INT_MAX},
                       {"winRewardOwed", 1}};

// The object command prints one line of fields, or "none" when no object has that name. A missing
// object therefore reads as inactive here, so a false result does not prove that the object
// exists.
bool active(test::Game& g, const std::string& name) {
  return g.run("object " + name + "\n").find(" active=1 ") != std::string::npos;
}

// Keys compares as a sequence, so two lists with the same pairs in another order are unequal.
// Sorting by name, then by value, puts an expected list in the order in which readFile hands its
// keys back.
Keys sorted(Keys k) {
  std::sort(k.begin(), k.end());
  return k;
}

// Gives each of the 25 names that kLargest holds the same value, including values that ordinary
// play would not reach. The test can then push the number encoding to its ends without regard to
// what a key means.
Keys withEvery(int value) {
  Keys k;
  for (const char* n : {"bombNoteShown", "cat0lvl", "cat1lvl", "cat2lvl", "cat3lvl", "cat4lvl", "catUpgraded", "gem",
                        "guidanceShown", "haptics", "hourPriz", "level", "levelMap2", "levelPlusHod", "map2NoteShown",
                        "map2RewardOwed", "music", "plusHod", "posledPlusHod", "rib", "sound", "vip",
                        "vipPriProigrish", "vipXp", "winRewardOwed"})
    k.emplace_back(n, value);
  return sorted(k);
}

// Checks both carriers with the same saves, but they promise different things. A code gives back
// effective(keys), the save with its defaults settled, while a file gives back exactly the stored
// pairs. The list runs from an empty save to names outside withEvery's list, so unknown keys must
// survive the trip too.
TEST(TransferCode, RoundTripsEverySave) {
  struct Case {
    const char* what;
    Keys keys;
  };
  const Case cases[] = {
      {"nothing stored", {}},
      {"a first run", game::transfer::effective({})},
      {"level 100", kTypical},
      {"the largest save", kLargest},
      {"every key at INT_MIN", withEvery(INT_MIN)},
      {"every key at INT_MAX", withEvery(INT_MAX)},
      {"every key at -1", withEvery(-1)},
      {"every key at 0", withEvery(0)},
      {"negative balances", {{"gem", -5}, {"level", 3}, {"levelPlusHod", INT_MIN}, {"rib", -100}}},
      {"sound off only", {{"sound", 0}}},
      {"the settings only", {{"haptics", 0}, {"music", 0}}},
      {"a reward owed", {{"level", 12}, {"map2RewardOwed", 2}, {"winRewardOwed", 1}}},
      {"a newer build's keys", sorted({{"level", 40}, {"volume", 0}, {"hints", 1}, {"rewardOwed.gem", 77},
                                       {"Z_9", INT_MIN}})},
  };
  for (const Case& c : cases) {
    std::string code = game::transfer::makeCode(c.keys);
    ASSERT_FALSE(code.empty()) << c.what;
    Keys back;
    std::string why;
    ASSERT_TRUE(game::transfer::readCode(code, back, why)) << c.what << ": " << code << ": " << why;
    EXPECT_EQ(back, game::transfer::effective(c.keys)) << c.what << ": " << code;
    // As typed by a person: lower case, spaces instead of dashes, I for 1.
    std::string typed;
    for (char ch : code) typed += ch == '-' ? ' ' : ch == '1' ? 'i' : static_cast<char>(std::tolower(ch));
    Keys again;
    ASSERT_TRUE(game::transfer::readCode(typed, again, why)) << c.what << ": " << typed;
    EXPECT_EQ(again, back) << c.what;

    Keys fromFile;
    ASSERT_TRUE(game::transfer::readFile(game::transfer::makeFile(c.keys), fromFile, why)) << c.what << why;
    // Compared with the plain list and not with effective(), because a file must neither add a
    // default nor drop a key that happens to equal one.
    EXPECT_EQ(fromFile, sorted(c.keys)) << c.what;
  }
}

TEST(TransferCode, Sizes) {
  std::string typical = game::transfer::makeCode(kTypical);
  std::string largest = game::transfer::makeCode(kLargest);
  std::string fresh = game::transfer::makeCode(game::transfer::effective({}));
  // Characters as shown, the dashes included.
  EXPECT_LT(typical.size(), 40u) << typical;
  // The limits count dashes, one between groups of four symbols. 120 characters leave room for 24
  // groups, which is 96 symbols and 23 dashes, or 119 characters. In the same way the 14 allowed
  // for a fresh save are three groups and two dashes.
  EXPECT_LE(largest.size(), 120u) << largest;
  EXPECT_LE(fresh.size(), 14u) << fresh;
  std::printf("fresh %zu: %s\ntypical %zu: %s\nlargest %zu: %s\nevery key INT_MIN %zu\n", fresh.size(), fresh.c_str(),
              typical.size(), typical.c_str(), largest.size(), largest.c_str(),
              game::transfer::makeCode(withEvery(INT_MIN)).size());
  for (size_t i = 0; i < typical.size(); ++i) {
    // Groups of four put the dashes at indexes 4, 9, 14 and so on, each with remainder 4 when
    // divided by 5. The alphabet tested below leaves out I, L, O and U.
    bool dash = i % 5 == 4;
    EXPECT_EQ(typical[i] == '-', dash) << typical;
    if (!dash) {
      EXPECT_NE(std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ").find(typical[i]), std::string::npos);
    }
  }
}

// Derives its bad inputs from one valid code with the dashes stripped, so each mutation hits a
// real symbol. A 15-bit CRC catches any damage confined to 15 bits in a row. One wrong symbol
// spans 5 bits, swapped neighbours 10, and symbols one apart 15, which is why the swaps below stop
// at a gap of 2.
TEST(TransferCode, RefusesWhatIsNotExactlyACode) {
  const std::string code = game::transfer::makeCode(kTypical);
  std::string symbols;
  for (char c : code)
    if (c != '-') symbols += c;
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::vector<std::pair<std::string, std::string>> bad;  // what, code
  // Every symbol mistyped as every other.
  for (size_t i = 0; i < symbols.size(); ++i)
    for (char c : alphabet)
      if (c != symbols[i]) {
        std::string t = symbols;
        t[i] = c;
        bad.emplace_back("typo at " + std::to_string(i), t);
      }
  // Neighbours swapped, and symbols one apart swapped.
  for (size_t gap = 1; gap <= 2; ++gap)
    for (size_t i = 0; i + gap < symbols.size(); ++i)
      if (symbols[i] != symbols[i + gap]) {
        // Equal symbols are skipped above because swapping them would give back the valid code,
        // which must be accepted.
        std::string t = symbols;
        std::swap(t[i], t[i + gap]);
        bad.emplace_back("swap at " + std::to_string(i), t);
      }
  // Cut short, one symbol left out, one too many.
  for (size_t n = 0; n < symbols.size(); ++n) bad.emplace_back("cut to " + std::to_string(n), symbols.substr(0, n));
  for (size_t i = 0; i < symbols.size(); ++i)
    bad.emplace_back("missing " + std::to_string(i), symbols.substr(0, i) + symbols.substr(i + 1));
  // One symbol too many, anywhere.
  for (size_t i = 0; i <= symbols.size(); ++i)
    for (char c : alphabet)
      bad.emplace_back("inserted at " + std::to_string(i), symbols.substr(0, i) + c + symbols.substr(i));
  bad.emplace_back("foreign text", "HELLO-WORLD-1234");
  bad.emplace_back("a sentence", "my code is 1ABC");
  bad.emplace_back("a web address", "https://example.com/");
  bad.emplace_back("U is never a symbol", "1U00-0000");
  bad.emplace_back("spaces only", "   ");
  bad.emplace_back("a very long text", std::string(5000, 'A'));
  for (auto& [what, t] : bad) {
    // The marker entry shows whether a refusal wrote to the output. readCode must leave the
    // caller's keys as they were, not cleared or half filled, and must still give a reason.
    Keys out = {{"untouched", 1}};
    std::string why;
    EXPECT_FALSE(game::transfer::readCode(t, out, why)) << what << ": " << t;
    EXPECT_FALSE(why.empty()) << what;
    EXPECT_EQ(out, (Keys{{"untouched", 1}})) << what;
  }
}

TEST(TransferCode, SaysWhyItRefuses) {
  std::string code = game::transfer::makeCode(kTypical);
  Keys out;
  std::string why;
  std::string typo = code;
  // Index 6 lies in the second group, since the first takes 0 to 3 and a dash sits at 4. The
  // change therefore hits neither a dash nor the leading version symbol, and the reason has to be
  // a typo and not a wrong version.
  typo[6] = typo[6] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(game::transfer::readCode(typo, out, why));
  EXPECT_NE(why.find("typo"), std::string::npos) << why;
  EXPECT_FALSE(game::transfer::readCode("1ABC", out, why));
  EXPECT_NE(why.find("too short"), std::string::npos) << why;
  EXPECT_FALSE(game::transfer::readCode("Hello, world", out, why));
  EXPECT_NE(why.find("not a pawchain"), std::string::npos) << why;

  // A version 2 code: same frame (version first, CRC-15 last), unknown body.
  // Built by hand so the test does not depend on the writer.
  auto frame = [](std::vector<int> body) {
    // Feeds each symbol's five bits, highest first, into a 15-bit register that starts at zero.
    // For the symbol 2, bits 00010, the three leading zeros leave it at 0, the one makes it
    // 0x4599, and the last zero shifts out a set top bit, giving 0x0B32 ^ 0x4599 = 0x4EAB.
    uint16_t crc = 0;
    for (int s : body)
      for (int b = 4; b >= 0; --b) {
        // Must be worked out before the shift, which pushes bit 14 out of the register.
        bool bit = ((s >> b) & 1) ^ ((crc >> 14) & 1);
        crc = static_cast<uint16_t>((crc << 1) & 0x7fff);
        if (bit) crc ^= 0x4599;
      }
    // The 15 check bits become exactly three symbols, highest five bits first. A register of
    // 0x4EAB would give 19, 21 and 11, written KNB.
    body.push_back(crc >> 10 & 31);
    body.push_back(crc >> 5 & 31);
    body.push_back(crc & 31);
    std::string s;
    for (int v : body) s += "0123456789ABCDEFGHJKMNPQRSTVWXYZ"[v];
    return s;
  };
  // The check symbols are right in these frames, so only the version or the body can be the cause
  // of the refusal. Version 2 must be told apart from damage, so that the player hears about a
  // newer version and not about a typo, while version 0 counts as foreign.
  EXPECT_FALSE(game::transfer::readCode(frame({2, 7, 7, 7, 7, 7, 7}), out, why));
  EXPECT_NE(why.find("newer version"), std::string::npos) << why;
  EXPECT_FALSE(game::transfer::readCode(frame({0, 7, 7, 7, 7, 7, 7}), out, why));
  EXPECT_NE(why.find("not a pawchain"), std::string::npos) << why;
  // A frame that checks but whose body is not what version 1 writes.
  EXPECT_FALSE(game::transfer::readCode(frame({1, 31, 31, 31, 31, 31, 31}), out, why));
  EXPECT_NE(why.find("not a pawchain"), std::string::npos) << why;
}

TEST(TransferFile, RefusesDamagedForeignAndNewerFiles) {
  const std::string good = game::transfer::makeFile(kTypical);
  std::string flipped = good;
  // Turns the fish count 3456 into 4456. The line is still well formed, so nothing but the check
  // line can give the change away. This needs 3456 to stay among kTypical's values, or the search
  // finds nothing to change.
  flipped[good.find("3456")] = '4';
  // The newer file has no check line at all, yet must be reported as newer: its first line has to
  // settle the version before the rest is judged. The picture is built with explicit lengths
  // because its zero bytes would end a plain C string.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"a changed value", flipped},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no check line", good.substr(0, good.find("check"))},
      {"text after the check", good + "level 5\n"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0')},
      {"another game's file", "{\"save\": {\"level\": 100}}"},
      {"too large", std::string(game::transfer::kMaxFileBytes + 1, 'a')},
      {"newer", "pawchain progress 2\nwhatever the future holds\n"},
  };
  for (auto& [what, text] : cases) {
    Keys out = {{"untouched", 1}};
    std::string why;
    EXPECT_FALSE(game::transfer::readFile(text, out, why)) << what;
    EXPECT_EQ(out, (Keys{{"untouched", 1}})) << what;
    // The string_view makes this a comparison of text; two plain char pointers would be compared
    // by address.
    const char* want = std::string_view(what) == "newer" ? "newer version" : "not a pawchain progress file";
    EXPECT_NE(why.find(want), std::string::npos) << what << ": " << why;
  }
  // Saved again by an editor: other line ends, none after the last line.
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Both edits leave the keys alone, so the check has to hold whether lines end in CRLF or LF and
  // whether or not the last line is ended.
  for (const std::string& edited : {crlf, good.substr(0, good.size() - 1)}) {
    Keys out;
    std::string why;
    ASSERT_TRUE(game::transfer::readFile(edited, out, why)) << why;
    EXPECT_EQ(out, sorted(kTypical));
  }
  // A file holding only a code reads as the code.
  Keys out;
  std::string why;
  ASSERT_TRUE(game::transfer::readFile(game::transfer::makeCode(kTypical) + "\n", out, why)) << why;
  // The expected value is effective() and not sorted(), since the content went through a code even
  // though it arrived as a file.
  EXPECT_EQ(out, game::transfer::effective(kTypical));
}

TEST(TransferCompare, NamesWhatAnImportWouldLower) {
  // The code names no cat2lvl, so effective() supplies level 1 and the import would lower 9 to 1.
  // The key counts cats from 0 and the message from 1, hence "cat 3". Gems rise from 40 to 900 and
  // VIP stays at 3, so neither is a loss.
  Keys here = game::transfer::effective({{"level", 37}, {"rib", 1200}, {"gem", 40}, {"vip", 3}, {"cat2lvl", 9}});
  Keys code = game::transfer::effective({{"level", 12}, {"rib", 80}, {"gem", 900}, {"vip", 3}});
  auto c = game::transfer::compare(here, code);
  EXPECT_TRUE(c.moreProgressHere());
  // The escapes are the UTF-8 bytes of an arrow, and of a middle dot further down. A hex escape
  // swallows every hex digit after it, so the space before each number must stay: without it the
  // 12 would become part of the escape.
  EXPECT_EQ(c.losses, (std::vector<std::string>{"level 37 \xe2\x86\x92 12", "cat 3 level 9 \xe2\x86\x92 1",
                                                "fish 1200 \xe2\x86\x92 80"}));
  EXPECT_EQ(c.here, "Level 37 \xc2\xb7 VIP 3 \xc2\xb7 1200 fish \xc2\xb7 40 gems");
  EXPECT_FALSE(game::transfer::compare(game::transfer::effective({}), kTypical).moreProgressHere());
  // Experience counts only within one VIP level.
  EXPECT_FALSE(game::transfer::compare({{"vip", 2}, {"vipXp", 40}}, {{"vip", 3}, {"vipXp", 0}}).moreProgressHere());
}

TEST(TransferApply, OneEventThatTheRecordFollows) {
  std::string dir = test::tempDir();
  Keys before;
  {
    // This game lives in its own block so that it is gone before a second one opens the same
    // folder. What the second reads can then come only from what was saved there.
    test::Game g(1, dir);
    g.run("load main\ntick 5\nset level 37\nset rib 1200\nset guidanceShown 1\nset music 1\n");
    // apply() takes no game or store, so it acts on the running game and needs one to exist. The
    // live values must change at once, before any scene is loaded again.
    game::transfer::apply(kTypical);
    EXPECT_EQ(game::param::level, 100);
    EXPECT_EQ(game::param::rib, 3456);
    g.run("load main\ntick 3\n");
    EXPECT_EQ(g.run("text tlevel\n"), "text tlevel: 100\n");
    before = g.store().all();
  }
  // The next start reads it all, and what the code did not hold stays.
  test::Game g(1, dir);
  auto all = g.store().all();
  EXPECT_EQ(all, before);
  auto has = [&](const char* k, int v) {
    return std::find(all.begin(), all.end(), std::make_pair(std::string(k), v)) != all.end();
  };
  EXPECT_TRUE(has("level", 100));
  EXPECT_TRUE(has("vipXp", 60));
  // kTypical has no music key, so this value was set before the import and must outlive it:
  // applying a code replaces what the code holds and does not wipe the store first.
  EXPECT_TRUE(has("music", 1));
  EXPECT_TRUE(has("guidanceShown", 1));
}

}  // namespace

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so the test that uses it fails on its comparison.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is flushed before a
// child process reads it. An existing file is overwritten, which lets a loop reuse one path.
void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A save folder with this progress, made by the game itself.
std::string saveWith(const std::string& sets) {
  std::string dir = test::tempDir();
  test::Run r = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"}, sets);
  EXPECT_EQ(r.code, 0) << r.err;
  return dir;
}

// Starts the game afresh on the folder and returns its printed store, so comparing two results
// compares what was really saved. Nothing else may hold the folder's lock at that moment.
std::string storeOf(const std::string& dir) {
  return test::runBinary({"--headless", "--save-dir", dir, "--script", "-"}, "store\n").out;
}

TEST(TransferCommandLine, ExportThenImportMovesEveryKey) {
  std::string from = saveWith("set level 100\nset rib 3456\nset guidanceShown 1\nset music 0\n");
  std::string file = test::tempDir() + "/moved.txt";
  test::Run r = test::runBinary({"--save-dir", from, "--export", file});
  ASSERT_EQ(r.code, 0) << r.err;
  // The summary and the code go to standard error, even when a file is written. That keeps
  // standard output free for the exported file in the "-" case below, where it is piped into an
  // import unaltered and text after the check line would be refused.
  EXPECT_NE(r.err.find("Level 100"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("transfer code: 1"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(file).rfind("pawchain progress 1\n", 0), 0u);

  std::string to = saveWith("tick 3\n");  // a first run on the other device
  r = test::runBinary({"--save-dir", to, "--import", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(storeOf(to), storeOf(from));

  // Through standard output and standard input too.
  std::string third = saveWith("tick 3\n");
  test::Run out = test::runBinary({"--save-dir", from, "--export", "-"});
  ASSERT_EQ(out.code, 0) << out.err;
  r = test::runBinary({"--save-dir", third, "--import", "-"}, out.out);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(storeOf(third), storeOf(from));
}

TEST(TransferCommandLine, AsksBeforeLoweringProgressAndRefusesBadFiles) {
  std::string dir = saveWith("set level 37\nset rib 1200\n");
  const std::string before = storeOf(dir);
  std::string files = test::tempDir();
  // Both values are below the save's 37 and 1200, so this valid file can be stopped only by the
  // question about lost progress. Without --yes the answer is exit code 1 and an unchanged store;
  // the end of the test shows the same file going through with it.
  spit(files + "/low.txt", game::transfer::makeFile({{"level", 12}, {"rib", 80}}));
  test::Run r = test::runBinary({"--save-dir", dir, "--import", files + "/low.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("further on: level 37 \xe2\x86\x92 12, fish 1200 \xe2\x86\x92 80"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  EXPECT_EQ(storeOf(dir), before);

  std::string good = game::transfer::makeFile({{"level", 50}});
  std::string damaged = good;
  damaged[damaged.find("50")] = '9';
  const std::pair<const char*, std::string> bad[] = {
      {"damaged", damaged},
      {"foreign", "<html>not a save</html>\n"},
      {"newer", "pawchain progress 9\nlevel 500\n"},
      {"a mistyped code", "1R00-0GY4-Q0TA-Z\n"},
  };
  for (auto& [what, text] : bad) {
    spit(files + "/bad.txt", text);
    // --yes is given on purpose: it agrees to lower progress but must not let a damaged, foreign
    // or newer file through.
    r = test::runBinary({"--save-dir", dir, "--import", files + "/bad.txt", "--yes"});
    EXPECT_EQ(r.code, 1) << what;
    EXPECT_NE(r.err.find("Nothing was changed"), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(storeOf(dir), before) << what;
  }
  r = test::runBinary({"--save-dir", dir, "--import", files + "/missing.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;

  r = test::runBinary({"--save-dir", dir, "--import", files + "/low.txt", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(storeOf(dir).find("store level=12\n"), std::string::npos);
}

TEST(TransferCommandLine, NeverTouchesTheSavesOwnFilesOrARunningGame) {
  std::string dir = saveWith("set level 37\n");
  const std::string before = storeOf(dir);
  const std::string db = dir + "/progress.db";
  std::string other = test::tempDir();
  // Two other names for the same database. A soft link can be followed back to its path, but a
  // hard link has nothing in common with it except the file itself, so comparing path names alone
  // would miss it.
  ASSERT_EQ(symlink(db.c_str(), (other + "/soft").c_str()), 0);
  ASSERT_EQ(link(db.c_str(), (other + "/hard").c_str()), 0);
  for (const std::string& target : {db, db + "-wal", dir + "/progress.db.lock", other + "/soft", other + "/hard"}) {
    for (const char* opt : {"--export", "--import"}) {
      test::Run r = test::runBinary({"--save-dir", dir, opt, target});
      EXPECT_EQ(r.code, 1) << opt << " " << target;
      EXPECT_NE(r.err.find("the save's own file"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(storeOf(dir), before);

  // A game running on the save keeps it to itself.
  eng::SaveLock lock;
  ASSERT_EQ(lock.acquire(dir), eng::SaveLock::Held);
  // Level 90 is above the save's 37, so the held lock is the only cause left for refusing this
  // import.
  spit(other + "/up.txt", game::transfer::makeFile({{"level", 90}}));
  test::Run r = test::runBinary({"--save-dir", dir, "--import", other + "/up.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("close it first"), std::string::npos) << r.err;
  // Released before storeOf, which starts the game on this same folder and needs the lock itself.
  lock.release();
  EXPECT_EQ(storeOf(dir), before);

  // Nothing to export from a folder without a save.
  r = test::runBinary({"--save-dir", test::tempDir(), "--export", other + "/none.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no saved progress"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The platform's keyboard, as the panel asks for it; and files offered.
class FakePlatform : public eng::HeadlessBackend {
 public:
  bool keyboard = false;
  // One switch answers for copying, saving, picking and offering files, so a test has either a
  // device that can do all of it or one that can do none.
  bool files = false;
  std::string saved, copied;
  int picks = 0;
  bool copyText(const std::string& text) override {
    // Recorded even when the call then reports failure, so a test can check which text was offered
    // on a device that cannot copy.
    copied = text;
    return files;
  }
  void textInput(bool on) override { keyboard = on; }
  bool offersFiles() const override { return files; }
  bool saveFile(const std::string&, const std::string& text) override {
    saved = text;
    return files;
  }
  bool pickFile() override {
    // Only counts the request. The content comes later as a Typed::File event that the test sends
    // itself, so choosing a file and receiving it are separate steps.
    ++picks;
    return files;
  }
};

// Builds the code as the panel shows it. A space is added before a symbol when the text has 4, 9,
// 14 and so on characters: after "1ABC" the next symbol D makes "1ABC D". A full last group
// therefore gets no trailing space.
std::string spacedCode(const Keys& keys) {
  std::string s;
  for (char c : game::transfer::makeCode(keys))
    if (c != '-') s += (s.size() + 1) % 5 == 0 ? std::string(" ") + c : std::string(1, c);
  return s;
}

TEST(TransferPanel, TypedCodeReplacesProgressAfterShowingIt) {
  test::Game g;
  FakePlatform platform;
  // Set before the scene is loaded, because the panel's file buttons depend on what the backend
  // offers: with files off, transferSaveFile does not exist at all.
  g.engine().setBackend(&platform);
  g.run("load main\ntick 130\nset level 3\ntap settingsGear\ntick 2\ntap settingsTransfer\ntick 2\n");
  EXPECT_EQ(g.run("text transferCode\n"), "text transferCode: " + spacedCode(g.store().all()) + "\n");
  EXPECT_FALSE(platform.keyboard);
  EXPECT_EQ(g.run("object transferSaveFile\n"), "object transferSaveFile: none\n") << "no files in a window";
  g.run("tap transferCodePlate\ntick\n");
  EXPECT_EQ(platform.copied, game::transfer::makeCode(g.store().all()));
  EXPECT_EQ(g.run("text transferMessage\n"),
            "text transferMessage: This device cannot copy text: write the code down.\n");

  g.run("tap transferEnter\ntick\n");
  EXPECT_TRUE(platform.keyboard);
  EXPECT_EQ(g.run("text transferField\n"), "text transferField: Type the code here\n");
  // A typo: refused, said so, nothing changed.
  std::string code = game::transfer::makeCode(kTypical);
  std::string typo = code;
  typo[2] = typo[2] == 'Z' ? 'Y' : 'Z';
  g.run("type " + typo + "\ntick\ntap transferCheck\ntick\n");
  EXPECT_EQ(g.run("text transferMessage\n"),
            "text transferMessage: That code has a typo: check each letter and try again.\n");
  EXPECT_EQ(g.store().getInt("level"), 3);

  // Typed again, the last symbol with Backspace and lower case.
  g.run("tap transferClear\ntick\n");
  // One symbol too many, then one Erase, both queued before a single tick, so they must be handled
  // in order. The underscore at the end of the expected field is the cursor and not part of the
  // code.
  g.engine().type(eng::Engine::Typed::Chars, code + "X");
  g.engine().type(eng::Engine::Typed::Erase);
  g.run("tick\n");
  EXPECT_EQ(g.run("text transferField\n"), "text transferField: " + spacedCode(kTypical) + "_\n");
  g.engine().type(eng::Engine::Typed::Enter);
  g.run("tick\n");
  EXPECT_TRUE(active(g, "transferConfirmView"));
  // Each value shown rises, for example level 3 to 100 and fish 100 to 3456, so the warning stays
  // empty and the button says plain REPLACE.
  EXPECT_EQ(g.run("text transferHere\ntext transferIncoming\ntext transferWarning\ntext transferReplaceText\n"),
            "text transferHere: On this device now\nLevel 3 \xc2\xb7 VIP 1\n100 fish \xc2\xb7 50 gems\n"
            "text transferIncoming: From the code\nLevel 100 \xc2\xb7 VIP 6\n3456 fish \xc2\xb7 2345 gems\n"
            "text transferWarning: \ntext transferReplaceText: REPLACE\n");
  EXPECT_EQ(g.store().getInt("level"), 3) << "nothing replaced before the tap";

  g.run("tap transferReplace\ntick 3\n");
  EXPECT_FALSE(platform.keyboard);
  // Both sides go through effective(), since the store may hold a default explicitly that kTypical
  // leaves out, or the reverse.
  EXPECT_EQ(game::transfer::effective(g.store().all()), game::transfer::effective(kTypical));
  EXPECT_EQ(g.run("text tlevel\ntext trib\ntext transferDoneText\n"),
            "text tlevel: 100\ntext trib: 3456\n"
            "text transferDoneText: This device now has\nLevel 100 \xc2\xb7 VIP 6\n3456 fish \xc2\xb7 2345 gems\n");
  g.run("tap transferOk\ntick\n");
  EXPECT_FALSE(active(g, "settings"));
}

TEST(TransferPanel, AsksBeforeLoweringProgressAndTakesFiles) {
  test::Game g;
  FakePlatform platform;
  platform.files = true;
  g.engine().setBackend(&platform);
  // Level 140 and 9000 fish are above kTypical's 100 and 3456, which brings up the warning and the
  // REPLACE ANYWAY button. Gems go up, from 50 to 2345, and so are not named in it.
  g.run("load main\ntick 130\nset level 140\nset rib 9000\nload main\ntick 3\n");
  g.run("tap settingsGear\ntick 2\ntap settingsTransfer\ntick 2\ntap transferEnter\ntick\n");
  g.run("type " + game::transfer::makeCode(kTypical) + "\ntick\ntap transferCheck\ntick\n");
  EXPECT_EQ(g.run("text transferWarning\ntext transferReplaceText\n"),
            "text transferWarning: This device is further on: level 140 \xe2\x86\x92 100, fish 9000 \xe2\x86\x92 3456. "
            "Replacing loses that.\ntext transferReplaceText: REPLACE ANYWAY\n");
  g.run("tap transferCancel\ntick\n");
  EXPECT_EQ(g.store().getInt("level"), 140);
  EXPECT_TRUE(active(g, "transferEntryView"));

  // Lower case, look-alikes and anything else typed; the back action closes
  // both panels and puts the keyboard away.
  g.run("tap transferClear\ntick\n");
  // Lower case is raised, i becomes 1 and o becomes 0, while the dash, underscore, u and
  // exclamation mark are dropped. That leaves the six symbols 1ABC10, shown in groups and followed
  // by the cursor.
  g.engine().type(eng::Engine::Typed::Chars, "1abc-io_u!");
  g.run("tick\n");
  EXPECT_EQ(g.run("text transferField\n"), "text transferField: 1ABC 10_\n");
  g.run("back\ntick 2\n");
  EXPECT_FALSE(active(g, "transferPanel"));
  EXPECT_FALSE(platform.keyboard);

  // Files: saved as the progress file; one opened is shown before anything changes.
  g.run("tap settingsGear\ntick 2\ntap settingsTransfer\ntick 2\ntap transferSaveFile\ntick\n");
  Keys saved;
  std::string why;
  ASSERT_TRUE(game::transfer::readFile(platform.saved, saved, why)) << why;
  EXPECT_EQ(saved, g.store().all());
  g.run("tap transferCodePlate\ntick\n");
  EXPECT_EQ(g.run("text transferMessage\n"), "text transferMessage: Code copied.\n");
  g.run("tap transferOpenFile\ntick\n");
  EXPECT_EQ(platform.picks, 1);
  g.engine().type(eng::Engine::Typed::File, "not a save at all");
  g.run("tick\n");
  EXPECT_EQ(g.run("text transferMessage\n"),
            "text transferMessage: That file is damaged or is not a pawchain progress file.\n");
  // The file names only two keys, and the preview fills in VIP 1 and 50 gems from the defaults.
  // Both named values exceed the save's 140 and 9000.
  g.engine().type(eng::Engine::Typed::File, game::transfer::makeFile({{"level", 150}, {"rib", 9500}}));
  g.run("tick\n");
  EXPECT_EQ(g.run("text transferIncoming\n"),
            "text transferIncoming: From the file\nLevel 150 \xc2\xb7 VIP 1\n9500 fish \xc2\xb7 50 gems\n");
  g.run("tap transferReplace\ntick 3\n");
  EXPECT_EQ(g.store().getInt("level"), 150);
  EXPECT_EQ(g.store().getInt("cat0lvl"), 1);
}

// The bound works out at about 0.635 world units: 44 / (390 / 540) is 60.9 frame pixels, at 96
// pixels a unit. The walk does not ask whether an object is active, so the buttons are measured
// without opening the panel.
TEST(TransferPanel, ButtonsAreBigEnoughForAThumb) {
  // 44 CSS pixels on a 390 x 844 phone: the 540 x 960 screen is scaled by
  // 390 / 540, and the camera shows 10 units over 960 pixels.
  const float minUnits = 44.0f / (390.0f / 540.0f) / 96.0f;
  for (const char* scene : {"main", "play333", "playMap2", "play"}) {
    test::Game g;
    FakePlatform platform;
    platform.files = true;
    g.engine().setBackend(&platform);
    g.run(std::string("load ") + scene + "\ntick 3\n");
    int buttons = 0;
    for (auto& o : g.engine().objects()) {
      if (!o->get<game::transferui::transferButton>()) continue;
      ++buttons;
      eng::Vec3 s = o->worldScale();
      EXPECT_GE(o->colliderW() * s.x, minUnits) << scene << " " << o->name();
      EXPECT_GE(o->colliderH() * s.y, minUnits) << scene << " " << o->name();
    }
    // Guards against a loop that matched nothing and so passed. The backend offers files here so
    // that the file buttons are among those measured.
    EXPECT_GE(buttons, 12) << scene;
  }
}

}  // namespace
