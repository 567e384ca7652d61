#include "maps/save_notice.h"

#include <string>
#include <utility>

#include "platform/sprites.h"
#include "platform/store.h"

namespace game {

namespace {
constexpr float kNoticeY = 3.62f;  // just under the top bar
constexpr int kRepairTicks = 8 * 60;  // the title card covers the first two seconds
}  // namespace

bool SaveNotice::repairTold_ = false;
std::string SaveNotice::told1_, SaveNotice::told2_;

void SaveNotice::resetStatics() {
  repairTold_ = false;
  told1_.clear();
  told2_.clear();
}

void SaveNotice::tellReward(std::string line1, std::string line2) {
  told1_ = std::move(line1);
  told2_ = std::move(line2);
}

void SaveNotice::start() {
  cam_ = eng::E().camera();
  follow();
  refresh();
}

void SaveNotice::follow() {
  // The map camera moves to the second map's page and back.
  if (cam_) {
    float x = cam_->position().x;
    if (x != camX_ || !seenAny_) {
      camX_ = x;
      eng::Vec3 p = panel->position();
      panel->setPosition({x, p.y, p.z});
    }
  }
}

void SaveNotice::refresh() {
  const eng::Store& s = eng::store();
  seen_ = s.statusVersion();
  seenAny_ = true;
  eng::Object* o = panel;
  if (s.waitingToOpen()) {
    // Two short lines: a long reason (an unusual error) stays on stderr.
    const std::string& why = s.openProblem();
    line1->setText(why.size() <= 26 ? "Can't open your save: " + why + "." : "Your save can't be opened right now.");
    line2->setText(s.saveRead() ? "Level " + std::to_string(s.getInt("level", 1)) +
                                      " read; your changes are kept until then."
                                : "Nothing in it could be read; changes are kept.");
    hideIn_ = -1;
    o->setActive(true);
  } else if (s.writesFailing()) {
    line1->setText("Progress can't be saved right now.");
    line2->setText("It is kept, and saved as soon as it can be.");
    hideIn_ = -1;
    o->setActive(true);
  } else if (s.salvaged() && !repairTold_) {
    repairTold_ = true;
    line1->setText("Your save was damaged and has been repaired.");
    line2->setText(s.salvagedValues() > 0 ? std::to_string(s.salvagedValues()) + " saved values were rescued."
                                          : "Nothing could be rescued: a fresh save was started.");
    hideIn_ = kRepairTicks;
    o->setActive(true);
  } else if (!told1_.empty()) {
    line1->setText(told1_);
    line2->setText(told2_);
    told1_.clear();
    told2_.clear();
    hideIn_ = kRepairTicks;
    o->setActive(true);
  } else if (hideIn_ > 0) {
    // A line still showing stays for its time.
  } else {
    hideIn_ = -1;
    o->setActive(false);
  }
}

void SaveNotice::update() {
  if (eng::store().statusVersion() != seen_) refresh();
  if (hideIn_ > 0 && --hideIn_ == 0) panel->setActive(false);
  follow();
}

eng::Object* buildSaveNotice(eng::Object* cam) {
  auto& e = eng::E();
  // The watcher stays active so it sees the store's status change while
  // the notice is hidden.
  eng::Object* watch = e.create("saveNoticeWatch");
  eng::Object* panel = e.create("saveNotice", watch);
  panel->setPosition({cam ? cam->position().x : 0, kNoticeY, -4.0f});
  eng::Object* box = e.create("saveNoticeBox", panel);
  box->setPosition(panel->position());
  box->setSprite(eng::findSprite("dim"));
  box->setLocalScale({5.55f / 6.2f, 0.86f / 10.8f, 1});
  box->setColor({1, 1, 1, 0.8f});
  box->setOrder(50);  // over the map and its bars, under the VIP panel (60) and the title card
  auto text = [&](const char* name, float dy) {
    eng::Object* t = e.create(name, panel);
    eng::TextStyle st;
    st.size = 0.19f;
    st.color = {1.0f, 0.93f, 0.78f, 1};
    st.outline = false;
    t->setTextStyle(st);
    t->setText("");
    t->setOrder(51);
    eng::Vec3 p = panel->position();
    t->setPosition({p.x, p.y + dy, p.z - 0.1f});
    return t;
  };
  auto* n = watch->add<SaveNotice>();
  n->panel = panel;
  n->line1 = text("saveNoticeLine1", 0.17f);
  n->line2 = text("saveNoticeLine2", -0.17f);
  panel->setActive(false);
  return watch;
}

}  // namespace game
