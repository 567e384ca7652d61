#include "audio/music.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kTau = 6.283185307179586;

// A note of a score: when (in beats), how long, which (MIDI number), as what.
struct Note {
  float beat;
  float beats;
  uint8_t midi;
  Tune::Kind kind;
};

// A note of a tune's melody (always the mallet).
struct LeadNote {
  float beat;
  float beats;
  uint8_t midi;
};

// A chord for a bar: three pad notes and the bass's root.
struct Bar {
  uint8_t pad[3];
  uint8_t bass;
};

// A bass note within each bar: when, how long, how far above the root.
struct BassHit {
  float beat;
  float beats;
  uint8_t above;
};

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr int kBeatsPerRound = kBars * kBeatsPerBar;

// A tune: its chords, the bass's pattern, an optional music-box arpeggio
// (eighths, by chord tone: 3 = the root an octave up) and the melody.
struct Score {
  float bpm;
  float gain;  // brings the loudest moment of the round to kMusicPeak
  const Bar* bars;
  std::vector<BassHit> bass;
  std::vector<int> arp;
  std::vector<LeadNote> lead;
};

// The map: F major at an easy walking pace, a hummed tune over slow pads.
// Chords F, Dm, Bb, C, F, Am, Bb, C7; the tunes keep to the pentatonic
// scale, so no note ever rubs against a chord.
Score mapScore() {
  static constexpr Bar kChords[kBars] = {{{57, 60, 64}, 41}, {{53, 57, 62}, 38}, {{53, 58, 62}, 46},
                                         {{55, 60, 64}, 48}, {{57, 60, 65}, 41}, {{55, 60, 64}, 45},
                                         {{57, 62, 65}, 46}, {{58, 60, 64}, 48}};
  return {80, 0.14f, kChords, {{0, 1.5f, 0}, {2, 1.5f, 7}}, {},
          {{0, 1, 72},   {1, 0.5, 69},    {1.5, 0.5, 72},  {2, 2, 77},   {4, 1, 74},     {5, 0.5, 72},
           {5.5, 0.5, 69}, {6, 2, 67},    {8, 0.5, 65},    {8.5, 0.5, 67}, {9, 1, 69},   {10, 1.5, 74},
           {11.5, 0.5, 72}, {12, 1.5, 72}, {13.5, 0.5, 67}, {14, 2, 69},  {16, 1, 72},    {17, 0.5, 77},
           {17.5, 0.5, 79}, {18, 2, 81},  {20, 0.5, 79},   {20.5, 0.5, 77}, {21, 1, 72}, {22, 2, 74},
           {24, 1, 77},  {25, 1, 74},     {26, 0.5, 72},   {26.5, 0.5, 74}, {27, 1, 72}, {28, 1, 69},
           {29, 1, 67},  {30, 2, 65}}};
}

// The boards: C major, a little livelier, a music-box arpeggio under a
// sparse tune. Chords C, Am, F, G, C, Em, F, G.
Score boardScore() {
  static constexpr Bar kChords[kBars] = {{{60, 64, 67}, 48}, {{57, 60, 64}, 45}, {{57, 60, 65}, 41},
                                         {{55, 59, 62}, 43}, {{60, 64, 67}, 48}, {{55, 59, 64}, 40},
                                         {{57, 60, 65}, 41}, {{55, 59, 62}, 43}};
  return {92, 0.138f, kChords, {{0, 1.5f, 0}, {2.5f, 0.5f, 0}, {3, 1, 7}}, {0, 1, 2, 3, 2, 1, 2, 1},
          {{0, 1.5, 76}, {1.5, 0.5, 79}, {2, 1, 76},  {3, 1, 74},  {4, 2, 72},   {6, 1, 69},
           {7, 1, 72},   {8, 1, 74},     {9, 1, 72},  {10, 2, 69}, {12, 2, 67},  {14, 2, 74},
           {16, 1, 76},  {17, 1, 79},    {18, 1.5, 81}, {19.5, 0.5, 79}, {20, 2, 76}, {22, 1, 74},
           {23, 1, 76},  {24, 1, 72},    {25, 1, 74}, {26, 1, 76}, {27, 1, 72},  {28, 3, 74}}};
}

// Every note of a score, in beats.
std::vector<Note> notesOf(const Score& s) {
  std::vector<Note> notes;
  for (int b = 0; b < kBars; ++b) {
    const Bar& bar = s.bars[b];
    const float at = static_cast<float>(b * kBeatsPerBar);
    for (uint8_t m : bar.pad) notes.push_back({at, kBeatsPerBar, m, Tune::Pad});
    for (const BassHit& h : s.bass)
      notes.push_back({at + h.beat, h.beats, static_cast<uint8_t>(bar.bass + h.above), Tune::Bass});
    for (size_t i = 0; i < s.arp.size(); ++i) {
      const int t = s.arp[i];
      const uint8_t m = static_cast<uint8_t>((t == 3 ? bar.pad[0] : bar.pad[t]) + 12);
      notes.push_back({at + 0.5f * static_cast<float>(i), 0.5f, m, Tune::Arp});
    }
  }
  for (const LeadNote& n : s.lead) notes.push_back({n.beat, n.beats, n.midi, Tune::Lead});
  return notes;
}



}  // namespace

bool isTune(std::string_view name) { return name == "map" || name == "board"; }

