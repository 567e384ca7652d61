// Bad input and a hostile environment: scripts that are not text, output
// that goes away, screenshots aimed at the save, damaged cached pictures and
// a damaged window module. None may crash, hang, or pass for success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/module_check.h"
#include "platform/module_stamp.h"
#include "platform/png_file.h"
#include "platform/save_files.h"
#include "platform/script.h"
#include "platform/sdl/video_driver.h"
#include "tests/harness.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a caller that needs the file to exist
// has to check for that itself.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Replaces any earlier content. The stream closes on return, so the bytes are in the file before
// the next step opens it.
void spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// Runs a bash script with BIN set to the game; returns what it printed.
std::string bash(const std::string& dir, const std::string& script) {
  spit(dir + "/script.sh", script);
  // The two variables are set for this one command only. The single quotes allow spaces in the
  // paths, but a path with a single quote in it would break the command.
  std::string cmd = "BIN='" + std::string(PAWCHAIN_BIN) + "' D='" + dir + "' bash '" + dir + "/script.sh'";
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The exit code is dropped here, so scripts that care about one echo it into their output.
    // Only standard output is captured; a script has to redirect errors itself.
    pclose(p);
  }
  return out;
}

// ------------------------------------------------------------ scripts

TEST(ScriptInput, LongLinesAndNulBytesAreRefusedNotCut) {
  // The first two lines are 4096 and 4097 bytes long, one on each side of the limit, and the third
  // shows that a comment line is held to it too. The NUL columns count from 1. The literal
  // "Clon\0" is split from "33" because \033 would be read as a single octal escape, and the
  // explicit lengths keep the string from ending at the NUL.
  struct Case {
    std::string line;
    bool ok;
    const char* says;
  } cases[] = {
      {std::string("tick 1").append(eng::kMaxScriptLine - 6, ' '), true, ""},
      {std::string("tick 1").append(eng::kMaxScriptLine - 5, ' '), false, "line longer than 4096 bytes"},
      {std::string("# ").append(eng::kMaxScriptLine, 'x'), false, "line longer than 4096 bytes"},
      {std::string("tap Clon\0" "33", 11), false, "NUL byte at column 9"},
      {std::string("tick 1 # \0", 10), false, "NUL byte at column 10"},
  };
  for (auto& c : cases) {
    eng::Command cmd;
    std::string err;
    EXPECT_EQ(eng::parseCommand(c.line, cmd, err), c.ok) << c.line.size();
    // An empty text is found in any string, so the accepted line passes this check whatever err
    // holds.
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST(ScriptInput, UnreadableScriptsExitTwoWithTheReason) {
  std::string dir = test::tempDir();
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* says;
  } cases[] = {
      {{"--headless", "--script", dir}, "", "script:1: cannot read the script: Is a directory"},
      // Cut at 4096 bytes, this line would read as a plain "tick 1".
      {{"--headless", "--script", "-"}, std::string("tick 1\ntick 1").append(5000, ' ').append("x\nstore\n"),
       "script:2: line longer than 4096 bytes"},
      // Read up to the NUL, the count would be a plain 1.
      {{"--headless", "--script", "-"}, std::string("tick 1\ntick 1\0junk\nstore\n", 25),
       "script:2: NUL byte at column 7"},
  };
  for (auto& c : cases) {
    test::Run r = test::runBinary(c.args, c.input);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("store"), std::string::npos) << "ran past the bad line";
  }
  fs::remove_all(dir);
}

// Two ways to lose the output: a reader that leaves early is no error and the run must still save,
// while a full device must be reported and end with code 2.
TEST(ScriptInput, OutputThatGoesAwayEndsCleanlyAndFailedOutputIsAnError) {
  std::string dir = test::tempDir();
  // The reader takes one line and leaves; the game still saves on the way out.
  std::string status = bash(dir, R"(
    { printf 'tick 1\nset gem 4321\nload main\ntick 1\n'; for i in $(seq 3000); do echo 'field param.gem'; done; } |
      "$BIN" --headless --save-dir "$D" --script - 2>"$D/err" | head -n 1 >/dev/null
    echo "${PIPESTATUS[1]}")");
  // PIPESTATUS[1] is the game, the second command of the pipeline, after the group that prints the
  // script. A process ended by signal 13 would show as 128 + 13.
  EXPECT_EQ(status, "0\n") << "killed by SIGPIPE gives 141";
  EXPECT_EQ(slurp(dir + "/err"), "");
  // A second process reads the folder, so the gems can only come from what the first run saved
  // after its reader had left.
  test::Run after = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"}, "store\n");
  EXPECT_NE(after.out.find("store gem=4321\n"), std::string::npos) << after.out;

  std::string full = bash(dir, R"(
    printf 'tick 1\nfield param.gem\n' | "$BIN" --headless --script - 2>&1 >/dev/full
    echo " rc=$?")");
  // The order of redirections matters: errors are sent to the captured pipe first, and only then
  // does standard output move to /dev/full, where each write fails for lack of space.
  EXPECT_NE(full.find("cannot write the output: No space left on device"), std::string::npos) << full;
  EXPECT_NE(full.find(" rc=2"), std::string::npos) << full;
  fs::remove_all(dir);
}

