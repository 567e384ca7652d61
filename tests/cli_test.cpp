// The command line and scripted runs, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cli.h"
#include "platform/script.h"
#include "tests/harness.h"

namespace {

TEST(Options, WellFormedAndMalformed) {
  // The refused rows cover a missing or empty value, a malformed number, an unknown word, and
  // options that don't go together, such as `--export` with `--import` or `--yes` alone. A seed
  // may be as large as 2^64 - 1 = 18446744073709551615; one more is refused. "-" is accepted for
  // `--script` and `--import` but not for `--record`.
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{}, true},
      {{"--headless", "--seed", "42", "--save-dir", "/tmp/x", "--scene", "play333", "--script", "-"}, true},
      {{"--seed", "18446744073709551615"}, true},
      {{"--seed"}, false},
      {{"--seed", "-1"}, false},
      {{"--seed", "12x"}, false},
      {{"--seed", "18446744073709551616"}, false},
      {{"--scene", ""}, false},
      {{"--script"}, false},
      {{"--record", "/tmp/replay.txt", "--script", "-"}, true},
      {{"--record"}, false},
      {{"--record", ""}, false},
      {{"--record", "-"}, false},
      {{"--export", "out.txt"}, true},
      {{"--import", "-", "--yes"}, true},
      {{"--export"}, false},
      {{"--import", ""}, false},
      {{"--export", "a", "--import", "b"}, false},
      {{"--import", "a", "--script", "-"}, false},
      {{"--yes"}, false},
      {{"--frobnicate"}, false},
      {{"headless"}, false},
  };
  for (auto& c : cases) {
    // Fresh for each row, so nothing parsed from one command line carries over into the next.
    eng::Options o;
    std::string err;
    EXPECT_EQ(eng::parseOptions(c.args, o, err), c.ok) << (c.args.empty() ? "" : c.args[0]) << " " << err;
    // A refusal must also say why; a bare false would leave the player without a reason.
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
    }
  }
}

TEST(ScriptParser, CommandsAndBadLines) {
  // Blank and comment lines are valid and give `None`. `set` takes a signed 32-bit value while
  // `seed` takes an unsigned 64-bit one, so their limits differ. `screen` wants two or six whole
  // numbers: three are refused, as are a zero width, a negative extra value and a width of 100001.
  struct Case {
    const char* line;
    bool ok;
    eng::Command::Kind kind;
  } cases[] = {
      {"", true, eng::Command::None},
      {"   # only a comment", true, eng::Command::None},
      {"tick", true, eng::Command::Tick},
      {"tick 30 # wait", true, eng::Command::Tick},
      {"tick -1", false, eng::Command::None},
      {"tick many", false, eng::Command::None},
      {"tap Clon33", true, eng::Command::Tap},
      {"press 0.5,-1.25", true, eng::Command::Press},
      {"press 0.5,", false, eng::Command::None},
      {"move nan,1", false, eng::Command::None},
      {"release now", false, eng::Command::None},
      {"set level 2147483647", true, eng::Command::Set},
      {"set level 2147483648", false, eng::Command::None},
      {"set level", false, eng::Command::None},
      {"field tab3.hod", true, eng::Command::Field},
      {"store", true, eng::Command::Store},
      {"seed 18446744073709551615", true, eng::Command::Seed},
      {"seed 18446744073709551616", false, eng::Command::None},
      {"seed -3", false, eng::Command::None},
      {"seed", false, eng::Command::None},
      {"scene play333", true, eng::Command::Scene},
      {"scene", false, eng::Command::None},
      {"sounds", true, eng::Command::Sounds},
      {"type 1ZZZ-WW9A", true, eng::Command::Type},
      {"type", false, eng::Command::None},
      {"type two words", false, eng::Command::None},
      {"screen 390 844", true, eng::Command::Screen},
      {"screen 390 844 47 0 34 0", true, eng::Command::Screen},
      {"screen 390", false, eng::Command::None},
      {"screen 390 844 47", false, eng::Command::None},
      {"screen 0 844", false, eng::Command::None},
      {"screen 390 844 -1 0 0 0", false, eng::Command::None},
      {"screen 390.5 844", false, eng::Command::None},
      {"screen 100001 844", false, eng::Command::None},
      {"dance", false, eng::Command::None},
  };
  for (auto& c : cases) {
    eng::Command cmd;
    std::string err;
    EXPECT_EQ(eng::parseCommand(c.line, cmd, err), c.ok) << c.line;
    // The kind is compared only for accepted lines; in the refused rows `None` is just a filler.
    if (c.ok) EXPECT_EQ(cmd.kind, c.kind) << c.line;
    else EXPECT_FALSE(err.empty()) << c.line;
  }
  // The table looks only at the kind, so the parsed coordinates get a check of their own. `hasXY`
  // tells a point from a target given by name.
  eng::Command cmd;
  std::string err;
  ASSERT_TRUE(eng::parseCommand("press -1.5,2", cmd, err));
  EXPECT_TRUE(cmd.hasXY);
  EXPECT_FLOAT_EQ(cmd.x, -1.5f);
  EXPECT_FLOAT_EQ(cmd.y, 2.0f);
}

