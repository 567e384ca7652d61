/*
 * Passes short spoken lines to one process-wide listener and drops them while none is set.
 */
#include "platform/announce.h"

#include <cstdio>

namespace eng {

namespace {
Announcer g_announcer = nullptr;
}

void setAnnouncer(Announcer a) { g_announcer = a; }

void announce(std::string_view line) {
  if (g_announcer) g_announcer(line);
}

void announceMovesLeft(int moves) {
  // A count of 0 says nothing, nor does 4.
  if (!g_announcer || moves < 1 || moves > 3) return;
  char b[32];
  std::snprintf(b, sizeof b, moves == 1 ? "%d move left" : "%d moves left", moves);
  g_announcer(b);
}

}  // namespace eng
