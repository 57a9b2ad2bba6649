/*
 * Turns clip parameters into samples by summing voices into one buffer of doubles. RenderClip
 * settles the variant's random factors, renders the clip's own layers and, for a loop, the notes
 * of its tracks; both go through RenderVoice, which adds samples by way of Target. Echo, offset
 * removal, peak scaling and the one-shot fades then run over the finished mix in that order,
 * because each changes what the next one measures. Randomness comes from seeds derived from the
 * clip's seed, so a render can be repeated.
 */
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/dsp.h"

namespace synth {
namespace {

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  Random r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull));
  return r.Next();
}

// Writes into a buffer of n samples; a loop wraps round, a one-shot drops what falls past the end.
struct Target {
  std::vector<double>& buffer;
  bool wrap;
  void Add(std::int64_t index, double value) {
    auto n = static_cast<std::int64_t>(buffer.size());
    if (wrap) {
      // C++ keeps the sign of a remainder, hence the correction: with n = 100, index 110 lands on
      // 10 and -1 on 99. The buffer must not be empty; RenderClip allocates at least one sample.
      index %= n;
      if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
      return;
    }
    buffer[static_cast<size_t>(index)] += value;
  }
};

// One sounding of a layer, with variant, note and detune already worked in. Callers fill it by
// position, so the order of the fields matters.
struct Voice {
  double freq;        // Hz at the start, pitch factors applied
  double freqEnd;     // Hz at the end
  double cutoffScale; // variants move the filter with the pitch
  double length;      // seconds, release included
  double noteOff;     // seconds
  double gain;
  std::uint64_t seed;
};

void RenderVoice(const Layer& layer, const Voice& v, int sampleRate, std::int64_t startSample, Target& out) {
  auto count = static_cast<std::int64_t>(std::llround(v.length * sampleRate));
  if (count <= 0) return;
  double rate = sampleRate;
  Oscillator osc;
  Oscillator modulator;
  NoiseSource noise(layer.color, v.seed);
  Biquad filter;
  const Filter& f = layer.filter;
  double cutoff0 = f.cutoff * v.cutoffScale;
  double cutoff1 = f.cutoffEnd.value_or(f.cutoff) * v.cutoffScale;
  filter.Set(f.type, cutoff0, f.q, rate);
  bool sweepFilter = f.type != FilterType::None && cutoff1 != cutoff0;
  double fmIndex1 = layer.fmIndexEnd.value_or(layer.fmIndex);
  double driveNorm = layer.drive > 0 ? std::tanh(layer.drive) : 1.0;
  // Leaves room for the attack when the release would swallow the whole voice. With length 0.01,
  // release 0.02 and attack 0.002, noteOff arrives as 0 and becomes 0.002.
  double noteOff = std::max(v.noteOff, std::min(layer.env.attack, v.length * 0.5));

  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double x = static_cast<double>(i) / static_cast<double>(count);
    // Halfway from 200 to 800 Hz the exponential sweep is at 400 and the linear one at 500.
    double freq = layer.sweep == Sweep::Exponential ? v.freq * std::pow(v.freqEnd / v.freq, x)
                                                    : v.freq + (v.freqEnd - v.freq) * x;
    if (layer.vibratoDepth > 0) freq *= 1.0 + layer.vibratoDepth * std::sin(2.0 * std::numbers::pi * layer.vibratoRate * t);
    double sample;
    if (layer.wave == Wave::Noise) {
      sample = noise.Next();
    } else {
      double offset = 0.0;
      if (layer.fmRatio > 0) {
        double index = layer.fmIndex + (fmIndex1 - layer.fmIndex) * x;
        // The index is in radians while the oscillator takes its offset in cycles, hence the
        // division by 2π.
        offset = index * modulator.Next(Wave::Sine, freq * layer.fmRatio, 0.5, rate, 0.0) / (2.0 * std::numbers::pi);
      }
      sample = osc.Next(layer.wave, freq, layer.duty, rate, offset);
    }
    // Refreshed every 16 samples to save the trigonometry; the first pass at i = 0 sets the
    // starting cutoff again.
    if (sweepFilter && i % 16 == 0) filter.Set(f.type, cutoff0 * std::pow(cutoff1 / cutoff0, x), f.q, rate);
    sample = filter.Process(sample);
    // Dividing by tanh(drive) keeps an input of 1 at 1, so more drive changes the shape rather
    // than the ceiling.
    if (layer.drive > 0) sample = std::tanh(sample * layer.drive) / driveNorm;
    out.Add(startSample + i, sample * v.gain * EnvelopeLevel(layer.env, t, noteOff, v.length));
  }
}

double Detuned(const Layer& l, double freq) { return freq * l.ratio * std::pow(2.0, l.detune / 1200.0); }

