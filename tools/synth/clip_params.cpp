#include "tools/synth/clip_params.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace synth {
namespace {

using nlohmann::json;

// Thrown only inside this file and turned into a failed result at the entry points.
struct FieldError {
  std::string path;
  std::string message;
};

std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One JSON object with the path that names it in error messages.
class Fields {
 public:
  Fields(const json& j, std::string path, std::initializer_list<const char*> known) : j_(j), path_(std::move(path)) {
    if (!j_.is_object()) throw FieldError{path_.empty() ? "(top)" : path_, "expected an object"};
    std::set<std::string> allowed(known.begin(), known.end());
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (!allowed.count(it.key())) throw FieldError{Join(path_, it.key()), "unknown field"};
    }
  }

  bool Has(const char* key) const { return j_.contains(key); }
  const json& At(const char* key) const { return j_.at(key); }
  std::string PathOf(const char* key) const { return Join(path_, key); }

  double Number(const char* key, double fallback, double min, double max) const {
    if (!Has(key)) return fallback;
    return Required(key, min, max);
  }
  double Required(const char* key, double min, double max) const {
    if (!Has(key)) throw FieldError{PathOf(key), "missing"};
    const json& v = j_.at(key);
    if (!v.is_number()) throw FieldError{PathOf(key), "expected a number"};
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream msg;
      msg << "value " << d << " is outside " << min << " .. " << max;
      throw FieldError{PathOf(key), msg.str()};
    }
    return d;
  }
  std::optional<double> Optional(const char* key, double min, double max) const {
    if (!Has(key)) return std::nullopt;
    return Required(key, min, max);
  }
  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!j_.at(key).is_boolean()) throw FieldError{PathOf(key), "expected true or false"};
    return j_.at(key).get<bool>();
  }
  template <class E>
  E Choice(const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> options) const {
    if (!Has(key)) return fallback;
    const json& v = j_.at(key);
    std::string names;
    for (const auto& [name, value] : options) {
      if (v.is_string() && v.get<std::string>() == name) return value;
      names += names.empty() ? name : std::string(", ") + name;
    }
    throw FieldError{PathOf(key), "expected one of " + names};
  }

 private:
  const json& j_;
  std::string path_;
};

constexpr double kMaxSeconds = 120.0;
constexpr double kMaxHz = 20000.0;

Envelope ParseEnvelope(const json& j, const std::string& path) {
  Fields f(j, path, {"attack", "hold", "decay", "sustain", "release", "curve"});
  Envelope e;
  // A zero attack or release would step the signal: that is a click.
  e.attack = f.Number("attack", e.attack, 0.0005, kMaxSeconds);
  e.hold = f.Number("hold", e.hold, 0.0, kMaxSeconds);
  e.decay = f.Number("decay", e.decay, 0.0, kMaxSeconds);
  e.sustain = f.Number("sustain", e.sustain, 0.0, 1.0);
  e.release = f.Number("release", e.release, 0.001, kMaxSeconds);
  e.curve = f.Number("curve", e.curve, 0.1, 10.0);
  return e;
}

Filter ParseFilter(const json& j, const std::string& path) {
  Fields f(j, path, {"type", "cutoff", "cutoff_end", "q"});
  Filter flt;
  flt.type = f.Choice<FilterType>("type", FilterType::LowPass,
                                  {{"lowpass", FilterType::LowPass},
                                   {"highpass", FilterType::HighPass},
                                   {"bandpass", FilterType::BandPass}});
  flt.cutoff = f.Required("cutoff", 10.0, kMaxHz);
  flt.cutoffEnd = f.Optional("cutoff_end", 10.0, kMaxHz);
  flt.q = f.Number("q", flt.q, 0.1, 30.0);
  return flt;
}