Tune::Tune(std::string_view name, int sampleRate) : rate_(sampleRate < 8000 ? 8000 : sampleRate) {
  if (rate_ >= 32000) {
    half_ = true;
    rate_ /= 2;
  }
  for (size_t i = 0; i < sine_.size(); ++i)
    sine_[i] = static_cast<float>(std::sin(kTau * static_cast<double>(i) / (1 << kTableBits)));
  // A gentle low-pass over the whole mix keeps the top end soft.
  lowpassK_ = static_cast<float>(1.0 - std::exp(-kTau * 3200.0 / rate_));
  if (!isTune(name)) return;
  const Score s = name == "map" ? mapScore() : boardScore();
  const double samplesPerBeat = rate_ * 60.0 / s.bpm;
  loop_ = static_cast<size_t>(std::lround(kBeatsPerRound * samplesPerBeat));
  for (const Note& n : notesOf(s)) {
    Event ev;
    ev.at = static_cast<size_t>(std::lround(n.beat * samplesPerBeat)) % loop_;
    ev.length = static_cast<size_t>(std::lround(n.beats * samplesPerBeat));
    ev.freq = static_cast<float>(440.0 * std::pow(2.0, (n.midi - 69) / 12.0));
    ev.kind = n.kind;
    events_.push_back(ev);
  }
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  master_ = s.gain;
}

void Tune::start(const Event& ev) {
  // A free voice, else the quietest one.
  Voice* v = &voices_[0];
  for (Voice& c : voices_) {
    if (!c.on) {
      v = &c;
      break;
    }
    if (c.amp < v->amp) v = &c;
  }
  auto stepOf = [&](double f) { return static_cast<uint32_t>(std::lround(f / rate_ * 4294967296.0)); };
  auto perSample = [&](double seconds) {
    return seconds <= 0 ? 0.0f : static_cast<float>(std::exp(-1.0 / (seconds * rate_)));
  };
  // How each kind of note sounds: up to two partials above the first (a
  // ratio of 0 for none), its level, attack and decays in seconds; the
  // partials fade with `brightFade` (0: they last as long as the note).
  struct Design {
    double ratio2, ratio3;
    float mix2, mix3, target, attack;
    double decay, release, brightFade;
  };
  static constexpr Design kDesigns[] = {
      // Pad: two slightly apart sines and a faint octave, a warm, slow swell.
      {1.0035, 2, 0.8f, 0.12f, 0.085f, 0.6f, 6.0, 0.5, 0},
      // Bass: round, with its octave so small speakers still carry it.
      {2, 0, 0.35f, 0, 0.30f, 0.012f, 0.55, 0.08, 0.25},
      // Lead: a soft mallet, the overtones fading first.
      {2, 3, 0.3f, 0.08f, 0.22f, 0.006f, 0.7, 0.25, 0.12},
      // Arp: a music box, quiet and short.
      {0, 3, 0, 0.12f, 0.075f, 0.003f, 0.28, 0.2, 0.06},
  };
  const Design& d = kDesigns[ev.kind];
  const double f = ev.freq;
  Voice nv;
  nv.on = true;
  nv.kind = ev.kind;
  nv.held = ev.length;
  nv.step1 = stepOf(f);
  nv.step2 = d.ratio2 > 0 ? stepOf(f * d.ratio2) : 0;
  nv.step3 = d.ratio3 > 0 ? stepOf(f * d.ratio3) : 0;
  nv.mix2 = d.mix2;
  nv.mix3 = d.mix3;
  nv.target = d.target;
  nv.attack = d.attack;
  nv.decay = perSample(d.decay);
  nv.release = perSample(d.release);
  nv.bright = 1;
  nv.brightDecay = d.brightFade > 0 ? perSample(d.brightFade) : 1.0f;
  // The attack as an increment per sample up to the target.
  nv.attack = nv.target / std::max(1.0f, nv.attack * static_cast<float>(rate_));
  *v = nv;
}

float Tune::next() {
  if (loop_ == 0) return 0;
  while (nextEvent_ < events_.size() && events_[nextEvent_].at == pos_) start(events_[nextEvent_++]);
  float mix = 0;
  const float scale = 1.0f / (1u << (32 - kTableBits));
  auto sine = [&](uint32_t phase) {
    uint32_t i = phase >> (32 - kTableBits);
    float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * scale;
    return sine_[i] + (sine_[i + 1] - sine_[i]) * frac;
  };
  for (Voice& v : voices_) {
    if (!v.on) continue;
    if (v.attack > 0) {
      v.amp += v.attack;
      if (v.amp >= v.target) {
        v.amp = v.target;
        v.attack = 0;
      }
    } else {
      v.amp *= v.held > 0 ? v.decay : v.release;
      if (v.amp < 1e-4f) {
        v.on = false;
        continue;
      }
    }
    if (v.held > 0) --v.held;
    v.bright *= v.brightDecay;
    float s = sine(v.phase1);
    if (v.step2) s += v.mix2 * v.bright * sine(v.phase2);
    if (v.step3) s += v.mix3 * v.bright * sine(v.phase3);
    v.phase1 += v.step1;
    v.phase2 += v.step2;
    v.phase3 += v.step3;
    mix += v.amp * s;
  }
  if (++pos_ >= loop_) {
    pos_ = 0;
    nextEvent_ = 0;
  }
  lowpass_ += lowpassK_ * (mix - lowpass_);
  return lowpass_ * master_;
}

float Tune::output() {
  if (!half_) return next();
  odd_ = !odd_;
  if (!odd_) return last_;
  float prev = last_;
  last_ = next();
  return 0.5f * (prev + last_);
}

void Tune::render(float* out, size_t n, float gain) {
  for (size_t i = 0; i < n; ++i) out[i] = output() * gain;
}

void Tune::render(int16_t* out, size_t n, float gainFrom, float gainTo) {
  float g = gainFrom * 32767.0f;
  const float step = n > 0 ? (gainTo - gainFrom) * 32767.0f / static_cast<float>(n) : 0.0f;
  for (size_t i = 0; i < n; ++i, g += step) {
    float v = output() * g;
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(v, -32767.0f, 32767.0f)));
  }
}

}  // namespace audio
