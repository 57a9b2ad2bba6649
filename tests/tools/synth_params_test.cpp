/*
 * Checks the readers for clip parameter files and clip lists, and the helpers that turn note names
 * into frequencies and clip names into groups. Two tables of bad input drive the parameterised
 * tests: each row pairs JSON text with a piece of the error it must cause, and runs as a test
 * named after its description. The plain tests cover good input, defaults and errors from real
 * files. Most tests pass already parsed JSON together with a file name that serves only for
 * messages, so only the file error test touches the disk.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/synth/clip_list.h"
#include "tools/synth/clip_params.h"

namespace {

using nlohmann::json;

// Googletest accepts only letters, digits and underscores in these names, so any other character
// becomes an underscore: "loop field on one-shot" gives "loop_field_on_one_shot". Names must also
// be unique within a table, so two descriptions may not differ in punctuation alone.
std::string CaseName(const char* what) {
  std::string name;
  // The cast is needed because `isalnum` is undefined for negative values, which a plain char can
  // hold.
  for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// Leaves out the sample rate and any end frequency on purpose, so the test that reads it can check
// what stands in for them.
const char* kGoodClip = R"({"duration": 0.2, "layers": [{"wave": "sine", "freq": 440, "env": {"release": 0.05}}]})";

// Each bad file must be refused with a message that names the file and the offending field.
struct BadParams {
  const char* what;
  // Must be well-formed JSON even though its content is wrong: the test parses it first, and a
  // syntax error would throw there before the reader under test is reached.
  const char* json;
  // Text that must occur somewhere in the error. It starts with the path to the field, with list
  // positions counted from 0, and may go on into the wording.
  const char* field;
};

class SynthBadParams : public ::testing::TestWithParam<BadParams> {};

TEST_P(SynthBadParams, RefusedNamingFileAndField) {
  // No such file exists or is needed; the name is only expected back at the front of the message.
  auto r = synth::ParseClipParams(json::parse(GetParam().json), "params/broken.json");
  ASSERT_FALSE(r.ok()) << GetParam().what;
  EXPECT_NE(r.error().find("params/broken.json: "), std::string::npos) << r.error();
  EXPECT_NE(r.error().find(GetParam().field), std::string::npos) << r.error();
}

// Some rows rest on sums. In "layer past the end", 0.5 + 0.6 = 1.1 exceeds the duration of 1. In
// "note past the loop", the pattern plays twice, 4 beats apart, so its note at beat 4 returns at 4
// + 4 = 8, where an 8-beat loop is already over. An empty layer {} is valid, so rows use it where
// the fault lies elsewhere: in "text for number" the first layer passes and the message names
// layers[1].
INSTANTIATE_TEST_SUITE_P(
    Table, SynthBadParams,
    ::testing::Values(
        BadParams{"no duration", R"({"layers": [{"wave": "sine"}]})", "duration: missing"},
        BadParams{"no layers", R"({"duration": 1})", "layers: missing"},
        BadParams{"empty layers", R"({"duration": 1, "layers": []})", "layers: expected a non-empty list"},
        BadParams{"typo", R"({"duration": 1, "layers": [{"wave": "sine", "env": {"atack": 0.1}}]})", "layers[0].env.atack: unknown field"},
        BadParams{"unknown wave", R"({"duration": 1, "layers": [{"wave": "sin"}]})", "layers[0].wave: expected one of"},
        BadParams{"text for number", R"({"duration": 1, "layers": [{}, {"freq": "440"}]})", "layers[1].freq: expected a number"},
        BadParams{"negative gain", R"({"duration": 1, "layers": [{"gain": -1}]})", "layers[0].gain: value -1"},
        BadParams{"clicking attack", R"({"duration": 1, "layers": [{"env": {"attack": 0}}]})", "layers[0].env.attack"},
        BadParams{"clicking release", R"({"duration": 1, "layers": [{"env": {"release": 0}}]})", "layers[0].env.release"},
        BadParams{"layer past the end", R"({"duration": 1, "layers": [{"start": 0.5, "length": 0.6}]})", "layers[0]: start + length"},
        BadParams{"odd sample rate", R"({"sample_rate": 48000, "duration": 1, "layers": [{}]})", "sample_rate: expected 22050 or 44100"},
        BadParams{"colour on a tone", R"({"duration": 1, "layers": [{"wave": "saw", "color": "pink"}]})", "layers[0].color"},
        BadParams{"filter without cutoff", R"({"duration": 1, "layers": [{"filter": {"type": "lowpass"}}]})", "layers[0].filter.cutoff: missing"},
        BadParams{"peak at full scale", R"({"duration": 1, "peak": 1.0, "layers": [{}]})", "peak: value 1"},
        BadParams{"loop field on one-shot", R"({"duration": 1, "tempo": 90, "layers": [{}]})", "tempo: only loops"},
        BadParams{"loop with duration", R"({"loop": true, "duration": 1, "tempo": 90, "beats": 4})", "duration: a loop's length"},
        BadParams{"loop without tempo", R"({"loop": true, "beats": 4})", "tempo: missing"},
        BadParams{"unknown instrument", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "b", "notes": []}]})", "tracks[0].instrument: no instrument named \"b\""},
        BadParams{"bad note name", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "a", "notes": [[0, 1, "A4"], [1, 1, "H4"]]}]})", "tracks[0].notes[1][2]"},
        BadParams{"bad chord note", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "a", "notes": [[0, 1, ["A4", "Q4"]]]}]})", "tracks[0].notes[0][2][1]"},
        BadParams{"zero-length note", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "a", "notes": [[0, 0, "A4"]]}]})", "tracks[0].notes[0][1]"},
        BadParams{"pitch on a drum", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"d": {"pitched": false, "layers": [{}]}},
                  "tracks": [{"instrument": "d", "notes": [[0, 1, "A4"]]}]})", "tracks[0].notes[0][2]: an unpitched"},
        BadParams{"timed instrument layer", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{"start": 1}]}},
                  "tracks": []})", "instruments.a.layers[0].start"},
        BadParams{"note past the loop", R"({"loop": true, "tempo": 90, "beats": 8, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "a", "repeat": 2, "every": 4, "notes": [[0, 1, "A4"], [4, 1, "A4"]]}]})", "tracks[0].notes[1][0]: starts at beat 8"},
        BadParams{"repeat without spacing", R"({"loop": true, "tempo": 90, "beats": 4, "instruments": {"a": {"layers": [{}]}},
                  "tracks": [{"instrument": "a", "repeat": 2, "notes": []}]})", "tracks[0].every"}),
    [](const auto& info) { return CaseName(info.param.what); });

// Separates what the file says from what the reader fills in: the release is the written 0.05,
// while the sample rate falls back to 22050.
TEST(SynthParams, GoodFileReadsWithDefaults) {
  auto r = synth::ParseClipParams(json::parse(kGoodClip), "good.json");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value().sampleRate, 22050);
  ASSERT_EQ(r.value().layers.size(), 1u);
  EXPECT_DOUBLE_EQ(r.value().layers[0].env.release, 0.05);
  // Without an end frequency the field stays empty rather than copying the start, so code using it
  // can tell that none was given.
  EXPECT_FALSE(r.value().layers[0].freqEnd.has_value());
}

TEST(SynthParams, FileErrorsNameTheFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("synth_params_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  std::string broken = (dir / "broken.json").string();
  // The text stops inside the layer list, so it fails as JSON before any field is looked at. The
  // temporary stream closes the file before it is loaded.
  std::ofstream(broken) << "{\"duration\": 0.2, \"layers\": [";
  auto r = synth::LoadClipParams(broken);
  ASSERT_FALSE(r.ok());
  // Compared whole, so the message must hold the full path as passed in and nothing more.
  EXPECT_EQ(r.error(), broken + ": not valid JSON");
  auto missing = synth::LoadClipParams((dir / "absent.json").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("absent.json: cannot open"), std::string::npos);
  fs::remove_all(dir);
}

// The values follow equal temperament with A4 at 440 Hz, where a semitone is a factor of 2^(1/12).
// C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.6256. C#4 and Db4 are two names for one
// pitch, and C-1 shows that the octave may be negative.
TEST(SynthParams, NoteNames) {
  struct Case {
    const char* name;
    double hz;
  };
  for (Case c : {Case{"A4", 440.0}, Case{"A3", 220.0}, Case{"C4", 261.6256}, Case{"C#4", 277.1826},
                 Case{"Db4", 277.1826}, Case{"Bb2", 116.5409}, Case{"E5", 659.2551}, Case{"C-1", 8.1758}}) {
    auto hz = synth::NoteFrequency(c.name);
    ASSERT_TRUE(hz.has_value()) << c.name;
    // The table is rounded to four decimals, so an exact comparison would fail.
    EXPECT_NEAR(*hz, c.hz, 1e-3) << c.name;
  }
  // In turn: nothing, no octave, a letter beyond G, a small letter, a sharp without an octave, a
  // two-digit octave, an unknown accidental, and the accidental before the letter.
  for (const char* bad : {"", "A", "H4", "a4", "A#", "A44", "Ax4", "#A4"}) EXPECT_FALSE(synth::NoteFrequency(bad)) << bad;
}

// The sound player files a clip under its name before the last underscore.
TEST(SynthClipList, GroupNames) {
  // Only the last underscore counts, so names with underscores of their own keep them, and a name
  // without any is its own group.
  EXPECT_EQ(synth::GroupName("Death_1"), "Death");
  EXPECT_EQ(synth::GroupName("BUTTON_Spring_Press_mono_2"), "BUTTON_Spring_Press_mono");
  EXPECT_EQ(synth::GroupName("Get_a_Star_1"), "Get_a_Star");
  EXPECT_EQ(synth::GroupName("Thunder"), "Thunder");
}

struct BadList {
  const char* what;
  const char* json;
  // Part of the expected error. Most messages call the entry by its clip name, as in
  // "Pain_1.label"; those for an unknown field or a name that is not text use its position, as in
  // "[0].lable".
  const char* message;
};

class SynthBadClipList : public ::testing::TestWithParam<BadList> {};

TEST_P(SynthBadClipList, Refused) {
  auto r = synth::ParseClipList(json::parse(GetParam().json), "clips.json");
  ASSERT_FALSE(r.ok()) << GetParam().what;
  EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// Together the rows fix what an entry must look like: a labelled clip is named by its group and a
// variant number from 1 up, no name appears twice, exactly one of label and address is given, and
// the parameter path neither is absolute nor climbs out with "..".
INSTANTIATE_TEST_SUITE_P(
    Table, SynthBadClipList,
    ::testing::Values(
        BadList{"not a list", R"({})", "clips.json: expected a list"},
        BadList{"no variant number", R"([{"name": "Death", "label": "sounds1", "params": "p.json"}])", "Death.name: expected <group>_<variant number>"},
        BadList{"word suffix", R"([{"name": "Death_mono", "label": "sounds1", "params": "p.json"}])", "Death_mono.name"},
        BadList{"variant 0", R"([{"name": "Death_0", "label": "sounds1", "params": "p.json"}])", "variant numbers start at 1"},
        BadList{"twice", R"([{"name": "Pain_1", "label": "sounds1", "params": "p.json"}, {"name": "Pain_1", "label": "sounds1", "params": "p.json"}])", "Pain_1.name: listed twice"},
        BadList{"unknown label", R"([{"name": "Pain_1", "label": "sounds4", "params": "p.json"}])", "Pain_1.label"},
        BadList{"label and address", R"([{"name": "Theme_1", "label": "sounds1", "address": "Assets/x.mp3", "params": "p.json"}])", "either a label or an address"},
        BadList{"neither", R"([{"name": "Theme_1", "params": "p.json"}])", "either a label or an address"},
        BadList{"escaping path", R"([{"name": "Pain_1", "label": "sounds1", "params": "../../etc/passwd"}])", "Pain_1.params"},
        BadList{"absolute path", R"([{"name": "Pain_1", "label": "sounds1", "params": "/etc/passwd"}])", "Pain_1.params"},
        BadList{"bad name char", R"([{"name": "Pain 1", "label": "sounds1", "params": "p.json"}])", "Pain 1.name: only letters"},
        BadList{"typo field", R"([{"name": "Pain_1", "lable": "sounds1", "params": "p.json"}])", "[0].lable: unknown field"},
        BadList{"text name", R"([{"name": 5, "label": "sounds1", "params": "p.json"}])", "[0].name: expected text"}),
    [](const auto& info) { return CaseName(info.param.what); });

// Three sources for the variant: the number in the name (Death_3 gives 3), an explicit field that
// wins over the name (ImpactFlesh_1 gives 4), and 1 for a clip with an address, whose name needs
// no number.
TEST(SynthClipList, VariantComesFromTheNameUnlessGiven) {
  auto r = synth::ParseClipList(json::parse(R"([
    {"name": "Death_3", "label": "sounds1", "params": "params/death.json"},
    {"name": "ImpactFlesh_1", "label": "sounds1", "params": "params/death.json", "variant": 4},
    {"name": "EnteringTheStronghold", "address": "Assets/Resources_moved/music/EnteringTheStronghold.mp3", "params": "params/theme.json"}
  ])"), "clips.json");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value()[0].variant, 3);
  EXPECT_EQ(r.value()[1].variant, 4);
  EXPECT_EQ(r.value()[2].variant, 1);
  // A clip with an address keeps an empty label, which is how other code can tell it from the
  // batched sounds.
  EXPECT_EQ(r.value()[2].label, "");
}

}  // namespace
