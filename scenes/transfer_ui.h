#pragma once
// The transfer panel: progress that moves between devices. Opened from the
// settings panel; shows this device's transfer code, takes a code typed from
// another device (or, in the browser, a progress file), shows what would be
// replaced and asks before it replaces anything.
#include <string>

#include "platform/engine.h"

namespace game::transferui {

// The settings panel's "Transfer progress" button at `pos`, and the transfer
// panel it opens (a child of `settings`, in front of it).
void build(eng::Object* settings, eng::Vec3 pos);

// The panel's views.
enum class View { Code, Entry, Confirm, Done };

class transferPanel : public eng::Behaviour {
 public:
  enum Action { Open, Close, Done, Enter, Clear, Check, Back, Replace, Cancel, SaveFile, OpenFile };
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
  eng::Object* here = nullptr;
  eng::Object* incoming = nullptr;
  eng::Object* warning = nullptr;
  eng::Object* replaceText = nullptr;
  eng::Object* doneText = nullptr;
  const eng::Clip* clip = nullptr;
  static void resetStatics();

 private:
  void showField();
  void checkTyped();
  void offer(const std::string& keysFrom, bool fromFile);
  void say(const std::string& text, bool error);
  bool keyboard_ = false;
  View view_ = View::Code;
  std::string typed_;
  std::string pending_;  // the checked text waiting for "Replace" (a code or a file)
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
