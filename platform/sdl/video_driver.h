#pragma once
// Whether the video driver SDL ended up with shows the player a window. No
// SDL here: it is decided from names, and tested without a display.
#include <string>
#include <string_view>

namespace eng::sdlfit {

// SDL falls back to drivers that draw nowhere ("offscreen", "dummy") when no
// display can be reached; a game on one runs unseen for ever while holding
// the save. They are accepted only when named in SDL_VIDEODRIVER (`asked`,
// a comma-separated list), as tests and screenshot tools do. `display` and
// `wayland` are $DISPLAY and $WAYLAND_DISPLAY, for the message.
inline bool windowVisible(const char* driver, const char* asked, const char* display, const char* wayland,
                          std::string& why) {
  std::string_view d = driver ? driver : "";
  if (d != "offscreen" && d != "dummy") return true;
  std::string_view list = asked ? asked : "";
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.size() == d.size()) {
      bool same = true;
      for (size_t i = 0; i < name.size(); ++i)
        if ((name[i] | 0x20) != d[i]) same = false;
      if (same) return true;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  bool noX = !display || !*display, noWayland = !wayland || !*wayland;
  why = noX && noWayland ? "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"
                         : std::string("cannot reach the display (") + (noX ? "WAYLAND_DISPLAY=" : "DISPLAY=") +
                               (noX ? wayland : display) + ")";
  why += "; run it from a desktop session, or use --headless";
  return false;
}

}  // namespace eng::sdlfit
