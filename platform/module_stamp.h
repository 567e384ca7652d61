#pragma once
// Carried by the window module and looked for by the game before loading
// it, so a module from another version or compiler is refused up front.
#ifndef PAWCHAIN_VERSION
#define PAWCHAIN_VERSION "dev"
#endif
#define PAWCHAIN_WINDOW_STAMP "pawchain-window-stamp " PAWCHAIN_VERSION " " __VERSION__
