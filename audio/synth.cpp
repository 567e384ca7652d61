#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kTau = 6.283185307179586;

// Own noise source (LCG) so every build makes the same clip.
struct Noise {
  uint32_t s = 0x2545F491u;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

// Phase-accumulating sine, so pitch sweeps stay smooth.
struct Osc {
  double phase = 0;
  float sine(double freq, int rate) {
    phase += kTau * freq / rate;
    if (phase > kTau) phase -= kTau;
    return static_cast<float>(std::sin(phase));
  }
};

// Soft attack, exponential decay: no clicks at either end.
float env(double t, double attack, double tau) {
  if (t < 0) return 0;
  float a = t < attack ? static_cast<float>(t / attack) : 1.0f;
  a = a * a * (3 - 2 * a);  // smoothstep attack
  return a * static_cast<float>(std::exp(-(t > attack ? t - attack : 0) / tau));
}

struct Builder {
  int rate;
  float pitch;
  std::vector<float> buf;
  Builder(int r, float p, double seconds) : rate(r), pitch(p), buf(static_cast<size_t>(seconds * r), 0.0f) {}
  size_t size() const { return buf.size(); }
  double t(size_t i) const { return static_cast<double>(i) / rate; }
};

// Cat pop: a bubble-like sine that bends upward and dies fast.
void up(Builder& b) {
  Osc o, o2;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    double f = 620.0 * b.pitch * (1.0 + 0.45 * (1.0 - std::exp(-t / 0.018)));
    float e = env(t, 0.003, 0.032);
    b.buf[i] = e * (o.sine(f, b.rate) + 0.18f * o2.sine(2 * f, b.rate));
  }
}

// Stepping back: a short note sliding down.
void down(Builder& b) {
  Osc o, o2;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    double f = 560.0 * b.pitch * std::exp(-t * 2.2);
    float e = env(t, 0.006, 0.06);
    b.buf[i] = e * (o.sine(f, b.rate) + 0.25f * o2.sine(1.5 * f, b.rate));
  }
}

// Commit: a rising breath of filtered noise, then a low thump.
void udar(Builder& b) {
  Noise n;
  Osc thud;
  float lp = 0, lp2 = 0;
  const double hit = 0.11;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    // Whoosh: noise through a low-pass whose cutoff sweeps up to the hit.
    double cut = 300.0 + 2600.0 * std::min(1.0, t / hit);
    float k = static_cast<float>(1.0 - std::exp(-kTau * cut / b.rate));
    lp += k * (n.next() - lp);
    lp2 += k * (lp - lp2);
    float swell = t < hit ? static_cast<float>(std::pow(t / hit, 2.0)) : static_cast<float>(std::exp(-(t - hit) / 0.03));
    float whoosh = 0.9f * swell * lp2 * 2.5f;
    // Thud: a sine falling from 140 Hz to 45 Hz.
    double th = t - hit;
    float body = 0;
    if (th >= 0) {
      double f = (45.0 + 95.0 * std::exp(-th / 0.035)) * b.pitch;
      body = env(th, 0.002, 0.09) * thud.sine(f, b.rate);
    }
    b.buf[i] = whoosh + 1.1f * body;
  }
}

// Reward: two bright bell strikes a fourth apart.
void coin(Builder& b) {
  Osc a1, a2, b1, b2;
  const double second = 0.075;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    float first = t < second + 0.01 ? env(t, 0.002, 0.05) : 0.0f;
    if (t >= second) first *= static_cast<float>(std::max(0.0, 1.0 - (t - second) / 0.01));
    float s = first * (a1.sine(988 * b.pitch, b.rate) + 0.3f * a2.sine(988 * 2.76 * b.pitch, b.rate));
    float e2 = env(t - second, 0.002, 0.11);
    s += e2 * (b1.sine(1319 * b.pitch, b.rate) + 0.25f * b2.sine(1319 * 2.76 * b.pitch, b.rate));
    b.buf[i] = s;
  }
}

// Button: a tiny tick of noise and a short high sine.
void click(Builder& b) {
  Noise n;
  Osc o;
  float lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    lp += 0.35f * (n.next() - lp);
    b.buf[i] = env(t, 0.0008, 0.004) * lp * 1.4f + env(t, 0.001, 0.012) * o.sine(1500 * b.pitch, b.rate) * 0.7f;
  }
}

// Current level button breathing: barely there.
void pulse(Builder& b) {
  Osc o;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    b.buf[i] = env(t, 0.008, 0.018) * o.sine(880 * b.pitch, b.rate);
  }
}

// A soft note with a couple of harmonics, used by the tunes.
void note(Builder& b, double start, double freq, double tau, float gain) {
  Osc o1, o2, o3;
  size_t from = static_cast<size_t>(start * b.rate);
  for (size_t i = from; i < b.size(); ++i) {
    double t = b.t(i) - start;
    float e = env(t, 0.006, tau) * gain;
    double f = freq * b.pitch;
    b.buf[i] += e * (o1.sine(f, b.rate) + 0.3f * o2.sine(2 * f, b.rate) + 0.1f * o3.sine(3 * f, b.rate));
  }
}

// Win: C5 E5 G5, the last one ringing.
void win(Builder& b) {
  note(b, 0.00, 523.25, 0.09, 0.8f);
  note(b, 0.11, 659.25, 0.09, 0.8f);
  note(b, 0.22, 783.99, 0.16, 1.0f);
}

