#pragma once
// Help and settings around the scenes: the settings panel and its gears, the
// back action's rules, the chain boards' guidance and hint, and first-time
// notes.
#include <string>
#include <vector>

#include "board/guide.h"
#include "platform/engine.h"
#include "progress/settings.h"
#include "scenes/build.h"

namespace game::guideui {

void defineSprites();

// The settings panel, centred on the scene's camera in front of every other
// panel; inactive until a gear opens it.
eng::Object* buildSettingsPanel();
// A gear button that opens the panel.
eng::Object* buildGear(std::string_view name, eng::Vec3 pos, float scale, int order, eng::Object* panel,
                       eng::Object* parent = nullptr);
// The scene's back rules, in order (see backKey).
void buildBackKey(std::vector<backKey::Rule> rules);
// True between a win on the board object `name` (of class B) and its victory
// screen. Back does nothing then: the board is decided and the screen
// follows by itself, so no pause panel opens over a won board.
template <class B>
bool wonAndWaiting(const char* name) {
  eng::Object* o = eng::E().find(name);
  const B* b = o ? o->template get<B>() : nullptr;
  return b && b->key_stop >= 0;
}

// A plate with one or two lines of help, shown until the first press when
// `key` is given (and then never again), or driven by its owner otherwise.
eng::Object* buildNote(std::string_view name, std::string_view text, eng::Vec3 pos, int order,
                       const std::string& key = "");

// A card that goes at the first press (or tap) on it.
class hideOnPress : public eng::Behaviour {
 public:
  void onPress() override { object()->setActive(false); }
  void onTap() override { object()->setActive(false); }
};

// The glowing rings of the hint (and of the guidance's chain).
inline constexpr int kRingOrder = 40;

template <class B>
chainHelp<B>* buildChainHelp(bool guidance, std::vector<eng::Object*> covers) {
  using namespace build;
  eng::Object* o = eng::E().create("chainHelp");
  auto* h = o->add<chainHelp<B>>();
  for (int i = 0; i < guide::kMaxChain; ++i) {
    h->ring[i] = sprite("hintRing" + std::to_string(i), "hint_ring", {0, 0, -0.2f}, 1.0f, kRingOrder);
    h->ring[i]->setActive(false);
  }
  for (size_t i = 0; i < covers.size() && i < 3; ++i) h->cover[i] = covers[i];
  h->guidance = guidance;
  if (guidance) {
    h->hand = sprite("guideHand", "hand", {0, 0, -1}, 1.0f, kRingOrder + 2);
    h->hand->setActive(false);
    h->note = buildNote("guideNote",
                        "Make chains as long as you can: long chains hit much harder! "
                        "Collect both goals before the moves run out.",
                        {0.06f, 1.05f, -1.5f}, kRingOrder + 1);
    // A little wider than the board's plate, so the cat slots under it do not
    // peek out at its ends; the text keeps its own proportions.
    h->note->setLocalScale({1.08f, 1.0f, 1.0f});
    if (eng::Object* text = h->note->child("guideNoteText")) text->setLocalScale({1.0f / 1.08f, 1.0f, 1.0f});
    h->note->setActive(false);
  }
  return h;
}

}  // namespace game::guideui
