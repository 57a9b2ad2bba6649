#pragma once

// The building blocks of a voice: a seeded random source, band-limited oscillators, coloured
// noise, a resonant filter and the envelope shape. Everything is plain arithmetic on doubles so
// the same parameters give the same samples on every run.

#include <cstdint>

#include "tools/synth/clip_params.h"

namespace synth {

// SplitMix64: tiny, fast and defined bit for bit (std distributions differ between libraries).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();        // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }

 private:
  std::uint64_t state_;
};

class NoiseSource {
 public:
  NoiseSource(NoiseColor color, std::uint64_t seed) : color_(color), random_(seed) {}
  double Next();

 private:
  NoiseColor color_;
  Random random_;
  double b_[7] = {};
  double brown_ = 0.0;
};

// Phase-accumulating oscillator; square and saw use PolyBLEP so high notes do not alias harshly.
class Oscillator {
 public:
  // freq in Hz for this sample; phaseOffset in cycles (for phase modulation).
  double Next(Wave wave, double freq, double duty, double sampleRate, double phaseOffset);

 private:
  double phase_ = 0.0;
};

// Biquad from the RBJ cookbook; coefficients are refreshed when the cutoff moves.
class Biquad {
 public:
  void Set(FilterType type, double cutoff, double q, double sampleRate);
  double Process(double x);

 private:
  FilterType type_ = FilterType::None;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelope level at time t of a voice that is released at noteOff and silent at length.
double EnvelopeLevel(const Envelope& env, double t, double noteOff, double length);

}  // namespace synth
