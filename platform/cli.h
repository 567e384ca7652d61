#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Options {
  bool headless = false;
  bool seedGiven = false;
  uint64_t seed = 1;
  std::string saveDir;
  std::string scene = "main";
  std::string script;  // "" none, "-" standard input
  std::string record;  // "" none: file the session is recorded into, as a replay script
  std::string exportFile;  // "" none: write the save's progress to this file ("-" standard output) and exit
  std::string importFile;  // "" none: replace the save's progress with this file's ("-" standard input) and exit
  bool yes = false;        // --import may replace a save with more progress without asking
  bool dev = false;
  bool help = false;
  bool version = false;
};

const char* usageLine();
// True when the options are well formed; otherwise `err` says why.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& err);

}  // namespace eng
