#include "garden_ambience.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mediagen {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRate = kAmbienceSampleRate;

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {  // uniform -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Leaves and air: low rumble plus a higher rustle, swelling in slow gusts whose periods
// divide the loop length, so the swell itself loops.
std::vector<float> Breeze() {
  const int fade = kAmbienceSampleRate / 2;
  const int total = kAmbienceFrames + fade;
  std::vector<double> raw(static_cast<std::size_t>(total));
  Noise n(0x51ee2u);
  double low1 = 0, low2 = 0, band1 = 0, band2 = 0;
  for (int i = 0; i < total; ++i) {
    const double w = n.Next();
    low1 += 0.05 * (w - low1);
    low2 += 0.05 * (low1 - low2);
    band1 += 0.35 * (w - band1);
    band2 += 0.2 * (band1 - band2);
    const double rustle = band1 - band2;  // a soft band around 1-2 kHz
    const double t = static_cast<double>(i % kAmbienceFrames) / kAmbienceFrames;
    const double gust = 0.55 + 0.25 * std::sin(2 * kPi * 2 * t) + 0.2 * std::sin(2 * kPi * 3 * t + 1.3);
    raw[static_cast<std::size_t>(i)] = (2.2 * low2 + 0.6 * rustle * gust) * gust;
  }
  std::vector<float> out(static_cast<std::size_t>(kAmbienceFrames));
  for (int i = 0; i < kAmbienceFrames; ++i) {
    double v = raw[static_cast<std::size_t>(i)];
    if (i < fade) {  // equal-power cross-fade from the overhang into the start
      const double a = static_cast<double>(i) / fade;
      v = v * std::sin(a * kPi / 2) + raw[static_cast<std::size_t>(kAmbienceFrames + i)] * std::cos(a * kPi / 2);
    }
    out[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  return out;
}

// One chirp: a sine gliding from f0 to f1 (Hz) with vibrato and a soft second harmonic,
// added at `start` (seconds) with wrap-around.
void Chirp(std::vector<float>& out, double start, double length, double f0, double f1, double vibrato, double amp) {
  const int n = static_cast<int>(length * kRate);
  const int first = static_cast<int>(start * kRate);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double f = f0 + (f1 - f0) * t + vibrato * std::sin(2 * kPi * 28.0 * i / kRate);
    phase += 2 * kPi * f / kRate;
    const double env = std::sin(kPi * t) * std::sin(kPi * t) * (1.0 - 0.3 * t);
    const double s = std::sin(phase) + 0.18 * std::sin(2 * phase);
    out[static_cast<std::size_t>((first + i) % kAmbienceFrames)] += static_cast<float>(amp * env * s);
  }
}

struct Rng {
  Noise n;
  double Range(double lo, double hi) { return lo + (hi - lo) * (n.Next() * 0.5 + 0.5); }
};

void Warble(std::vector<float>& out, Rng& r, double start, double amp) {
  double t = start;
  const int notes = static_cast<int>(r.Range(6, 10));
  for (int i = 0; i < notes; ++i) {
    const double len = r.Range(0.06, 0.13);
    const double f0 = r.Range(2600, 4300), f1 = f0 + r.Range(-900, 700);
    Chirp(out, t, len, f0, f1, r.Range(40, 160), amp * r.Range(0.7, 1.0));
    t += len + r.Range(0.03, 0.07);
  }
}

void TwoNoteCall(std::vector<float>& out, double start, double amp) {
  for (int i = 0; i < 6; ++i)
    Chirp(out, start + i * 0.24, 0.11, i % 2 ? 3650 : 4300, i % 2 ? 3500 : 4100, 20, amp);
}

void Trill(std::vector<float>& out, double start, double amp) {
  for (int i = 0; i < 14; ++i) Chirp(out, start + i * 0.045, 0.03, 5200, 4300, 0, amp * (1.0 - i * 0.03));
}

void Whistle(std::vector<float>& out, Rng& r, double start, double amp) {
  Chirp(out, start, 0.32, 1900, 2500, 30, amp);
  Chirp(out, start + 0.4, 0.18, 2600, 2300, 50, amp * 0.8);
  Chirp(out, start + 0.62, 0.25, r.Range(2000, 2200), 2900, 60, amp * 0.9);
}

}  // namespace

std::vector<float> SynthesiseGardenAmbience() {
  std::vector<float> out = Breeze();
  for (float& v : out) v *= 0.55f;
  std::vector<float> birds(out.size(), 0.0f);
  Rng r{Noise(0xb1e5u)};
  Warble(birds, r, 0.6, 0.32);
  TwoNoteCall(birds, 2.9, 0.12);       // a distant bird
  Whistle(birds, r, 4.5, 0.26);
  Trill(birds, 6.8, 0.14);
  Warble(birds, r, 8.1, 0.22);
  Whistle(birds, r, 10.55, 0.2);       // runs past the end and continues at the start
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += birds[i];
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (float& v : out) v *= 0.7f / peak;
  return out;
}

}  // namespace mediagen