// Lose: G4 falling to E-flat 4, gently.
void lose(Builder& b) {
  note(b, 0.00, 392.00, 0.10, 0.9f);
  note(b, 0.17, 311.13, 0.12, 0.9f);
}

// Portal: airy noise and high partials sweeping upward, with shimmer.
void portal(Builder& b) {
  Noise n;
  Osc p1, p2, p3, trem;
  float lp = 0, hp = 0;
  double dur = static_cast<double>(b.size()) / b.rate;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    double u = t / dur;
    float shape = static_cast<float>(std::sin(3.14159265 * std::pow(u, 0.6)));  // swell and fade
    float raw = n.next();
    lp += 0.25f * (raw - lp);
    hp = raw - lp;  // thin, airy band
    double f = (700.0 + 1100.0 * u) * b.pitch;
    float tr = 0.65f + 0.35f * trem.sine(22.0, b.rate);
    float tone = p1.sine(f, b.rate) + 0.6f * p2.sine(f * 1.5, b.rate) + 0.4f * p3.sine(f * 2.01, b.rate);
    b.buf[i] = shape * (0.5f * hp + 0.35f * tr * tone);
  }
}

// Spin: a buzzy tone chopped faster and faster.
void spin(Builder& b) {
  Osc o1, o2, o3, chop;
  double dur = static_cast<double>(b.size()) / b.rate;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    double u = t / dur;
    double f = (170.0 + 90.0 * u) * b.pitch;
    float tone = o1.sine(f, b.rate) + 0.5f * o2.sine(2 * f, b.rate) + 0.33f * o3.sine(3 * f, b.rate);
    float c = 0.5f + 0.5f * chop.sine(28.0 + 40.0 * u, b.rate);
    float shape = static_cast<float>(std::sin(3.14159265 * u));
    b.buf[i] = shape * c * tone;
  }
}

void blip(Builder& b) {
  Osc o;
  for (size_t i = 0; i < b.size(); ++i) b.buf[i] = env(b.t(i), 0.004, 0.02) * o.sine(600 * b.pitch, b.rate);
}

struct Design {
  std::string_view name;
  double seconds;
  float peak;  // relative to kPeak
  void (*make)(Builder&);
};

constexpr Design kDesigns[] = {
    {"up", 0.13, 0.85f, up},         {"down", 0.20, 0.8f, down},     {"udar", 0.34, 1.0f, udar},
    {"coin", 0.38, 0.8f, coin},      {"click", 0.05, 0.6f, click},   {"pulse", 0.07, 0.35f, pulse},
    {"win", 0.58, 1.0f, win},        {"lose", 0.40, 0.9f, lose},     {"portal", 0.40, 0.8f, portal},
    {"spin", 0.30, 0.7f, spin},
};
constexpr Design kBlip{"", 0.08, 0.6f, blip};

const Design& design(std::string_view name) {
  for (const Design& d : kDesigns)
    if (d.name == name) return d;
  return kBlip;
}

}  // namespace

float maxClipSeconds(std::string_view name) { return name == "win" ? 0.6f : 0.4f; }

std::vector<int16_t> synthClip(std::string_view name, int sampleRate, float pitch) {
  if (sampleRate < 8000) sampleRate = 8000;
  if (!(pitch > 0.1f && pitch < 10.0f)) pitch = 1.0f;
  const Design& d = design(name);
  Builder b(sampleRate, pitch, d.seconds);
  d.make(b);

  // Short fades at both ends so no clip starts or stops on a step.
  size_t n = b.size();
  size_t fadeIn = std::min(n / 4, static_cast<size_t>(sampleRate * 0.001));
  size_t fadeOut = std::min(n / 4, static_cast<size_t>(sampleRate * 0.008));
  for (size_t i = 0; i < fadeIn; ++i) b.buf[i] *= static_cast<float>(i) / fadeIn;
  for (size_t i = 0; i < fadeOut; ++i) b.buf[n - 1 - i] *= static_cast<float>(i) / fadeOut;

  float peak = 0;
  for (float v : b.buf) peak = std::max(peak, std::fabs(v));
  float gain = peak > 0 ? kPeak * d.peak * 32767.0f / peak : 0.0f;
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lrint(b.buf[i] * gain));
  return out;
}

int ChainPitch::onClip(std::string_view name, double nowMs) {
  bool recent = nowMs - last_ < kResetMs;
  if (name == "up") {
    step_ = recent ? std::min(step_ + 1, kSteps - 1) : 0;
    last_ = nowMs;
    return step_;
  }
  if (name == "down") {
    // The falling note sounds from the step being left.
    int s = recent && step_ > 0 ? step_ : 0;
    step_ = recent ? std::max(step_ - 1, 0) : 0;
    last_ = nowMs;
    return s;
  }
  if (name == "udar") {
    step_ = -1;
    last_ = -1e18;
  }
  return 0;
}

float ChainPitch::factor(int step) {
  static constexpr int kSemis[kSteps] = {0, 2, 4, 7, 9, 12, 14, 16};
  if (step < 0) step = 0;
  if (step >= kSteps) step = kSteps - 1;
  return static_cast<float>(std::pow(2.0, kSemis[step] / 12.0));
}

}  // namespace audio