TEST(Binary, BadOptionsAndScenesExitTwoWithUsage) {
  // An unknown option, a bad value, and options that parse well but name a scene that doesn't
  // exist: all three must end the same way.
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--seed", "x"},
                                        {"--headless", "--scene", "nowhere"}}) {
    test::Run r = test::runBinary(args);
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_NE(r.err.find("usage: pawchain"), std::string::npos) << r.err;
    // The usage text belongs on stderr; stdout stays empty so that it carries nothing but results.
    EXPECT_TRUE(r.out.empty());
  }
  test::Run v = test::runBinary({"--version"});
  EXPECT_EQ(v.code, 0);
  // `rfind` with position 0 matches only at the very start, so this is a prefix test that leaves
  // the version number free.
  EXPECT_EQ(v.out.rfind("pawchain ", 0), 0u);
}

TEST(Binary, BadScriptLineStopsAndKeepsWhatWasWritten) {
  std::string dir = test::tempDir();
  // The fourth line is the bad one. The lines before it take effect and the fifth is never
  // reached, so the gems must end at 321 and not 999.
  test::Run r = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"},
                                "tick 2\nset gem 321\nfield param.gem\nfrobnicate\nset gem 999\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("script:4: unknown command \"frobnicate\""), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "field param.gem: 321\n") << "set changes the record in memory too";
  // A second process on the same folder shows that 321 reached the disk even though the first run
  // ended with an error.
  test::Run again = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"}, "store\n");
  EXPECT_NE(again.out.find("store gem=321\n"), std::string::npos) << again.out;
  // These lines are well formed but name things that don't exist, so they fail when carried out,
  // with the same exit code and line prefix as a line that can't be parsed.
  for (const char* bad : {"tap nowhere\n", "text nothing\n", "field tab3.nope\n", "load nowhere\n"}) {
    test::Run b = test::runBinary({"--headless", "--script", "-"}, bad);
    EXPECT_EQ(b.code, 2) << bad;
    EXPECT_EQ(b.err.rfind("script:1: ", 0), 0u) << b.err;
  }
  std::filesystem::remove_all(dir);
}

TEST(Binary, SavedRecordSurvivesARestart) {
  std::string dir = test::tempDir();
  test::Run first = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"}, "tick 2\nstore\n");
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("store level=1\n"), std::string::npos);
  test::Run second = test::runBinary({"--headless", "--save-dir", dir, "--script", "-"},
                                     "tick 1\nset rib 77\nload main\ntick 2\ntext trib\n");
  // The whole output is compared, so this also holds that `tick`, `set` and `load` print nothing.
  EXPECT_EQ(second.out, "text trib: 77\n");
  std::filesystem::remove_all(dir);
}