Layer ParseLayer(const json& j, const std::string& path, bool inInstrument) {
  Fields f(j, path,
           {"wave", "color", "freq", "freq_end", "sweep", "ratio", "detune", "start", "length", "gain", "duty", "env",
            "filter", "vibrato_rate", "vibrato_depth", "fm_ratio", "fm_index", "fm_index_end", "drive"});
  Layer l;
  l.wave = f.Choice<Wave>("wave", Wave::Sine,
                          {{"sine", Wave::Sine},
                           {"triangle", Wave::Triangle},
                           {"square", Wave::Square},
                           {"saw", Wave::Saw},
                           {"noise", Wave::Noise}});
  l.color = f.Choice<NoiseColor>("color", NoiseColor::White,
                                 {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
  if (f.Has("color") && l.wave != Wave::Noise) throw FieldError{f.PathOf("color"), "only noise layers have a colour"};
  l.freq = f.Number("freq", l.freq, 1.0, kMaxHz);
  l.freqEnd = f.Optional("freq_end", 1.0, kMaxHz);
  l.sweep = f.Choice<Sweep>("sweep", Sweep::Exponential, {{"exp", Sweep::Exponential}, {"linear", Sweep::Linear}});
  l.ratio = f.Number("ratio", l.ratio, 0.01, 64.0);
  l.detune = f.Number("detune", l.detune, -2400.0, 2400.0);
  if (inInstrument && (f.Has("start") || f.Has("length"))) {
    throw FieldError{f.PathOf(f.Has("start") ? "start" : "length"), "instrument layers take their timing from the notes"};
  }
  l.start = f.Number("start", l.start, 0.0, kMaxSeconds);
  l.length = f.Optional("length", 0.001, kMaxSeconds);
  l.gain = f.Number("gain", l.gain, 0.0, 16.0);
  l.duty = f.Number("duty", l.duty, 0.01, 0.99);
  if (f.Has("env")) l.env = ParseEnvelope(f.At("env"), f.PathOf("env"));
  if (f.Has("filter")) l.filter = ParseFilter(f.At("filter"), f.PathOf("filter"));
  l.vibratoRate = f.Number("vibrato_rate", l.vibratoRate, 0.0, 100.0);
  l.vibratoDepth = f.Number("vibrato_depth", l.vibratoDepth, 0.0, 1.0);
  l.fmRatio = f.Number("fm_ratio", l.fmRatio, 0.0, 64.0);
  l.fmIndex = f.Number("fm_index", l.fmIndex, 0.0, 100.0);
  l.fmIndexEnd = f.Optional("fm_index_end", 0.0, 100.0);
  l.drive = f.Number("drive", l.drive, 0.0, 50.0);
  return l;
}

std::vector<Layer> ParseLayers(const json& j, const std::string& path, bool inInstrument) {
  if (!j.is_array() || j.empty()) throw FieldError{path, "expected a non-empty list of layers"};
  std::vector<Layer> layers;
  for (size_t i = 0; i < j.size(); ++i) layers.push_back(ParseLayer(j[i], Index(path, i), inInstrument));
  return layers;
}

double ParsePitch(const json& v, const std::string& path) {
  if (v.is_number()) {
    double hz = v.get<double>();
    if (!(hz >= 1.0 && hz <= kMaxHz)) throw FieldError{path, "frequency outside 1 .. 20000 Hz"};
    return hz;
  }
  if (v.is_string()) {
    if (auto hz = NoteFrequency(v.get<std::string>())) return *hz;
  }
  throw FieldError{path, "expected a note name such as \"A4\" or a frequency in Hz"};
}

// [at, len, pitch or chord or "-", velocity?]
Note ParseNote(const json& j, const std::string& path, bool pitched) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) throw FieldError{path, "expected [at, len, pitch, velocity?]"};
  Note n;
  if (!j[0].is_number() || j[0].get<double>() < 0) throw FieldError{Index(path, 0), "expected a beat ≥ 0"};
  if (!j[1].is_number() || j[1].get<double>() <= 0) throw FieldError{Index(path, 1), "expected a length > 0 beats"};
  n.at = j[0].get<double>();
  n.len = j[1].get<double>();
  const json& p = j[2];
  std::string pitchPath = Index(path, 2);
  if (!pitched) {
    if (!(p.is_string() && p.get<std::string>() == "-")) throw FieldError{pitchPath, "an unpitched instrument takes \"-\""};
  } else if (p.is_array()) {
    if (p.empty()) throw FieldError{pitchPath, "empty chord"};
    for (size_t i = 0; i < p.size(); ++i) n.freqs.push_back(ParsePitch(p[i], Index(pitchPath, i)));
  } else {
    n.freqs.push_back(ParsePitch(p, pitchPath));
  }
  if (j.size() == 4) {
    if (!j[3].is_number() || j[3].get<double>() < 0 || j[3].get<double>() > 4) {
      throw FieldError{Index(path, 3), "expected a velocity 0 .. 4"};
    }
    n.velocity = j[3].get<double>();
  }
  return n;
}

Track ParseTrack(const json& j, const std::string& path, const std::map<std::string, Instrument>& instruments) {
  Fields f(j, path, {"instrument", "gain", "repeat", "every", "notes"});
  Track t;
  if (!f.Has("instrument") || !f.At("instrument").is_string()) throw FieldError{f.PathOf("instrument"), "expected a name"};
  t.instrument = f.At("instrument").get<std::string>();
  auto inst = instruments.find(t.instrument);
  if (inst == instruments.end()) throw FieldError{f.PathOf("instrument"), "no instrument named \"" + t.instrument + "\""};
  t.gain = f.Number("gain", t.gain, 0.0, 16.0);
  t.repeat = static_cast<int>(f.Number("repeat", 1, 1, 1000));
  t.every = f.Number("every", 0.0, 0.0, 10000.0);
  if (t.repeat > 1 && t.every <= 0) throw FieldError{f.PathOf("every"), "a repeated track needs every > 0"};
  if (!f.Has("notes") || !f.At("notes").is_array()) throw FieldError{f.PathOf("notes"), "expected a list of notes"};
  const json& notes = f.At("notes");
  for (size_t i = 0; i < notes.size(); ++i) {
    t.notes.push_back(ParseNote(notes[i], Index(f.PathOf("notes"), i), inst->second.pitched));
  }
  return t;
}

