#pragma once
// The game's music, made by code like its sounds: a soft loop for the maps
// and one for the boards, rendered as they play (no recording is kept, so a
// tune costs a few kilobytes and no start-up time).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

// Peak of the music at full gain, as a fraction of full scale: well under
// the effects (kPeak), so they always sit on top.
constexpr float kMusicPeak = 0.12f;
// The music's gain while an effect sounds, and how fast it dips and comes
// back (seconds).
constexpr float kDuckGain = 0.45f;
constexpr float kDuckAttack = 0.03f;
constexpr float kDuckRelease = 0.45f;

// True for the names of the tunes: "map", "board".
bool isTune(std::string_view name);

class Tune {
 public:
  // An unknown name gives silence. The same name and rate always give the
  // same samples.
  Tune(std::string_view name, int sampleRate);
  // The next `n` samples written to `out`, their gain going from `gainFrom`
  // to `gainTo` (a dip under an effect without a step). Plays the loop
  // round and round; notes that ring over the end ring on into the start.
  void render(int16_t* out, size_t n, float gainFrom, float gainTo);
  // The same, as floats in -1..1.
  void render(float* out, size_t n, float gain);
  // Length of one round, in samples.
  size_t loopSamples() const { return loop_ * (half_ ? 2 : 1); }

  enum Kind : uint8_t { Pad, Bass, Lead, Arp };
  struct Event {
    size_t at;      // sample within the round
    size_t length;  // samples held
    float freq;
    Kind kind;
  };

 private:
  struct Voice {
    bool on = false;
    Kind kind = Pad;
    uint32_t phase1 = 0, phase2 = 0, phase3 = 0;
    uint32_t step1 = 0, step2 = 0, step3 = 0;
    float amp = 0, target = 0, attack = 0, decay = 1, release = 1;
    float bright = 0, brightDecay = 1, mix2 = 0, mix3 = 0;
    size_t held = 0;  // samples until the note is let go
  };
  static constexpr int kVoices = 24;
  static constexpr int kTableBits = 11;

  void start(const Event& ev);
  float next();
  float output();

  int rate_;
  std::vector<Event> events_;  // by start
  size_t loop_ = 0;
  size_t pos_ = 0;
  size_t nextEvent_ = 0;
  std::array<Voice, kVoices> voices_{};
  std::array<float, (1 << kTableBits) + 1> sine_{};
  float lowpass_ = 0, lowpassK_ = 1;
  float master_ = 0;
  // At 32 kHz and above the notes are made at half the rate and the samples
  // between are interpolated: the mix is low-passed well below that rate's
  // limit, and it halves the cost.
  bool half_ = false;
  bool odd_ = false;
  float last_ = 0;
};

}  // namespace audio