// ------------------------------------------------------------ screenshots

TEST(SaveFiles, ScreenshotsNeverLandOnTheSave) {
  // The save is given as one plain path and must be recognised under its side files' names,
  // through "..", through a linked folder and through links to the file itself. The three false
  // cases show that neither the folder alone nor the file name alone is enough.
  std::string dir = test::tempDir();
  std::string save = dir + "/save/progress.db";
  fs::create_directories(dir + "/save");
  fs::create_directories(dir + "/other");
  spit(save, "db");
  spit(save + "-wal", "wal");
  spit(dir + "/other/hard", "");
  fs::remove(dir + "/other/hard");
  // A hard link has a path of its own and nothing in it points back to the save, so comparing
  // resolved paths cannot find it; the files' identity has to be compared.
  fs::create_hard_link(save, dir + "/other/hard");
  fs::create_symlink(save, dir + "/other/soft");
  fs::create_directory_symlink(dir + "/save", dir + "/via");
  struct Case {
    std::string target;
    bool part;
  } cases[] = {
      {save, true},
      {save + "-wal", true},
      {save + "-shm", true},  // not there yet: SQLite makes it
      {save + "-journal", true},
      {save + ".bad1", true},
      {dir + "/save/progress.lock", true},
      {dir + "/save/game.lock", true},
      {dir + "/save/../save/progress.db", true},
      {dir + "/via/progress.db", true},
      {dir + "/other/hard", true},
      {dir + "/other/soft", true},
      {dir + "/save/shot.png", false},
      {dir + "/other/progress.db", false},
      {"relative-shot.png", false},
  };
  for (auto& c : cases) EXPECT_EQ(eng::isSaveFile(save, c.target), c.part) << c.target;
  EXPECT_FALSE(eng::isSaveFile("", save)) << "a store in memory owns no file";
  // A save that is a link to another folder's: its log and lock are there.
  fs::create_directories(dir + "/linked");
  // Here the save's own path is the link, so the side files to protect lie beside its target and
  // not beside the link.
  fs::create_symlink(save, dir + "/linked/progress.db");
  EXPECT_TRUE(eng::isSaveFile(dir + "/linked/progress.db", save + "-wal"));
  EXPECT_TRUE(eng::isSaveFile(dir + "/linked/progress.db", save + ".lock"));
  EXPECT_FALSE(eng::isSaveFile(dir + "/linked/progress.db", dir + "/save/shot.png"));
  fs::remove_all(dir);
}

// --record aimed at the save, its log, its lock or a link to one of them is
// refused before anything is written; the save still holds its progress.
TEST(SaveFiles, ReplaysNeverLandOnTheSave) {
  // The first run creates a real save with level 12. Each recording is then aimed at part of it
  // and must fail with code 2, and a later run reads the level back.
  std::string dir = test::tempDir();
  std::string save = dir + "/save";
  ASSERT_EQ(test::runBinary({"--headless", "--save-dir", save, "--script", "-"}, "set level 12\n").code, 0);
  const std::string db = slurp(save + "/progress.db");
  // slurp() gives an empty string for a missing file, so this stops the test if the first run left
  // no database to protect.
  ASSERT_FALSE(db.empty());
  fs::create_hard_link(save + "/progress.db", dir + "/hard");
  // A symbolic link can be made whether or not its target exists, so this works even when no log
  // is left after the first run.
  fs::create_symlink(save + "/progress.db-wal", dir + "/soft");
  for (std::string target : {save + "/progress.db", save + "/progress.db-wal", save + "/progress.db-shm",
                             save + "/progress.db.lock", dir + "/hard", dir + "/soft"}) {
    test::Run r = test::runBinary({"--headless", "--save-dir", save, "--record", target, "--script", "-"}, "tick 1\n");
    EXPECT_EQ(r.code, 2) << target;
    EXPECT_NE(r.err.find("will not write a replay over the save"), std::string::npos) << r.err;
  }
  test::Run r = test::runBinary({"--headless", "--save-dir", save, "--script", "-"}, "store\n");
  EXPECT_NE(r.out.find("store level=12"), std::string::npos) << r.out;
  // The counterpart: the same option with an ordinary path succeeds, so the refusals above come
  // from the target and not from --record itself.
  EXPECT_EQ(0, test::runBinary({"--headless", "--save-dir", save, "--record", dir + "/replay.txt", "--script", "-"},
                               "tick 1\n").code);
  fs::remove_all(dir);
}

