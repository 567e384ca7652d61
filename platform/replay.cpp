#include "platform/replay.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/store.h"
#include "platform/strings.h"

namespace eng {

namespace {
// Keys the script parser reads back as one word; anything else (only a
// tampered save holds such keys) is left out rather than written into a script.
bool plainKey(const std::string& k) {
  if (k.empty() || k.size() > 200) return false;
  for (char c : k)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
          c == '-'))
      return false;
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

Recorder::~Recorder() { finish(); }

bool Recorder::open(const std::string& file, const std::string& script, std::string& err) {
  if (!script.empty() && script != "-" && sameFile(file, script)) {
    err = "the replay " + file + " would overwrite the script it replays";
    return false;
  }
  f_ = std::fopen(file.c_str(), "w");
  if (!f_) {
    err = "cannot write the replay " + file + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void Recorder::begin(uint64_t seed, const std::string& scene, const std::string& version, bool dev,
                     const std::vector<std::pair<std::string, int>>& defaults) {
  if (!f_ || writing_) return;
  char when[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (gmtime_r(&now, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &tm);
  std::fprintf(f_, "# pawchain replay: what the player did, tick by tick (pawchain %s, %s).\n", version.c_str(), when);
  if (dev)
    std::fprintf(f_, "# Recorded in developer mode; replay it with: pawchain --headless --dev --script FILE\n");
  else
    std::fprintf(f_, "# Replay it with: pawchain --headless --script FILE\n");
  std::fprintf(f_, "# The prelude below sets the seed, the first scene and the store the session began with.\n");
  std::fprintf(f_, "seed %llu\nscene %s\n", static_cast<unsigned long long>(seed), scene.c_str());
  for (auto& [k, v] : defaults)
    if (plainKey(k)) std::fprintf(f_, "default %s %d\n", k.c_str(), v);
  for (auto& [k, v] : store().all()) {
    if (plainKey(k)) std::fprintf(f_, "set %s %d\n", k.c_str(), v);
    else std::fprintf(f_, "# a stored key with unusual characters is left out\n");
  }
  flush();
  written_ = e_.ticks();
  writing_ = true;
  if (e_.wantedScreenShape() != ScreenShape{}) screen(e_.wantedScreenShape());
  e_.setInputObserver(this);
}

void Recorder::finish() {
  if (!f_) return;
  if (writing_) {
    writePendingMove();
    line(numbered("# end of the session at tick ", static_cast<long long>(e_.ticks())), e_.ticks());
    if (e_.inputObserver() == this) e_.setInputObserver(nullptr);
  }
  if (std::fclose(f_) != 0 && !failed_) {
    failed_ = true;
    std::fprintf(stderr, "pawchain: writing the replay failed: %s\n", std::strerror(errno));
  }
  f_ = nullptr;
  writing_ = false;
}

void Recorder::line(const std::string& text, uint64_t atTick) {
  if (atTick > written_) {
    std::fprintf(f_, "tick %llu\n", static_cast<unsigned long long>(atTick - written_));
    written_ = atTick;
  }
  std::fputs(text.c_str(), f_);
  std::fputc('\n', f_);
  flush();
}

void Recorder::flush() {
  // A full disk must not pass for a replay: say so once, and play on.
  if (std::fflush(f_) != 0 && !failed_) {
    failed_ = true;
    std::fprintf(stderr, "pawchain: writing the replay failed: %s; it ends here\n", std::strerror(errno));
  }
}

void Recorder::writePendingMove() {
  if (!moveWaiting_) return;
  moveWaiting_ = false;
  line("move " + world(moveX_, moveY_), moveTick_);
}

// World coordinates for a screen point, in double precision: a replay reads
// them back into exactly this float screen point, so the replayed pointer
// walks the same path and hits the same objects. (Float world coordinates
// cannot always do that: near x = 20, the second map, one float step of the
// world is several of the screen.)
std::string Recorder::world(float sx, float sy) const {
  double x, y;
  e_.screenToWorldExact(sx, sy, x, y);
  char b[64];
  std::snprintf(b, sizeof b, "%.17g,%.17g", x, y);
  return b;
}

void Recorder::pointer(Pointer kind, float sx, float sy) {
  if (!writing_) return;
  uint64_t now = e_.ticks();
  switch (kind) {
    case Pointer::Move:
      writePendingMove();
      moveWaiting_ = true;
      moveX_ = sx;
      moveY_ = sy;
      moveTick_ = now;
      break;
    case Pointer::Down:
      // `press X,Y` moves there and presses: a move to the same point just
      // before it is part of it.
      if (moveWaiting_ && moveX_ == sx && moveY_ == sy && moveTick_ == now) moveWaiting_ = false;
      else writePendingMove();
      line("press " + world(sx, sy), now);
      break;
    case Pointer::Up:
      writePendingMove();
      // `release` lifts where the pointer was last sent.
      if (e_.queuedPointerX() != sx || e_.queuedPointerY() != sy) line("move " + world(sx, sy), now);
      line("release", now);
      break;
  }
}

void Recorder::ticked() {
  if (!writing_) return;
  writePendingMove();
  // At least once a second, so a crash loses at most a second of ticks.
  if (e_.ticks() >= written_ + Engine::kTicksPerSecond) {
    std::fprintf(f_, "tick %llu\n", static_cast<unsigned long long>(e_.ticks() - written_));
    flush();
    written_ = e_.ticks();
  }
}

void Recorder::sceneLoaded(const std::string& name) {
  if (!writing_) return;
  writePendingMove();
  line("# scene " + name + " from tick " + std::to_string(e_.ticks()), e_.ticks());
}

void Recorder::back() {
  if (!writing_) return;
  writePendingMove();
  line("back", e_.ticks());
}

void Recorder::command(const std::string& text) {
  if (!writing_) return;
  writePendingMove();
  line(text, e_.ticks());
}

void Recorder::screen(const ScreenShape& s) {
  if (!writing_) return;
  writePendingMove();
  char b[96];
  std::snprintf(b, sizeof b, "screen %d %d %d %d %d %d", s.w, s.h, s.top, s.right, s.bottom, s.left);
  line(b, e_.ticks());
}

}  // namespace eng