ClipParams ParseTop(const json& j) {
  Fields f(j, "",
           {"sample_rate", "duration", "peak", "seed", "variation", "echo", "layers", "loop", "tempo", "beats",
            "instruments", "tracks"});
  ClipParams c;
  double rate = f.Number("sample_rate", c.sampleRate, 0, 1e6);
  if (rate != 22050 && rate != 44100) throw FieldError{"sample_rate", "expected 22050 or 44100"};
  c.sampleRate = static_cast<int>(rate);
  c.peak = f.Number("peak", c.peak, 0.01, 0.98);
  c.seed = static_cast<std::uint64_t>(f.Number("seed", 1, 0, 4294967295.0));
  c.loop = f.Bool("loop", false);
  if (f.Has("variation")) {
    Fields v(f.At("variation"), "variation", {"pitch", "time", "gain"});
    c.variation.pitch = v.Number("pitch", 0, 0, 0.5);
    c.variation.time = v.Number("time", 0, 0, 0.5);
    c.variation.gain = v.Number("gain", 0, 0, 0.5);
  }
  if (f.Has("echo")) {
    Fields e(f.At("echo"), "echo", {"time", "feedback", "mix"});
    c.echo.time = e.Required("time", 0.001, 5.0);
    c.echo.feedback = e.Number("feedback", c.echo.feedback, 0.0, 0.9);
    c.echo.mix = e.Number("mix", c.echo.mix, 0.0, 1.0);
  }

  if (c.loop) {
    if (f.Has("duration")) throw FieldError{"duration", "a loop's length is beats × 60 / tempo"};
    c.tempo = f.Required("tempo", 20.0, 400.0);
    c.beats = f.Required("beats", 1.0, 4096.0);
    c.duration = c.beats * 60.0 / c.tempo;
    if (c.duration > kMaxSeconds) throw FieldError{"beats", "loop longer than 120 s"};
    if (!f.Has("instruments")) throw FieldError{"instruments", "missing"};
    const json& insts = f.At("instruments");
    if (!insts.is_object()) throw FieldError{"instruments", "expected an object of named instruments"};
    for (auto it = insts.begin(); it != insts.end(); ++it) {
      std::string path = "instruments." + it.key();
      Fields fi(it.value(), path, {"layers", "pitched"});
      Instrument inst;
      inst.pitched = fi.Bool("pitched", true);
      if (!fi.Has("layers")) throw FieldError{fi.PathOf("layers"), "missing"};
      inst.layers = ParseLayers(fi.At("layers"), fi.PathOf("layers"), true);
      c.instruments.emplace(it.key(), std::move(inst));
    }
    if (!f.Has("tracks") || !f.At("tracks").is_array()) throw FieldError{"tracks", "expected a list of tracks"};
    const json& tracks = f.At("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
      c.tracks.push_back(ParseTrack(tracks[i], Index("tracks", i), c.instruments));
      const Track& t = c.tracks.back();
      // A note starting past the end would wrap round and sound somewhere it was not written.
      for (size_t n = 0; n < t.notes.size(); ++n) {
        double lastStart = t.notes[n].at + (t.repeat - 1) * t.every;
        if (lastStart >= c.beats) {
          throw FieldError{Index(Index(Index("tracks", i) + ".notes", n), 0),
                           "starts at beat " + std::to_string(lastStart) + ", past the loop's end"};
        }
      }
    }
    if (f.Has("layers")) c.layers = ParseLayers(f.At("layers"), "layers", false);
  } else {
    for (const char* loopOnly : {"tempo", "beats", "instruments", "tracks"}) {
      if (f.Has(loopOnly)) throw FieldError{loopOnly, "only loops (\"loop\": true) have this"};
    }
    c.duration = f.Required("duration", 0.005, kMaxSeconds);
    if (!f.Has("layers")) throw FieldError{"layers", "missing"};
    c.layers = ParseLayers(f.At("layers"), "layers", false);
  }
  for (size_t i = 0; i < c.layers.size(); ++i) {
    const Layer& l = c.layers[i];
    double end = l.start + l.length.value_or(c.duration - l.start);
    // A layer cut short by the end of the clip would stop mid-envelope: a click.
    if (l.start >= c.duration || end > c.duration + 1e-9) {
      throw FieldError{Index("layers", i), "start + length goes past the clip's duration"};
    }
  }
  return c;
}

}  // namespace

engine::Result<ClipParams> ParseClipParams(const json& j, const std::string& file) {
  try {
    return ParseTop(j);
  } catch (const FieldError& e) {
    return engine::fail(file + ": " + e.path + ": " + e.message);
  }
}

engine::Result<ClipParams> LoadClipParams(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::fail(path + ": cannot open the file");
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) return engine::fail(path + ": not valid JSON");
  return ParseClipParams(j, path);
}

std::optional<double> NoteFrequency(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  if (pos >= name.size()) return std::nullopt;
  int octave = 0;
  bool negative = name[pos] == '-';
  if (negative) ++pos;
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
  octave = (name[pos] - '0') * (negative ? -1 : 1);
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace synth
