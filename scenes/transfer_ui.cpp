/*
 * Lays out the transfer panel and runs it. build() makes the button on the settings panel, four
 * views and one shared message line, and hands the objects to a transferPanel. Taps reach act()
 * through transferButton, while typed symbols and file texts come in through update(); both can
 * lead to offer(), which reads the keys and opens the confirm view. Progress is written only by
 * Replace, which applies pending_. It leaves a summary in g_done, which outlives the scene, and
 * loads "main", so that a panel built afterwards can show it from start().
 */
#include "scenes/transfer_ui.h"

#include "platform/backend.h"
#include "platform/store.h"
#include "progress/transfer.h"
#include "scenes/board_ui.h"
#include "scenes/build.h"
#include "scenes/widgets.h"

namespace game::transferui {

using namespace build;

namespace {

// Shown on the map after an import (the scene is built again to show the
// new progress everywhere).
std::string g_done;

constexpr eng::Color kError{0.72f, 0.16f, 0.10f, 1};
constexpr eng::Color kGrey{0.55f, 0.47f, 0.40f, 1};
constexpr size_t kMaxTyped = 200;

eng::Object* text(std::string_view name, std::string_view s, eng::Vec3 pos, float size, eng::Color color,
                  float box, int order, eng::Object* parent) {
  eng::Object* o = label(name, s, pos, size, color, eng::Align::Center, order, parent);
  eng::TextStyle st = o->textStyle();
  st.outline = false;
  st.boxWidth = box;
  o->setTextStyle(st);
  return o;
}

// Gives the plate a transferButton that carries the action to the panel. The caption is looked up
// as the button's name plus "Text", so that has to match what wideButton() calls it; with no match
// the size stays as it was. "ENTER A CODE" has 12 characters and is set at 0.28, "SAVE FILE" with
// 9 is left alone.
eng::Object* button(std::string_view name, const char* look, const char* caption, eng::Vec3 pos, float scale,
                    transferPanel* p, transferPanel::Action a, int order, eng::Object* parent) {
  eng::Object* b = boardui::wideButton(name, look, caption, pos, scale, order, parent);
  // A label longer than the plate is set smaller.
  if (eng::Object* t = b->child(std::string(name) + "Text"); t && std::string_view(caption).size() > 10) {
    eng::TextStyle st = t->textStyle();
    st.size = 0.28f;
    t->setTextStyle(st);
  }
  auto* tb = b->add<transferButton>();
  tb->panel = p;
  tb->action = a;
  return b;
}

// "Level 37 · VIP 3\n1200 fish · 300 gems": a summary broken where it fits.
std::string twoLines(std::string s) {
  // Only the second separator becomes a line break; with fewer than two the text comes back
  // unchanged. The separator is four bytes, a space, the two UTF-8 bytes of the middle dot and a
  // space, which is why the tail starts at second + 4.
  size_t first = s.find(" \xc2\xb7 ");
  size_t second = first == std::string::npos ? first : s.find(" \xc2\xb7 ", first + 1);
  if (second == std::string::npos) return s;
  // Built by appending: replace() trips GCC 12's false -Wrestrict (its bug 105329).
  return s.substr(0, second).append("\n").append(s.substr(second + 4));
}

// "1ZZZ WW9A 6X1X ..." : the groups of four, spaced so a long code wraps.
std::string spaced(std::string_view code) {
  std::string s;
  for (char c : code) {
    if (c == '-') continue;
    // A full group and its space take five places: the size is 4 after "1ZZZ" and 9 after "1ZZZ
    // WW9A", so size + 1 divides by 5 just before the next group. The space goes in ahead of a
    // symbol, so the text never ends in one.
    if (!s.empty() && (s.size() + 1) % 5 == 0) s += ' ';
    s += c;
  }
  return s;
}

}  // namespace

// Drops a summary still waiting for start(), so the next panel built stays closed.
void transferPanel::resetStatics() { g_done.clear(); }

void build(eng::Object* settings, eng::Vec3 pos) {
  auto& e = eng::E();
  eng::Object* cam = e.find("cam");
  const eng::Vec3 c = cam ? cam->position() : eng::Vec3{0, 0, -10};
  const float z = -7.4f;

  // The controller stays active: it closes the panel with the settings
  // panel (the back action closes that) and shows the line after an import.
  eng::Object* root = e.create("transfer");
  auto* p = root->add<transferPanel>();
  p->settings = settings;
  p->clip = clip("click");
  eng::Object* open = button("settingsTransfer", "button_blue", "TRANSFER PROGRESS", pos, 0.82f, p, transferPanel::Open,
                             504, settings);
  // The plate is stretched to 1.3 by 0.82, so its caption gets 0.82 / 1.3, about 0.63, across: 1.3
  // times 0.63 is 0.82 again and the letters keep their shape.
  open->setLocalScale({1.3f, 0.82f, 1});
  if (eng::Object* t = open->child("settingsTransferText")) t->setLocalScale({0.82f / 1.3f, 1, 1});

  eng::Object* panel = sprite("transferPanel", "dim", {c.x, c.y, z}, 1.0f, 520, root);
  panel->setColor({1, 1, 1, 0.5f});
  panel->setCollider(6.2f, 10.8f);  // keeps taps off what lies below
  p->panel = panel;
  eng::Object* card = sprite("transferCard", "card", {c.x, c.y + 0.3f, z - 0.05f}, 1.0f, 521, panel);
  card->setLocalScale({1.16f, 1.05f, 1});
  card->setCollider(4.4f, 5.6f);
  label("transferTitle", "TRANSFER PROGRESS", {c.x - 0.15f, c.y + 2.74f, z - 0.1f}, 0.3f, kCream, eng::Align::Center,
        523, panel);
  eng::Object* close = sprite("transferClose", "close", {c.x + 2.1f, c.y + 2.8f, z - 0.15f}, 1.0f, 524, panel);
  close->setCollider(0.8f, 0.8f);
  close->add<pressLook>();
  auto* cb = close->add<transferButton>();
  cb->panel = p;
  cb->action = transferPanel::Close;

  const float zc = z - 0.12f;
  const bool files = e.backend() && e.backend()->offersFiles();
  // Shared by the views: a line for what went wrong or right, under the
  // field, or under the buttons of the code view.
  p->message = text("transferMessage", "", {c.x, c.y + 0.3f, zc}, 0.18f, kError, 4.4f, 523, panel);
  // The file buttons sit at -1.8, so with them the code view's message goes below, at -2.45;
  // without them it moves up to -1.6, under ENTER A CODE at -0.75. Both messageY and views are
  // indexed by the View value, so their order must follow the enum.
  p->messageY[0] = files ? -2.45f : -1.6f;
  p->messageY[1] = p->messageY[2] = p->messageY[3] = 0.3f;

  // This device's code.
  eng::Object* v = e.create("transferCodeView", panel);
  p->views[0] = v;
  text("transferCodeCaption", "YOUR TRANSFER CODE", {c.x, c.y + 1.95f, zc}, 0.22f, kDark, 4.6f, 523, v);
  eng::Object* plate = sprite("transferCodePlate", "row_plate", {c.x, c.y + 1.22f, zc + 0.02f}, 1.0f, 522, v);
  plate->setLocalScale({1.15f, 2.0f, 1});
  plate->setCollider(4.0f, 0.6f);
  auto* copy = plate->add<transferButton>();
  copy->panel = p;
  copy->action = transferPanel::Copy;
  p->code = text("transferCode", "", {c.x, c.y + 1.22f, zc}, 0.3f, kDark, 4.4f, 523, v);
  text("transferHint", "Tap the code to copy it. On your other device: Settings, TRANSFER PROGRESS, ENTER A CODE.",
       {c.x, c.y + 0.2f, zc}, 0.19f, kDark, 4.3f, 523, v);
  button("transferEnter", "button_green", "ENTER A CODE", {c.x, c.y - 0.75f, zc}, 0.92f, p, transferPanel::Enter, 523,
         v);
  if (files) {
    button("transferSaveFile", "button", "SAVE FILE", {c.x - 1.17f, c.y - 1.8f, zc}, 0.88f, p,
           transferPanel::SaveFile, 523, v);
    button("transferOpenFile", "button", "OPEN FILE", {c.x + 1.17f, c.y - 1.8f, zc}, 0.88f, p,
           transferPanel::OpenFile, 523, v);
  }

  // A code from another device.
  v = e.create("transferEntryView", panel);
  p->views[1] = v;
  text("transferEntryCaption", "TYPE THE OTHER DEVICE'S CODE", {c.x, c.y + 1.95f, zc}, 0.22f, kDark, 4.6f,
       523, v);
  plate = sprite("transferFieldPlate", "row_plate", {c.x, c.y + 1.22f, zc + 0.02f}, 1.0f, 522, v);
  plate->setLocalScale({1.15f, 2.0f, 1});
  plate->setCollider(4.0f, 0.6f);  // a tap on the field brings the keyboard back
  auto* fb = plate->add<transferButton>();
  fb->panel = p;
  fb->action = transferPanel::Enter;
  p->field = text("transferField", "", {c.x, c.y + 1.22f, zc}, 0.3f, kDark, 4.4f, 523, v);
  button("transferClear", "button", "CLEAR", {c.x - 1.17f, c.y - 0.75f, zc}, 0.88f, p, transferPanel::Clear, 523, v);
  button("transferCheck", "button_green", "CHECK", {c.x + 1.17f, c.y - 0.75f, zc}, 0.88f, p, transferPanel::Check, 523,
         v);
  button("transferBack", "button", "BACK", {c.x, c.y - 1.8f, zc}, 0.88f, p, transferPanel::Back, 523, v);

  // What an import would replace.
  v = e.create("transferConfirmView", panel);
  p->views[2] = v;
  text("transferConfirmCaption", "REPLACE THIS DEVICE'S PROGRESS?", {c.x, c.y + 1.95f, zc}, 0.2f, kDark, 4.6f,
       523, v);
  p->here = text("transferHere", "", {c.x, c.y + 1.1f, zc}, 0.2f, kDark, 4.4f, 523, v);
  p->incoming = text("transferIncoming", "", {c.x, c.y + 0.1f, zc}, 0.2f, kDark, 4.4f, 523, v);
  p->warning = text("transferWarning", "", {c.x, c.y - 0.85f, zc}, 0.19f, kError, 4.4f, 523, v);
  eng::Object* replace = button("transferReplace", "button_green", "REPLACE", {c.x + 1.17f, c.y - 1.85f, zc}, 0.88f,
                                p, transferPanel::Replace, 523, v);
  p->replaceText = replace->child("transferReplaceText");
  button("transferCancel", "button", "CANCEL", {c.x - 1.17f, c.y - 1.85f, zc}, 0.88f, p, transferPanel::Cancel, 523,
         v);

  // After an import.
  v = e.create("transferDoneView", panel);
  p->views[3] = v;
  text("transferDoneCaption", "PROGRESS MOVED", {c.x, c.y + 1.95f, zc}, 0.24f, kDark, 4.6f, 523, v);
  p->doneText = text("transferDoneText", "", {c.x, c.y + 0.9f, zc}, 0.22f, kDark, 4.4f, 523, v);
  button("transferOk", "button_green", "OK", {c.x, c.y - 0.75f, zc}, 0.92f, p, transferPanel::Done, 523, v);

  if (cam) root->setParent(cam);
  panel->setActive(false);
}

// g_done holds text only after a Replace, so an ordinary start leaves the panel hidden. It is
// cleared once used, or each later load of the scene would open the panel again.
void transferPanel::start() {
  if (g_done.empty()) return;
  // The scene was built again after an import: say what it did.
  if (settings) settings->setActive(true);
  panel->setActive(true);
  if (doneText) doneText->setText(std::string("This device now has\n").append(twoLines(g_done)));
  g_done.clear();
  show(View::Done);
}

// The panel can go away while the entry view still holds the keyboard, so the request is taken
// back here. engineOrNull() covers a teardown in which the engine is already gone.
transferPanel::~transferPanel() {
  if (keyboard_)
    if (eng::Engine* e = eng::engineOrNull()) e->wantText(false);
}

// Switches the view and refreshes its content: the code is made afresh from the store, the field
// is drawn from typed_. The message is emptied on the way, so a caller with something to tell must
// call say() after show(). typed_ itself is kept, so leaving the entry view and coming back finds
// the text still there.
void transferPanel::show(View v) {
  view_ = v;
  for (int i = 0; i < 4; ++i)
    if (views[i]) views[i]->setActive(i == static_cast<int>(v));
  if (message) {
    const eng::Vec3 at = panel->position(), m = message->position();
    message->setPosition({m.x, at.y + messageY[static_cast<int>(v)], m.z});
  }
  say("", true);
  if (v == View::Code && code) code->setText(spaced(transfer::makeCode(eng::store().all())));
  if (v == View::Entry) showField();
  const bool want = v == View::Entry;
  keyboard(want);
}

// Passes a request on only when it changes; keyboard_ remembers what this panel asked for, and the
// destructor relies on it. To ask again while it is already on, act() has to call wantText(true)
// directly.
void transferPanel::keyboard(bool on) {
  if (on == keyboard_) return;
  keyboard_ = on;
  eng::E().wantText(on);
}

void transferPanel::say(const std::string& s, bool error) {
  if (!message) return;
  message->setText(s);
  eng::TextStyle st = message->textStyle();
  st.color = error ? kError : kDark;
  message->setTextStyle(st);
}

// Draws typed_ for the user: "1ZZZW" becomes "1ZZZ W_", with the underscore as a cursor. Spaces
// and underscore exist only on screen; typed_ holds bare symbols.
void transferPanel::showField() {
  if (!field) return;
  eng::TextStyle st = field->textStyle();
  st.color = typed_.empty() ? kGrey : kDark;
  field->setTextStyle(st);
  field->setText(typed_.empty() ? std::string("Type the code here") : spaced(typed_).append("_"));
}

void transferPanel::act(Action a) {
  auto& e = eng::E();
  e.playSound(clip);
  switch (a) {
    case Open:
      panel->setActive(true);
      show(View::Code);
      break;
    // Also closes the settings panel, which start() opened to show the result, then goes on as
    // Close.
    case Done:
      if (settings) settings->setActive(false);
      [[fallthrough]];
    case Close:
      panel->setActive(false);
      keyboard(false);
      break;
    case Enter:
      if (view_ != View::Entry) show(View::Entry);
      else e.wantText(true);  // the field tapped again: the keyboard may have been put away
      break;
    case Clear:
      typed_.clear();
      showField();
      say("", true);
      e.wantText(true);  // the browser's field starts empty again too
      break;
    case Check:
      offer(typed_, false);
      break;
    case Back:
      show(View::Code);
      break;
    case Cancel:
      // Back to where the code or the file came from.
      show(pendingFile_ ? View::Code : View::Entry);
      pending_.clear();
      break;
    case Replace:
      // offer() fills pending_ on the way into the confirm view; from another view there is
      // nothing the user has agreed to write.
      if (view_ != View::Confirm) return;
      transfer::apply(pending_);
      // Read from the store after apply(), so it tells what the device holds now, and set before
      // loadScene() so that start() can find it.
      g_done = transfer::summary(transfer::effective(eng::store().all()));
      typed_.clear();
      pending_.clear();
      // Everything on screen shows the new progress: the map is built again.
      e.loadScene("main");
      break;
    case SaveFile: {
      bool ok = e.backend() && e.backend()->saveFile(transfer::kFileName, transfer::makeFile(eng::store().all()));
      std::string saved = std::string("Saved as ").append(transfer::kFileName).append(" in your downloads.");
      say(ok ? saved : std::string("This device cannot save files."), !ok);
      break;
    }
    case Copy: {
      const bool ok = e.backend() && e.backend()->copyText(transfer::makeCode(eng::store().all()));
      say(ok ? "Code copied." : "This device cannot copy text: write the code down.", !ok);
      break;
    }
    case OpenFile:
      // A pickFile() that succeeds says nothing here: the file's text comes in as a Typed::File
      // entry in update().
      if (!e.backend() || !e.backend()->pickFile()) say("This device cannot open files.", true);
      break;
  }
}

// Nothing is saved here. Text that cannot be read leaves the view and pending_ alone and shows the
// reason. Readable text becomes pending_, and pendingFile_ tells Cancel which view to go back to.
void transferPanel::offer(const std::string& from, bool fromFile) {
  transfer::Keys keys;
  std::string why;
  bool ok = fromFile ? transfer::readFile(from, keys, why) : transfer::readCode(from, keys, why);
  if (!ok) {
    say(why, true);
    return;
  }
  pending_ = keys;
  pendingFile_ = fromFile;
  const auto c = transfer::compare(transfer::effective(eng::store().all()), keys);
  show(View::Confirm);
  if (here) here->setText(std::string("On this device now\n").append(twoLines(c.here)));
  if (incoming)
    incoming->setText(std::string(fromFile ? "From the file\n" : "From the code\n").append(twoLines(c.incoming)));
  std::string warn;
  if (c.moreProgressHere()) {
    warn = "This device is further on: ";
    for (size_t i = 0; i < c.losses.size(); ++i) warn.append(i ? ", " : "").append(c.losses[i]);
    warn += ". Replacing loses that.";
  }
  if (warning) warning->setText(warn);
  if (replaceText) replaceText->setText(c.moreProgressHere() ? "REPLACE ANYWAY" : "REPLACE");
}

void transferPanel::update() {
  if (!panel) return;
  // The back action closed the settings panel: this one goes with it.
  if (panel->activeSelf() && settings && !settings->activeSelf()) {
    panel->setActive(false);
    keyboard(false);
  }
  const auto& typed = eng::E().typed();
  if (typed.empty() || !panel->activeSelf()) return;
  bool changed = false;
  // view_ is checked anew for each entry, because an offer() inside this loop can open the confirm
  // view; characters behind it are then skipped. A file is taken in whichever view is open.
  for (const eng::Engine::Typed& t : typed) {
    if (t.kind == eng::Engine::Typed::File) {
      offer(t.text, true);
      continue;
    }
    if (view_ != View::Entry) continue;
    switch (t.kind) {
      // Symbols are added one at a time, so a long paste is cut at kMaxTyped instead of being
      // refused whole.
      case eng::Engine::Typed::Chars:
        // Shown as read: look-alikes as their symbols, the rest left out.
        for (char ch : t.text)
          if (char sym = transfer::codeSymbol(ch); sym && typed_.size() < kMaxTyped) typed_ += sym;
        changed = true;
        break;
      case eng::Engine::Typed::Erase:
        if (!typed_.empty()) typed_.pop_back();
        changed = true;
        break;
      case eng::Engine::Typed::Enter:
        offer(typed_, false);
        break;
      case eng::Engine::Typed::File:
        break;
    }
  }
  if (changed) {
    showField();
    say("", true);
  }
}

void transferButton::onTap() {
  if (panel) panel->act(action);
}

}  // namespace game::transferui