// ------------------------------------------------------------ cached pictures

uint32_t crc(const std::string& s) {
  // The CRC-32 that PNG uses, worked bit by bit from the low end: it starts from all ones and is
  // inverted at the end. Any other variant would make every picture built here count as damaged.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : s) {
    c ^= ch;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first, so 1024 becomes 00 00 04 00.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers type and data but not the length. A
// chunk is therefore 12 bytes longer than its data.
std::string chunk(const std::string& type, const std::string& data) {
  std::string c = be32(static_cast<uint32_t>(data.size()));
  c += type;
  c += data;
  c += be32(crc(type + data));
  return c;
}

// A PNG as far as its header goes; the image data need not decode here.
std::string fakePng(uint32_t w, uint32_t h) {
  // Width and height take 8 bytes and the five settings after them bring the header to the 13
  // bytes PNG requires. The length 5 is spelled out because three of those bytes are zero and
  // would end a plain C string.
  std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += chunk("IHDR", ihdr);
  png += chunk("IDAT", std::string(64, 'x'));
  png += chunk("IEND", "");
  return png;
}

// Each file differs from good.png in one respect, so a refusal can be traced to that one rule:
// size, stamp, checksum, length or kind of file.
TEST(CachedRaster, OnlyAStampedRegularFileOfTheAskedSizeIsUsed) {
  std::string dir = test::tempDir();
  const std::string stamp = "0123456789abcdef bytes=20000 h=1024";
  eng::RasterWant want;
  want.height = 1024;
  want.stamp = stamp;
  spit(dir + "/good.png", eng::pngWithStamp(fakePng(198, 1024), stamp));
  spit(dir + "/tiny.png", eng::pngWithStamp(fakePng(1, 1), stamp));
  spit(dir + "/huge.png", eng::pngWithStamp(fakePng(20000, 20000), stamp));
  spit(dir + "/unstamped.png", fakePng(198, 1024));
  spit(dir + "/other.png", eng::pngWithStamp(fakePng(198, 1024), "fedcba9876543210 bytes=20000 h=1024"));
  std::string bad = eng::pngWithStamp(fakePng(198, 1024), stamp);
  // The signature takes bytes 0 to 7, the chunk's length and type 8 to 15 and the width 16 to 19,
  // so byte 20 is the top byte of the height. The flip turns 1024 into 16778240.
  bad[20] ^= 1;  // one bit of the height: the header's CRC no longer holds
  spit(dir + "/flipped.png", bad);
  // The header's data ends after 29 bytes, so this cut leaves just one byte of its checksum.
  spit(dir + "/cut.png", eng::pngWithStamp(fakePng(198, 1024), stamp).substr(0, 30));
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. A reader
  // that opened the file before looking at its kind would hang the test.
  ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
  fs::create_directory(dir + "/folder.png");
  // The target is the good picture, so nothing but being a link can get this one refused.
  fs::create_symlink(dir + "/good.png", dir + "/link.png");
  struct Case {
    const char* name;
    int width;  // known width, 0 = not known
    bool ok;
  } cases[] = {
      {"good.png", 0, true},        {"good.png", 199, true},    {"good.png", 150, false},
      {"missing.png", 0, false},    {"fifo.png", 0, false},     {"folder.png", 0, false},
      {"link.png", 0, false},       {"tiny.png", 0, false},     {"huge.png", 0, false},
      {"unstamped.png", 0, false},  {"other.png", 0, false},    {"flipped.png", 0, false},
      {"cut.png", 0, false},
  };
  for (auto& c : cases) {
    // The good picture is 198 wide. A known width of 199 is accepted and 150 is not, so a
    // difference of one pixel must be tolerated.
    want.width = c.width;
    std::string png, why;
    EXPECT_EQ(eng::readCachedRaster(dir + "/" + c.name, want, png, why), c.ok) << c.name << ": " << why;
    // A refusal must also leave no bytes behind, so a caller cannot end up using a rejected
    // picture.
    EXPECT_EQ(png.empty(), !c.ok) << c.name;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.name;
    }
  }
  int w = 0, h = 0;
  EXPECT_TRUE(eng::pngSize(eng::pngWithStamp(fakePng(198, 1024), stamp), w, h));
  EXPECT_EQ(w, 198);
  // The stamp must read back exactly as it was written, since the cache compares it with the
  // wanted one.
  EXPECT_EQ(eng::pngStamp(eng::pngWithStamp(fakePng(198, 1024), stamp)), stamp);
  fs::remove_all(dir);
}

