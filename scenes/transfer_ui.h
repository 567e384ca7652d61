#pragma once
// The transfer panel: progress that moves between devices. Opened from the
// settings panel; shows this device's transfer code, takes a code typed from
// another device (or, in the browser, a progress file), shows what would be
// replaced and asks before it replaces anything.
#include <string>

#include "platform/engine.h"
#include "progress/transfer.h"

namespace game::transferui {

// The settings panel's "Transfer progress" button at `pos`, and the transfer
// panel it opens (a child of `settings`, in front of it).
void build(eng::Object* settings, eng::Vec3 pos);

// The panel's views.
enum class View { Code, Entry, Confirm, Done };

class transferPanel : public eng::Behaviour {
 public:
  enum Action { Open, Close, Done, Enter, Clear, Check, Back, Replace, Cancel, SaveFile, OpenFile, Copy };
  void act(Action a);
  void show(View v);
  void start() override;
  void update() override;
  ~transferPanel() override;

  eng::Object* settings = nullptr;
  eng::Object* panel = nullptr;
  eng::Object* views[4] = {};
  eng::Object* code = nullptr;
  eng::Object* field = nullptr;
  eng::Object* message = nullptr;
  float messageY[4] = {};  // where the message line sits in each view, from the panel's centre
  eng::Object* here = nullptr;
  eng::Object* incoming = nullptr;
  eng::Object* warning = nullptr;
  eng::Object* replaceText = nullptr;
  eng::Object* doneText = nullptr;
  const eng::Clip* clip = nullptr;
  static void resetStatics();

 private:
  void showField();
  // Reads a typed code or a file's text; shows what it would replace.
  void offer(const std::string& from, bool fromFile);
  void keyboard(bool on);
  void say(const std::string& text, bool error);
  bool keyboard_ = false;
  View view_ = View::Code;
  std::string typed_;
  transfer::Keys pending_;  // what "Replace" writes
  bool pendingFile_ = false;
};

// A button of the panel.
class transferButton : public eng::Behaviour {
 public:
  transferPanel* panel = nullptr;
  transferPanel::Action action = transferPanel::Open;
  void onTap() override;
};

}  // namespace game::transferui