void RenderTracks(const ClipParams& c, Target& out) {
  double secondsPerBeat = 60.0 / c.tempo;
  for (size_t ti = 0; ti < c.tracks.size(); ++ti) {
    const Track& track = c.tracks[ti];
    const Instrument& inst = c.instruments.at(track.instrument);
    for (int rep = 0; rep < track.repeat; ++rep) {
      for (size_t ni = 0; ni < track.notes.size(); ++ni) {
        const Note& note = track.notes[ni];
        double at = (note.at + rep * track.every) * secondsPerBeat;
        double held = note.len * secondsPerBeat;
        auto start = static_cast<std::int64_t>(std::llround(at * c.sampleRate));
        // The single 0.0 only makes the loop run once for a drum; its pitch comes from l.freq. A
        // pitched note without frequencies makes no sound.
        std::vector<double> pitches = inst.pitched ? note.freqs : std::vector<double>{0.0};
        for (size_t pi = 0; pi < pitches.size(); ++pi) {
          for (size_t li = 0; li < inst.layers.size(); ++li) {
            const Layer& l = inst.layers[li];
            double f0 = Detuned(l, inst.pitched ? pitches[pi] : l.freq);
            // The sweep is kept as a ratio, so a layer written 440 to 220 ends at 440 when the
            // note is 880.
            double f1 = l.freqEnd ? f0 * (*l.freqEnd / l.freq) : f0;
            std::uint64_t seed = MixSeed(MixSeed(c.seed, ti * 7919 + li), (rep * 1000003ull + ni) * 31 + pi);
            // The release is added after the held time here, whereas RenderClip fits it inside the
            // layer's length.
            Voice v{f0, f1, 1.0, held + l.env.release, held, track.gain * note.velocity * l.gain, seed};
            RenderVoice(l, v, c.sampleRate, start, out);
          }
        }
      }
    }
  }
}

// Feedback delay; a loop runs it round the buffer three times so the tail of the end sounds at the start.
void ApplyEcho(const Echo& e, int sampleRate, bool loop, std::vector<double>& buf) {
  if (e.time <= 0 || buf.empty()) return;
  auto d = static_cast<size_t>(std::llround(e.time * sampleRate));
  size_t n = buf.size();
  if (d == 0 || d >= n) return;
  std::vector<double> wet(n, 0.0);
  int passes = loop ? 3 : 1;
  for (int p = 0; p < passes; ++p) {
    for (size_t i = 0; i < n; ++i) {
      if (i < d && !loop) continue;
      // In a loop the first d samples read from the end: with n = 100 and d = 30, i = 10 reads 80.
      // That part of wet is still zero on the first pass, so later passes carry the repeats round.
      size_t j = i >= d ? i - d : i + n - d;
      wet[i] = buf[j] + e.feedback * wet[j];
    }
  }
  for (size_t i = 0; i < n; ++i) buf[i] += e.mix * wet[i];
}

// Removes any slow offset (brown noise, asymmetric drive) that would make the ends jump.
void BlockDc(bool loop, std::vector<double>& buf) {
  double xPrev = 0, yPrev = 0;
  int passes = loop ? 2 : 1;
  std::vector<double> out(buf.size());
  // The second pass starts from the state left by the last sample, so a loop's start follows on
  // from its end; its results overwrite the first pass.
  for (int p = 0; p < passes; ++p) {
    for (size_t i = 0; i < buf.size(); ++i) {
      double y = buf[i] - xPrev + 0.995 * yPrev;
      xPrev = buf[i];
      yPrev = y;
      out[i] = y;
    }
  }
  buf.swap(out);
}

}  // namespace

std::vector<double> RenderClip(const ClipParams& c, int variant) {
  double pitch = 1.0, time = 1.0, gain = 1.0;
  std::uint64_t seed = c.seed;
  if (variant > 1) {
    // The order of these draws is part of the result: swapping or inserting one changes how
    // existing variants sound.
    Random r(MixSeed(c.seed, static_cast<std::uint64_t>(variant)));
    pitch = 1.0 + c.variation.pitch * r.Bipolar();
    time = 1.0 + c.variation.time * r.Bipolar();
    gain = 1.0 - c.variation.gain * r.Uniform();
    seed = r.Next();
  }
  double duration = c.loop ? c.duration : c.duration * time;
  auto n = static_cast<size_t>(std::llround(duration * c.sampleRate));
  std::vector<double> buf(std::max<size_t>(n, 1), 0.0);
  Target out{buf, c.loop};

  for (size_t li = 0; li < c.layers.size(); ++li) {
    const Layer& l = c.layers[li];
    double start = c.loop ? l.start : l.start * time;
    // The default uses the unscaled duration because time is applied afterwards. Duration 2, start
    // 0.5 and time 1.1 give 1.65 s from 0.55, ending at 2.2.
    double length = l.length.value_or(c.duration - l.start) * (c.loop ? 1.0 : time);
    double f0 = Detuned(l, l.freq) * pitch;
    double f1 = l.freqEnd ? Detuned(l, *l.freqEnd) * pitch : f0;
    Voice v{f0, f1, pitch, length, std::max(0.0, length - l.env.release), l.gain, MixSeed(seed, li)};
    RenderVoice(l, v, c.sampleRate, static_cast<std::int64_t>(std::llround(start * c.sampleRate)), out);
  }
  if (c.loop) RenderTracks(c, out);

  ApplyEcho(c.echo, c.sampleRate, c.loop, buf);
  BlockDc(c.loop, buf);

  double peak = 0.0;
  for (double s : buf) peak = std::max(peak, std::abs(s));
  // A silent mix is left alone, which avoids dividing by zero.
  if (peak > 0) {
    double scale = c.peak * gain / peak;
    for (double& s : buf) s *= scale;
  }
  if (!c.loop) {
    // Short fades pin the first and last samples to silence whatever the layers did.
    size_t in = std::min(buf.size() / 4, static_cast<size_t>(c.sampleRate / 1000));
    size_t outLen = std::min(buf.size() / 4, static_cast<size_t>(c.sampleRate / 200));
    for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (size_t i = 0; i < outLen; ++i) buf[buf.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(outLen);
    // Buffers under four samples get no fade from the loops above, so the ends are set here.
    if (!buf.empty()) buf.front() = buf.back() = 0.0;
  }
  return buf;
}

std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // NaN would pass through the clamp, so non-finite samples become silence first.
    double s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0, 1.0) : 0.0;
    pcm[i] = static_cast<std::int16_t>(std::lrint(s * 32767.0));
  }
  return pcm;
}

}  // namespace synth
