#pragma once
#include <string>

namespace eng {

class Engine;

// What the game needs from a platform: events in, pictures and sound out.
// Kept narrow so another backend (a browser build) needs no game changes.
class Backend {
 public:
  virtual ~Backend() = default;
  // False with a message when the platform cannot run the game.
  virtual bool init(Engine& e, std::string& err) = 0;
  // Feeds pending platform events to the engine. Returns false once the
  // player closed the window.
  virtual bool pump(Engine& e) = 0;
  // Draws a frame if something visible changed since the last one (or force).
  virtual void present(Engine& e, bool force = false) = 0;
  // A frame is owed for the platform's own reasons (pictures that arrived,
  // a resize, an uncovered window), whatever the game changed.
  virtual bool redrawOwed() const { return false; }
  virtual bool screenshot(Engine& e, const std::string& file, std::string& err) = 0;
  // True when ticks follow the wall clock (window), false for a manual clock.
  virtual bool realtime() const = 0;
  // Per-user folder for the save, or "" when the platform has none.
  virtual std::string saveFolder() = 0;
  // Milliseconds since an arbitrary start, for pacing only.
  virtual double nowMs() = 0;
  virtual void sleepMs(double ms) = 0;
  // Sleeps up to `ms`, waking early when input arrives.
  virtual void waitEvents(double ms) { sleepMs(ms); }
  virtual void shutdown() {}

  // The transfer panel's code field. Shows the platform's keyboard (SDL text
  // input in a window, a hidden text field in the browser) or hides it; what
  // is typed reaches Engine::type().
  virtual void textInput(bool on) { (void)on; }
  // Progress files where the platform has a picker (the browser; the desktop
  // uses --export and --import): offers `text` as a download named `name`,
  // or asks for a file, whose text reaches Engine::type() as a File. False
  // when the platform has none; offersFiles() says beforehand.
  virtual bool offersFiles() const { return false; }
  virtual bool saveFile(const std::string& name, const std::string& text) {
    (void)name;
    (void)text;
    return false;
  }
  virtual bool pickFile() { return false; }
  // Puts `text` on the clipboard (the transfer code, to send it on); false
  // when the platform has none.
  virtual bool copyText(const std::string& text) {
    (void)text;
    return false;
  }
};

}  // namespace eng