// A script that begins with `seed` has a prelude (seed, first scene, stored
// values) that runs before the first scene is built.
TEST(Binary, ReplayPreludeRunsBeforeTheFirstScene) {
  // Seed and scene: the prelude's win over the command line's.
  const std::string board = "tick 3\nfield tab3.sss\nfield tab3.hod\nobject dogs\n";
  test::Run options = test::runBinary({"--headless", "--seed", "8", "--scene", "play333", "--script", "-"}, board);
  // The command line says seed 99 and no scene; the script's seed 8 and play333 must replace both
  // for the output to match the run above.
  test::Run prelude = test::runBinary({"--headless", "--seed", "99", "--script", "-"},
                                      "# a replay\nseed 8\nscene play333\n" + board);
  EXPECT_EQ(prelude.code, 0) << prelude.err;
  EXPECT_EQ(prelude.out, options.out);
  // Two runs that printed nothing would also be equal, so make sure the board was really reported.
  EXPECT_NE(prelude.out.find("field tab3.sss: "), std::string::npos);
  // Stored values in the prelude are there when the map reads the record;
  // without a prelude the map is built first, and `set` changes the record
  // it holds as well as the store.
  const std::string ask = "tick 1\nfield param.level\ntext trib\n";
  // The leading `seed 1` is what turns the two `set` lines into a prelude; the run below leaves it
  // out and must end with the same values.
  test::Run early = test::runBinary({"--headless", "--script", "-"}, "seed 1\nset level 6\nset rib 321\n" + ask);
  EXPECT_EQ(early.out, "field param.level: 6\ntext trib: 321\n") << early.err;
  test::Run late = test::runBinary({"--headless", "--script", "-"}, "set level 6\nset rib 321\n" + ask);
  EXPECT_EQ(late.out, "field param.level: 6\ntext trib: 321\n") << late.err;
  // Out of place or wrong: a clear error and exit 2.
  struct Bad {
    const char* script;
    const char* message;
  } bad[] = {
      {"tick 1\nseed 3\n", "script:2: seed belongs to the prelude"},
      {"scene play\n", "script:1: scene belongs to the prelude"},
      {"seed 3\ntick 1\nscene play\n", "script:3: scene belongs to the prelude"},
      {"seed 3\nscene nowhere\ntick 1\n", "script:3: no scene named \"nowhere\""},
      {"seed 3\nscene nowhere\n", "no scene named \"nowhere\""},
  };
  for (const Bad& b : bad) {
    test::Run r = test::runBinary({"--headless", "--script", "-"}, b.script);
    EXPECT_EQ(r.code, 2) << b.script;
    EXPECT_NE(r.err.find(b.message), std::string::npos) << b.script << " -> " << r.err;
  }
}

TEST(Binary, ReplayFileProblemsAreToldOnStderr) {
  std::string dir = test::tempDir();
  std::string script = dir + "/s.txt";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    // An ASSERT, since writing through a null FILE pointer would crash the whole test program.
    ASSERT_NE(f, nullptr);
    std::fputs("tick 5\n", f);
    std::fclose(f);
  }
  // Script and replay are the same file. This ends with 1, where a bad option or script line ends
  // with 2.
  test::Run r = test::runBinary({"--headless", "--script", script, "--record", script});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("would overwrite the script"), std::string::npos) << r.err;
  // Opening the file for writing would already have emptied it, so its content is read back to
  // show that the refusal came first.
  std::FILE* f = std::fopen(script.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  EXPECT_NE(std::fgets(buf, sizeof buf, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(buf, "tick 5\n");
  // The folder doesn't exist, so the replay can't be created and the run ends before it plays.
  test::Run missing = test::runBinary({"--headless", "--record", dir + "/no/such/folder/r.txt", "--script", "-"}, "");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot write the replay"), std::string::npos) << missing.err;
  // A full disk: the game plays on and says once that the replay is cut short.
  if (std::filesystem::exists("/dev/full")) {
    test::Run full = test::runBinary({"--headless", "--record", "/dev/full", "--script", "-"}, "tick 200\n");
    EXPECT_EQ(full.code, 0);
    // Comparing all of stderr, and not searching in it, is what proves that the message appears
    // only once in 200 ticks.
    EXPECT_EQ(full.err, "pawchain: writing the replay failed: No space left on device; it ends here\n");
  }
  std::filesystem::remove_all(dir);
}

TEST(Binary, SameSeedSameScriptSameOutput) {
  // The script goes through both the board and the map, so a difference between the runs in either
  // scene would show in the output.
  std::string script = "tick 1\nfield param.level\nload play333\ntick 120\nfield tab3.sss\nfield tab3.mmm\n"
                       "object dogs\nload main\ntick 2\nobject prizz\n";
  test::Run a = test::runBinary({"--headless", "--seed", "7", "--script", "-"}, script);
  test::Run b = test::runBinary({"--headless", "--seed", "7", "--script", "-"}, script);
  // Two runs that failed in the same way would agree as well, hence the checks on the exit code
  // and on the output not being empty.
  EXPECT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_FALSE(a.out.empty());
}

}  // namespace
