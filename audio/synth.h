#pragma once
// The game's sounds, made by code: short, soft, mono 16-bit clips.
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

// Peak of every clip, as a fraction of full scale: quiet enough to repeat.
constexpr float kPeak = 0.30f;

// Mono samples of the named clip at `sampleRate`. `pitch` scales every
// frequency (1 = as designed). Unknown names give a short neutral blip.
// The same arguments always give the same samples.
std::vector<int16_t> synthClip(std::string_view name, int sampleRate, float pitch = 1.0f);

// Longest a clip of this name may last, in seconds.
float maxClipSeconds(std::string_view name);

// The chain sound climbs while the player extends a chain: each "up" within
// a moment of the previous chain sound goes one step higher, "down" steps
// back, a pause or a commit ("udar") starts again from the bottom.
class ChainPitch {
 public:
  static constexpr int kSteps = 8;
  static constexpr double kResetMs = 1500;
  // Step (0..kSteps-1) to play this clip at; always 0 for clips that do not
  // take part in the chain.
  int onClip(std::string_view name, double nowMs);
  // Pitch factor of a step (a major pentatonic scale upwards).
  static float factor(int step);

 private:
  int step_ = -1;
  double last_ = -1e18;
};

}  // namespace audio