TEST(CachedRaster, FailedWritesAreReported) {
  std::string err;
  // /dev/full can be opened, and only the writing fails, so a check of the open alone would miss
  // this. The missing folder below covers the failed open.
  EXPECT_FALSE(eng::writeFileChecked("/dev/full", "some bytes", err));
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
  EXPECT_FALSE(eng::writeFileChecked("/nonexistent-folder/x.png", "x", err));
  std::string dir = test::tempDir();
  EXPECT_TRUE(eng::writeFileChecked(dir + "/x.png", "bytes", err)) << err;
  EXPECT_EQ(slurp(dir + "/x.png"), "bytes");
  fs::remove_all(dir);
}

// ------------------------------------------------------------ window module

TEST(WindowModule, DamagedModulesAreRefusedBeforeLoading) {
  std::string module = fs::path(PAWCHAIN_BIN).parent_path() / "pawchain-window.so";
  if (!fs::exists(module)) GTEST_SKIP() << "built without the window";
  std::string bytes = slurp(module), why;
  ASSERT_GT(bytes.size(), 4096u);
  // The untouched module has to pass first, or the refusals below would prove nothing.
  EXPECT_TRUE(eng::checkModuleFile(module, PAWCHAIN_WINDOW_STAMP, why)) << why;
  std::string dir = test::tempDir();
  // The lengths run from an empty file, through one shorter than the 64 bytes of a 64-bit ELF
  // header, to one that lacks just its last byte.
  for (size_t keep : {size_t{0}, size_t{40}, size_t{100}, size_t{5000}, bytes.size() / 2, bytes.size() - 1}) {
    spit(dir + "/cut.so", bytes.substr(0, keep));
    EXPECT_FALSE(eng::checkModuleFile(dir + "/cut.so", PAWCHAIN_WINDOW_STAMP, why)) << keep;
    EXPECT_FALSE(why.empty());
  }
  // One byte changed, same size: refused by the checksum, wherever it is mapped.
  for (size_t at : {size_t{20}, size_t{4200}, bytes.size() / 3, bytes.size() / 2}) {
    std::string one = bytes;
    // An exclusive or with a nonzero value changes the byte whatever it held, so no round can test
    // an unchanged copy by chance.
    one[at] = static_cast<char>(one[at] ^ 0x5a);
    spit(dir + "/one.so", one);
    if (!eng::checkModuleFile(dir + "/one.so", PAWCHAIN_WINDOW_STAMP, why))
      EXPECT_FALSE(why.empty()) << at;
    else
      ADD_FAILURE() << "byte " << at << " changed, module accepted";
  }
  spit(dir + "/text.so", std::string(8192, '#'));
  EXPECT_FALSE(eng::checkModuleFile(dir + "/text.so", PAWCHAIN_WINDOW_STAMP, why));
  // The intact module is used again, so only the stamp can be at fault, and the reason must name
  // that and not damage.
  EXPECT_FALSE(eng::checkModuleFile(module, "pawchain-window-stamp 0.0.0 another compiler", why));
  EXPECT_EQ(why, "from another build of the game");
  EXPECT_FALSE(eng::checkModuleFile(dir, PAWCHAIN_WINDOW_STAMP, why)) << "a folder";
  fs::remove_all(dir);
}

// ------------------------------------------------------------ display

TEST(WindowDriver, OffscreenFallbacksAreRefusedUnlessAskedFor) {
  // An offscreen or dummy driver counts only if it was asked for by name. The list "x11,
  // OFFSCREEN" shows that spaces and letter case do not matter, and "offscreenx" that the whole
  // name has to match. An empty request counts as none.
  struct Case {
    const char* driver;
    const char* asked;
    const char* display;
    bool ok;
    const char* says;
  } cases[] = {
      {"x11", nullptr, ":0", true, ""},
      {"wayland", nullptr, nullptr, true, ""},
      {"KMSDRM", nullptr, nullptr, true, ""},
      {"offscreen", nullptr, nullptr, false, "DISPLAY and WAYLAND_DISPLAY are not set"},
      {"offscreen", nullptr, ":77", false, "cannot reach the display (DISPLAY=:77)"},
      {"offscreen", "", "", false, "use --headless"},
      {"dummy", "x11", ":77", false, "DISPLAY=:77"},
      {"dummy", "dummy", nullptr, true, ""},
      {"offscreen", "x11, OFFSCREEN", nullptr, true, ""},
      {"offscreen", "offscreenx", nullptr, false, ""},
  };
  for (auto& c : cases) {
    std::string why;
    EXPECT_EQ(eng::sdlfit::windowVisible(c.driver, c.asked, c.display, nullptr, why), c.ok)
        << c.driver << " " << (c.asked ? c.asked : "-");
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

}  // namespace
