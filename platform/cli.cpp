/*
 * Turns the argument list into an Options in one left-to-right pass, then checks the combinations
 * that involve several options. The first failure fills err and returns false, leaving o partly
 * filled, so o counts only after true. A value option given twice keeps the later value.
 */
#include "platform/cli.h"

#include <cerrno>
#include <cstdlib>

namespace eng {

const char* usageLine() {
  return "usage: pawchain [--headless] [--seed N] [--save-dir DIR] [--scene NAME] [--script FILE|-] [--record FILE] [--dev] "
         "[--export FILE|-] [--import FILE|- [--yes]] [--help] [--version]";
}

namespace {
bool parseSeed(const std::string& s, uint64_t& out) {
  // The largest uint64_t has 20 digits. The digit check also keeps out signs and leading spaces,
  // which strtoull would accept.
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // On overflow, as with 99999999999999999999, strtoull returns the maximum and sets errno.
  // Success leaves errno alone, so an old error would reject a good seed.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}
}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: "--script --dev" names a script "--dev".
    // Advancing i keeps the loop from reading it again as an option.
    auto value = [&](std::string& dst) {
      if (i + 1 >= args.size()) {
        err = "option " + a + " needs a value";
        return false;
      }
      dst = args[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return false;
      if (!parseSeed(v, o.seed)) {
        err = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
        return false;
      }
      o.seedGiven = true;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
      if (o.saveDir.empty()) {
        err = "--save-dir needs a folder";
        return false;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      if (o.scene.empty()) {
        err = "--scene needs a scene name";
        return false;
      }
    } else if (a == "--script") {
      if (!value(o.script)) return false;
      if (o.script.empty()) {
        err = "--script needs a file or -";
        return false;
      }
    } else if (a == "--record") {
      if (!value(o.record)) return false;
      if (o.record.empty() || o.record == "-") {
        err = "--record needs a file";
        return false;
      }
    } else if (a == "--export" || a == "--import") {
      std::string& dst = a == "--export" ? o.exportFile : o.importFile;
      if (!value(dst)) return false;
      if (dst.empty()) {
        err = a + " needs a file or -";
        return false;
      }
    } else if (a == "--yes") {
      o.yes = true;
    } else {
      err = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Checked after the loop so that order does not matter: "--yes --import f" passes. An empty
  // string can mean "not given" because empty values were refused above.
  if (!o.exportFile.empty() && !o.importFile.empty()) {
    err = "--export and --import go one at a time";
    return false;
  }
  if ((!o.exportFile.empty() || !o.importFile.empty()) && (!o.script.empty() || !o.record.empty())) {
    err = "--export and --import run alone, without --script or --record";
    return false;
  }
  if (o.yes && o.importFile.empty()) {
    err = "--yes belongs to --import";
    return false;
  }
  return true;
}

}  // namespace eng
