#pragma once
#include <string_view>

namespace eng {

// Short lines for a screen reader: a level won or lost, the last few moves.
// Game code says what happened; a backend with a screen reader's channel
// (the browser's live region) listens, and elsewhere nothing does. Never
// part of a script's output.
using Announcer = void (*)(std::string_view line);
void setAnnouncer(Announcer a);  // nullptr: nobody listens (the default)
void announce(std::string_view line);
// "3 moves left", "1 move left": said after a move when 3 or fewer remain.
void announceMovesLeft(int moves);

}  // namespace eng
