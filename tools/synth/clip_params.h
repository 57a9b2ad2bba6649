#pragma once

// What a sound is made of, as read from its parameter file (JSON). A one-shot clip is a mix of
// layers over a fixed duration; a loop adds instruments playing notes on a beat grid, whose tails
// wrap round to the start so the loop joins without a seam.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class Sweep { Exponential, Linear };

// Attack, hold, decay to the sustain level, then release to silence at the end of the layer.
struct Envelope {
  double attack = 0.002;
  double hold = 0.0;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.02;
  double curve = 1.0;  // > 1 bends decay and release towards a quick fall and long tail
};

struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 1000.0;
  std::optional<double> cutoffEnd;  // swept towards this over the layer
  double q = 0.707;
};

struct Layer {
  Wave wave = Wave::Sine;
  NoiseColor color = NoiseColor::White;
  double freq = 440.0;
  std::optional<double> freqEnd;
  Sweep sweep = Sweep::Exponential;
  double ratio = 1.0;   // multiplies the pitch (an instrument's octave or fifth layer)
  double detune = 0.0;  // cents
  double start = 0.0;   // seconds into the clip (one-shots only)
  std::optional<double> length;  // seconds; default: to the end of the clip
  double gain = 1.0;
  double duty = 0.5;
  Envelope env;
  Filter filter;
  double vibratoRate = 0.0;
  double vibratoDepth = 0.0;  // fraction of the pitch
  double fmRatio = 0.0;       // 0: no frequency modulation
  double fmIndex = 0.0;
  std::optional<double> fmIndexEnd;
  double drive = 0.0;  // tanh saturation amount; 0 leaves the signal clean
};

struct Echo {
  double time = 0.0;  // 0: no echo
  double feedback = 0.3;
  double mix = 0.3;
};

// How variant n > 1 of a group differs from variant 1: random factors drawn from the clip's seed.
struct Variation {
  double pitch = 0.0;  // up to ± this fraction
  double time = 0.0;
  double gain = 0.0;
};

struct Instrument {
  std::vector<Layer> layers;
  bool pitched = true;  // drums ignore the note's pitch and play their layers as written
};

struct Note {
  double at = 0.0;   // beats
  double len = 1.0;  // beats
  std::vector<double> freqs;  // one per voice of a chord; empty for unpitched instruments
  double velocity = 1.0;
};

struct Track {
  std::string instrument;
  double gain = 1.0;
  int repeat = 1;      // the notes are played this many times ...
  double every = 0.0;  // ... this many beats apart
  std::vector<Note> notes;
};

struct ClipParams {
  int sampleRate = 22050;
  double duration = 0.0;  // seconds; for a loop, beats × 60 / tempo
  double peak = 0.8;      // the mix is scaled so its largest sample reaches this fraction of full scale
  std::uint64_t seed = 1;
  Variation variation;
  Echo echo;
  std::vector<Layer> layers;

  bool loop = false;
  double tempo = 0.0;
  double beats = 0.0;
  std::map<std::string, Instrument> instruments;
  std::vector<Track> tracks;
};

// Reads parameters; errors read "<file>: <field path>: <what is wrong>".
engine::Result<ClipParams> ParseClipParams(const nlohmann::json& json, const std::string& file);
engine::Result<ClipParams> LoadClipParams(const std::string& path);

// Note names such as "A4" (440 Hz), "C#3", "Bb2"; nullopt when the text is no note.
std::optional<double> NoteFrequency(const std::string& name);

}  // namespace synth
