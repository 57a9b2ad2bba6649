/*
 * Checks the synthesizer through its usual path: JSON is parsed to ClipParams, RenderClip makes
 * samples, ToPcm16 turns them into 16-bit values and EncodeWav wraps those in a header. Two
 * hand-written clips, a one-shot and a loop, serve the tests of repeatability, silence at the ends
 * and the loop join. The last test renders the game's own clip list into a temporary folder and
 * checks the files and index written there. Tests share no state, as each parses or loads its own
 * parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tools/synth/clip_list.h"
#include "tools/synth/clip_params.h"
#include "tools/synth/dsp.h"
#include "tools/synth/render.h"
#include "tools/synth/wav.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSounds = std::string(ARDENFALL_SOURCE_DIR) + "/assets/sounds";

// A helper that returns a value cannot use ASSERT, so a parse failure is recorded with EXPECT and
// the caller goes on with default parameters. Later failures in the same test may then be mere
// consequences of this one.
synth::ClipParams Parse(const json& j) {
  auto r = synth::ParseClipParams(j, "test.json");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : synth::ClipParams{};
}

// A busy clip: every wave, noise colours, sweeps, filters, FM, drive and echo.
json BusyClip() {
  return json::parse(R"({
    "duration": 0.5, "peak": 0.9, "seed": 42, "variation": {"pitch": 0.1, "time": 0.1, "gain": 0.2},
    "echo": {"time": 0.07, "feedback": 0.5, "mix": 0.4},
    "layers": [
      {"wave": "saw", "freq": 300, "freq_end": 80, "filter": {"type": "lowpass", "cutoff": 3000, "cutoff_end": 300, "q": 4}},
      {"wave": "square", "freq": 900, "duty": 0.3, "length": 0.2, "fm_ratio": 1.5, "fm_index": 4, "fm_index_end": 0},
      {"wave": "noise", "color": "pink", "start": 0.1, "length": 0.3, "drive": 3, "filter": {"type": "highpass", "cutoff": 800}},
      {"wave": "noise", "color": "brown", "gain": 2, "env": {"attack": 0.0005, "decay": 0.05, "sustain": 0.5, "release": 0.1}},
      {"wave": "triangle", "freq": 200, "vibrato_rate": 6, "vibrato_depth": 0.05, "sweep": "linear", "freq_end": 400}
    ]})");
}

// At 120 beats a minute the 8 beats last 4 seconds. The pad's E5 starts at beat 7 and lasts 2
// beats, so it runs one beat past the end even before its release, which gives the loop test
// something to wrap.
json LoopClip() {
  return json::parse(R"({
    "loop": true, "tempo": 120, "beats": 8, "peak": 0.7, "seed": 9,
    "echo": {"time": 0.25, "feedback": 0.4, "mix": 0.3},
    "instruments": {
      "pad": {"layers": [{"wave": "saw", "detune": 7, "filter": {"cutoff": 1200}, "env": {"attack": 0.2, "release": 0.8}}]},
      "drum": {"pitched": false, "layers": [{"wave": "sine", "freq": 120, "freq_end": 50, "env": {"decay": 0.2, "sustain": 0, "release": 0.1}}]}
    },
    "tracks": [
      {"instrument": "pad", "notes": [[0, 4, ["A3", "C4", "E4"]], [4, 4, ["F3", "A3", "C4"]], [7, 2, "E5", 0.5]]},
      {"instrument": "drum", "repeat": 8, "every": 1, "notes": [[0, 0.5, "-"]]}
    ]})");
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  // A file that cannot be opened yields an empty vector, not an error, so callers check the size
  // before they read header fields.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
  // Little-endian and without a bounds check: at + 3 must lie inside b. Bytes 44 AC 00 00 (hex)
  // give 68 + 172 * 256 = 44100. The top byte is cast first because shifting a value of 0x80 or
  // more by 24 would overflow a signed int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(SynthRender, SameParametersGiveSameBytes) {
  for (const json& clip : {BusyClip(), LoopClip()}) {
    for (int variant : {1, 2, 7}) {
      // Parsed separately, so a change made to one set of parameters during rendering could not
      // leak into the other and hide a difference.
      synth::ClipParams a = Parse(clip), b = Parse(clip);
      auto first = synth::EncodeWav(synth::ToPcm16(synth::RenderClip(a, variant)), a.sampleRate);
      auto second = synth::EncodeWav(synth::ToPcm16(synth::RenderClip(b, variant)), b.sampleRate);
      EXPECT_EQ(first, second) << "variant " << variant;
    }
  }
}

TEST(SynthRender, VariantsDifferAndSeedsMatter) {
  synth::ClipParams p = Parse(BusyClip());
  auto v1 = synth::RenderClip(p, 1), v2 = synth::RenderClip(p, 2), v3 = synth::RenderClip(p, 3);
  EXPECT_NE(v1, v2);
  EXPECT_NE(v2, v3);
  json reseeded = BusyClip();
  // The variant stays at 1 and the rest of the clip is the same, so a difference in the samples
  // can come only from the seed.
  reseeded["seed"] = 43;
  EXPECT_NE(v1, synth::RenderClip(Parse(reseeded), 1));
}

TEST(SynthRender, WavHeaderDescribesTheSamples) {
  synth::ClipParams p = Parse(BusyClip());
  auto pcm = synth::ToPcm16(synth::RenderClip(p));
  auto wav = synth::EncodeWav(pcm, 44100);
  // An ASSERT, since the checks below read fixed offsets. The 44 bytes are 12 for the RIFF part,
  // 24 for the format chunk and 8 for the data chunk's tag and size.
  ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own tag and size field, 8 bytes together.
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(wav, 16), 16u);
  EXPECT_EQ(U16(wav, 20), 1);  // PCM
  EXPECT_EQ(U16(wav, 22), 1);  // mono
  EXPECT_EQ(U32(wav, 24), 44100u);
  // Bytes per second: 44100 samples of 2 bytes in one channel.
  EXPECT_EQ(U32(wav, 28), 88200u);
  EXPECT_EQ(U16(wav, 32), 2);
  EXPECT_EQ(U16(wav, 34), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(U32(wav, 40), pcm.size() * 2);
  ASSERT_GT(pcm.size(), 100u);
  // Sample 100 sits at byte 244. The cast to a signed type matters for negative samples: 0xFFFE
  // must compare as -2, not 65534.
  EXPECT_EQ(static_cast<std::int16_t>(U16(wav, 44 + 2 * 100)), pcm[100]);
}

// Every layer here is cut off by the end of its envelope or the clip; the ends must still be silent.
TEST(SynthRender, OneShotsStartAndEndInSilenceAndNeverClip) {
  json loud = BusyClip();
  loud["peak"] = 0.98;
  for (const json& clip : {BusyClip(), loud}) {
    synth::ClipParams p = Parse(clip);
    for (int variant = 1; variant <= 5; ++variant) {
      auto samples = synth::RenderClip(p, variant);
      auto pcm = synth::ToPcm16(samples);
      ASSERT_GT(pcm.size(), 10u);
      // 8 steps of 32767 are about 0.02 % of full scale.
      EXPECT_LE(std::abs(pcm.front()), 8);
      EXPECT_LE(std::abs(pcm.back()), 8);
      double peak = 0;
      for (double s : samples) peak = std::max(peak, std::abs(s));
      EXPECT_LE(peak, p.peak + 1e-9);
      // For the clip with peak 0.9, each variant must land above 0.45 and no higher than 0.9.
      EXPECT_GT(peak, p.peak * 0.5) << "variant gain stays within its range";
      // Compared as int, so -32768 counts as 32768 and fails too. A peak of 0.98 leaves room, at
      // about 32112.
      for (auto s : pcm) ASSERT_LT(std::abs(static_cast<int>(s)), 32767);
    }
  }
}

// A loop is played end to start: the join must be no bigger a step than the music makes anyway.
TEST(SynthRender, LoopJoinsWithoutAStep) {
  synth::ClipParams p = Parse(LoopClip());
  auto s = synth::RenderClip(p);
  // 8 beats of half a second at 22050 samples a second make 88200 samples. The ringing tail must
  // not lengthen the loop.
  ASSERT_EQ(s.size(), static_cast<size_t>(std::llround(4.0 * 22050)));
  double largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  // The pad's release rings past the end of the loop and must have wrapped to the start.
  double startEnergy = 0;
  // 200 samples are about 9 ms, when the pad's own first chord is still at the very start of its
  // 0.2 s attack.
  for (size_t i = 0; i < 200; ++i) startEnergy += std::abs(s[i]);
  EXPECT_GT(startEnergy, 0.5);
}

TEST(SynthRender, EnvelopeShape) {
  // The checks below trace attack 0.01, decay 0.1 to sustain 0.5, and release 0.2. At 0.06 the
  // decay is half done, so the level is 0.75; at 1.1 the release from 1.0 to 1.2 is half done, so
  // 0.5 has fallen to 0.25.
  synth::Envelope e{0.01, 0.0, 0.1, 0.5, 0.2, 1.0};
  EXPECT_DOUBLE_EQ(synth::EnvelopeLevel(e, 0.0, 1.0, 1.2), 0.0);
  EXPECT_NEAR(synth::EnvelopeLevel(e, 0.005, 1.0, 1.2), 0.5, 1e-9);
  EXPECT_NEAR(synth::EnvelopeLevel(e, 0.01, 1.0, 1.2), 1.0, 1e-9);
  EXPECT_NEAR(synth::EnvelopeLevel(e, 0.06, 1.0, 1.2), 0.75, 1e-9);
  EXPECT_NEAR(synth::EnvelopeLevel(e, 0.5, 1.0, 1.2), 0.5, 1e-9);
  EXPECT_NEAR(synth::EnvelopeLevel(e, 1.1, 1.0, 1.2), 0.25, 1e-9);
  EXPECT_DOUBLE_EQ(synth::EnvelopeLevel(e, 1.2, 1.0, 1.2), 0.0);
  // Released during the attack: falls from where it had got to.
  EXPECT_NEAR(synth::EnvelopeLevel(e, 0.007, 0.005, 0.009), 0.25, 1e-9);
}

// The command-line build renders the game's clips; rendering them again here must give the same
// bytes (another process, another moment) and the index must list them all.
TEST(SynthRender, GameClipsRenderTheSameInEveryProcess) {
  auto list = synth::LoadClipList(kSounds + "/clips.json");
  ASSERT_TRUE(list.ok()) << list.error();
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path out = fs::temp_directory_path() / ("synth_render_test_" + std::to_string(::getpid()));
  auto done = synth::RenderClipList(list.value(), kSounds, out.string());
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(done.value().clips, list.value().size());

  std::ifstream indexFile(out / "clips.json");
  json index = json::parse(indexFile);
  ASSERT_EQ(index.size(), list.value().size());
  // Index and list are compared by position, so the index must keep the list's order.
  for (size_t i = 0; i < index.size(); ++i) {
    const auto& clip = list.value()[i];
    EXPECT_EQ(index[i]["name"], clip.name);
    EXPECT_EQ(index[i]["group"], synth::GroupName(clip.name));
    // Exactly one of the two tells the catalog how to address the clip.
    if (clip.label.empty()) {
      EXPECT_EQ(index[i]["address"], clip.address);
      EXPECT_FALSE(index[i].contains("label"));
    } else {
      // On a non-const json, [] adds a missing key as null. Absence is therefore tested with
      // contains, on the key that [] has not touched.
      EXPECT_EQ(index[i]["label"], clip.label);
      EXPECT_FALSE(index[i].contains("address"));
    }
    auto bytes = ReadFile((out / index[i]["file"].get<std::string>()).string());
    ASSERT_GT(bytes.size(), 44u) << clip.name;
    EXPECT_EQ(U32(bytes, 40), index[i]["samples"].get<std::uint32_t>() * 2) << clip.name;
#ifdef ARDENFALL_RENDERED_SOUNDS
    auto built = ReadFile(std::string(ARDENFALL_RENDERED_SOUNDS) + "/" + index[i]["file"].get<std::string>());
    EXPECT_EQ(bytes, built) << clip.name << " differs from the build's rendering";
#endif
  }

  // A clip dropped from the list leaves no stale file behind.
  auto fewer = list.value();
  // Copied before pop_back, which destroys the element the name belongs to.
  std::string dropped = fewer.back().name;
  fewer.pop_back();
  ASSERT_TRUE(synth::RenderClipList(fewer, kSounds, out.string()).ok());
  EXPECT_FALSE(fs::exists(out / (dropped + ".wav")));
  fs::remove_all(out);
}

}  // namespace
