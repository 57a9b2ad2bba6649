/*
 * Computes sound one sample at a time: a seeded generator drives the noise colours, a phase
 * accumulator makes the pitched waves, a second-order filter shapes a signal, and an envelope
 * function gives the level at a given time. Noise, oscillator and filter carry state between
 * calls, so each voice needs its own objects and has to step them once per sample, in order. The
 * envelope keeps no state.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double NoiseSource::Next() {
  double white = random_.Bipolar();
  switch (color_) {
    case NoiseColor::White:
      return white;
    case NoiseColor::Pink: {
      // Paul Kellet's economy filter: -3 dB per octave within about 0.05 dB.
      b_[0] = 0.99886 * b_[0] + white * 0.0555179;
      b_[1] = 0.99332 * b_[1] + white * 0.0750759;
      b_[2] = 0.96900 * b_[2] + white * 0.1538520;
      b_[3] = 0.86650 * b_[3] + white * 0.3104856;
      b_[4] = 0.55000 * b_[4] + white * 0.5329522;
      b_[5] = -0.7616 * b_[5] - white * 0.0168980;
      double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362;
      // Set after the sum, so this term adds the previous sample's white value; moving it up would
      // change the colour.
      b_[6] = white * 0.115926;
      return pink * 0.11;
    }
    case NoiseColor::Brown:
      // Leaky integration keeps the walk from drifting off.
      brown_ = 0.995 * brown_ + white * 0.1;
      return std::clamp(brown_ * 3.0, -1.0, 1.0);
  }
  return white;
}

namespace {

// Correction around a step of the naive wave (t = phase, dt = phase increment).
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap01(double x) { return x - std::floor(x); }

}  // namespace

double Oscillator::Next(Wave wave, double freq, double duty, double sampleRate, double phaseOffset) {
  double dt = std::min(freq / sampleRate, 0.5);
  double p = Wrap01(phase_ + phaseOffset);
  double out = 0.0;
  switch (wave) {
    case Wave::Sine:
      out = std::sin(2.0 * std::numbers::pi * p);
      break;
    case Wave::Triangle:
      out = 1.0 - 4.0 * std::abs(p - 0.5);
      break;
    case Wave::Saw:
      // At p = 0 the naive value is -1 and the correction is -1, giving 0, the middle of the jump.
      out = 2.0 * p - 1.0 - PolyBlep(p, dt);
      break;
    case Wave::Square:
      // The second correction belongs to the falling edge: its phase counts from duty, so p = duty
      // = 0.5 wraps to 0.
      out = (p < duty ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Wrap01(p - duty + 1.0), dt);
      break;
    case Wave::Noise:
      break;
  }
  phase_ = Wrap01(phase_ + dt);
  return out;
}

void Biquad::Set(FilterType type, double cutoff, double q, double sampleRate) {
  type_ = type;
  if (type == FilterType::None) return;
  double f = std::clamp(cutoff, 10.0, sampleRate * 0.45);
  double w = 2.0 * std::numbers::pi * f / sampleRate;
  double cw = std::cos(w), sw = std::sin(w);
  double alpha = sw / (2.0 * q);
  double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case FilterType::LowPass:
      b0 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      b2 = b0;
      break;
    case FilterType::HighPass:
      b0 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      b2 = b0;
      break;
    case FilterType::BandPass:  // constant 0 dB peak gain
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
    case FilterType::None:
      break;
  }
  // Only coefficients change here; the delayed samples stay, so a sweep can call this mid-voice
  // without a restart.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
  if (type_ == FilterType::None) return x;
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

namespace {

double HeldLevel(const Envelope& e, double t) {
  // Each stage takes its length off t, and a zero-length stage fails its test, so it never divides
  // by zero. Attack 0.002, hold 0, decay 0.1, sustain 0.5 and curve 1 give 0.75 at t = 0.052.
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.hold) return 1.0;
  t -= e.hold;
  if (t < e.decay) return e.sustain + (1.0 - e.sustain) * std::pow(1.0 - t / e.decay, e.curve);
  return e.sustain;
}

}  // namespace

double EnvelopeLevel(const Envelope& env, double t, double noteOff, double length) {
  if (t <= 0.0 || t >= length) return 0.0;
  if (t < noteOff) return HeldLevel(env, t);
  double releaseTime = length - noteOff;
  double x = releaseTime > 0 ? (t - noteOff) / releaseTime : 1.0;
  // Release starts from the level reached at noteOff, not from sustain, so a note let go during
  // its attack does not jump.
  return HeldLevel(env, noteOff) * std::pow(1.0 - x, env.curve);
}

}  // namespace synth
