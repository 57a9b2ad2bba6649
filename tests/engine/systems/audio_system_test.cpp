/*
 * Drives the audio system, its emitters and its mixer without a world, passing explicit time steps
 * to update() so that fades and clip ends fall at known moments. An emitter's settings, the
 * mixer's group chain and the listener combine into a gain, which the headless device records at
 * the start of a sound and again as updates change it. The file tests then feed small hand-built
 * byte sequences to the loader and the header parser.
 */
#include "engine/audio/audio_system.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/sound_file.h"
#include "engine/headless/headless_audio_device.h"

namespace engine {
namespace {

// The device has eight voices, which the priority test fills completely. The raw device pointer is
// owned by the system and dangles once the system is reset.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto d = std::make_unique<HeadlessAudioDevice>(8);
        device = d.get();
        system = std::make_unique<AudioSystem>(std::move(d));
    }
    HeadlessAudioDevice* device;
    std::unique_ptr<AudioSystem> system;
    AudioClipPtr hit = HeadlessAudioDevice::makeClip("hit_1", 0.5f);
    AudioClipPtr music = HeadlessAudioDevice::makeClip("theme", 60.0f);

    // Needs at least one recorded play, because back() on an empty list is undefined. It gives the
    // gain at the start of the sound, not the present one.
    float lastGain() { return device->plays().back().gain; }
};

// --- roll-off: the battle pool's sources fade linearly from 0.45 W to W.

struct RolloffCase {
    float distance;
    float spatialBlend;
    float expected;
};

class AudioRolloffTest : public AudioTest, public ::testing::WithParamInterface<RolloffCase> {};

// Between the two distances the gain is (max - d) / (max - min). With min 9 and max 20, a distance
// of 14.5 gives 5.5 / 11 = 0.5. Spatial blend mixes that with the flat gain of 1, so a blend of
// 0.5 gives 0.75.
TEST_P(AudioRolloffTest, LinearRolloffBetweenMinAndMaxDistance) {
    const float W = 20.0f;
    SoundEmitter e(system.get());
    e.settings().rolloff = RolloffMode::Linear;
    e.settings().minDistance = 0.45f * W;
    e.settings().maxDistance = W;
    e.settings().spatialBlend = GetParam().spatialBlend;
    // Both positions are set before the sound starts, because the gain checked is the one recorded
    // at that moment and no update follows.
    system->setListenerPosition({100.0f, 3.0f});
    e.settings().position = {100.0f - GetParam().distance, 3.0f};  // left of the listener
    e.playOneShot(hit, 1.0f);
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_NEAR(lastGain(), GetParam().expected, 1e-5f);
    // Pan has a side only when the source is both positioned and away from the listener; the flat
    // and zero-distance cases are left out.
    if (GetParam().spatialBlend > 0.0f && GetParam().distance > 0.0f) {
        EXPECT_LT(device->plays().back().pan, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, AudioRolloffTest,
                         ::testing::Values(RolloffCase{0.0f, 1.0f, 1.0f},     // on the listener
                                           RolloffCase{9.0f, 1.0f, 1.0f},     // exactly min
                                           RolloffCase{14.5f, 1.0f, 0.5f},    // half way
                                           RolloffCase{19.0f, 1.0f, 1.0f / 11.0f},
                                           RolloffCase{20.0f, 1.0f, 0.0f},    // exactly max
                                           RolloffCase{50.0f, 1.0f, 0.0f},    // beyond
                                           RolloffCase{50.0f, 0.0f, 1.0f},    // flat source ignores distance
                                           RolloffCase{14.5f, 0.5f, 0.75f})); // half positioned

TEST_F(AudioTest, MovingEmitterChangesTheGainOfWhatItPlays) {
    SoundEmitter e(system.get());
    e.settings().clip = music;
    e.settings().spatialBlend = 1.0f;
    e.settings().rolloff = RolloffMode::Linear;
    e.settings().minDistance = 0.0f;
    e.settings().maxDistance = 10.0f;
    e.play();
    VoiceId v = device->plays().back().voice;
    EXPECT_FLOAT_EQ(device->voice(v)->gain, 1.0f);
    e.settings().position = {5.0f, 0.0f};
    // Changing the settings does not reach the sounding voice by itself; the update works out the
    // gain again, here 1 - 5 / 10 = 0.5.
    system->update(0.016f);
    EXPECT_FLOAT_EQ(device->voice(v)->gain, 0.5f);
    EXPECT_GT(device->voice(v)->pan, 0.0f) << "right of the listener";
}

// --- groups and snapshots

struct GroupCase {
    float master;
    float parent;
    float group;
    float listener;
    float sourceVolume;
    float expected;
};

class AudioGroupTest : public AudioTest, public ::testing::WithParamInterface<GroupCase> {};

// Every factor multiplies, so five halves give 0.5 to the fifth power, 0.03125. A single zero
// anywhere silences the sound, and a source volume of 1.5 comes through as 1.5, so the gain is not
// capped at 1.
TEST_P(AudioGroupTest, GainIsTheProductOfGroupChainListenerAndSource) {
    AudioMixer& mixer = system->mixer();
    // Group 0 is the master, which a new mixer already has. The two groups added below form a
    // chain under it: the second names the first as its parent.
    mixer.setVolume(0, GetParam().master);
    int effects = mixer.addGroup("Effects", 0, GetParam().parent);
    int duck = mixer.addGroup("DUCK1", effects, GetParam().group);
    system->setListenerVolume(GetParam().listener);
    SoundEmitter e(system.get());
    e.settings().outputGroup = duck;
    e.settings().volume = GetParam().sourceVolume;
    e.playOneShot(hit, 1.0f);
    EXPECT_NEAR(lastGain(), GetParam().expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioGroupTest,
                         ::testing::Values(GroupCase{1, 1, 1, 1, 1, 1}, GroupCase{0.5f, 1, 1, 1, 1, 0.5f},
                                           GroupCase{1, 0.5f, 0.5f, 1, 1, 0.25f}, GroupCase{1, 1, 1, 0, 1, 0},
                                           GroupCase{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.03125f},
                                           GroupCase{1, 1, 0, 1, 1, 0}, GroupCase{1, 1, 1, 1, 1.5f, 1.5f}));

TEST_F(AudioTest, SnapshotFadesOnUnscaledTimeAndOnlyMovesNamedGroups) {
    AudioMixer& m = system->mixer();
    int musicGroup = m.addGroup("Music");
    int ui = m.addGroup("UI");
    m.addSnapshot("MusicWithEffects", {{musicGroup, 1.0f}, {ui, 1.0f}});
    m.addSnapshot("EffectsWithNoMusic", {{musicGroup, 0.0f}});
    // A duration of zero applies the snapshot at once, without an update. The UI volume is set by
    // hand after it, because the snapshot would otherwise put it back to 1.
    ASSERT_TRUE(m.transitionTo("MusicWithEffects", 0.0f));
    m.setVolume(ui, 0.8f);

    SoundEmitter theme(system.get());
    theme.settings().clip = music;
    theme.settings().outputGroup = musicGroup;
    theme.play();
    VoiceId v = device->plays().back().voice;

    ASSERT_TRUE(m.transitionTo("EffectsWithNoMusic", 0.5f));
    // Half of the 0.5 s fade has passed, so the music is half way from 1 to 0.
    system->update(0.25f);
    EXPECT_NEAR(device->voice(v)->gain, 0.5f, 1e-5f);
    EXPECT_TRUE(m.transitioning());
    system->update(0.25f);
    EXPECT_NEAR(device->voice(v)->gain, 0.0f, 1e-6f);
    EXPECT_FALSE(m.transitioning());
    EXPECT_FLOAT_EQ(m.volume(ui), 0.8f) << "not named by the snapshot";
    EXPECT_EQ(m.currentSnapshot(), "EffectsWithNoMusic");
    // An unknown name returns false and leaves the current snapshot in place.
    EXPECT_FALSE(m.transitionTo("NoSuchSnapshot", 1.0f));
    EXPECT_EQ(m.currentSnapshot(), "EffectsWithNoMusic");
}

TEST_F(AudioTest, MixerFromJsonAndItsErrors) {
    auto ok = AudioMixer::fromJson(R"({"groups":[{"name":"Music"},{"name":"Effects"},{"name":"DUCK1","parent":"Effects","volume":0.5}],
        "snapshots":{"Quiet":{"Music":0,"Effects":0.5}}, "startSnapshot":"Quiet"})", "mixer.json");
    ASSERT_TRUE(ok.ok()) << ok.error();
    // The start snapshot is already applied when loading returns: it sets Effects to 0.5, and the
    // child's own 0.5 makes 0.25.
    EXPECT_FLOAT_EQ(ok->effectiveVolume(ok->findGroup("DUCK1")), 0.25f);
    EXPECT_FLOAT_EQ(ok->volume(ok->findGroup("Music")), 0.0f);

    // Each message is only a fragment to look for, so the wording around it may change. The cases
    // cover broken syntax, wrong shapes, and names that are missing, repeated or unknown.
    struct Bad {
        const char* json;
        const char* message;
    } bad[] = {
        {"[1]", "not a JSON object"},
        {"{oops", "not a JSON object"},
        {R"({"groups":[{"volume":1}]})", "groups[0] needs a \"name\""},
        {R"({"groups":[{"name":"A","parent":"B"}]})", "parent \"B\""},
        {R"({"groups":[{"name":"A"},{"name":"A"}]})", "named twice"},
        {R"({"snapshots":{"S":{"Nope":1}}})", "unknown group \"Nope\""},
        {R"({"startSnapshot":"S"})", "startSnapshot"},
        {R"({"ducks":[{"group":"Nope","when":"Master"}]})", "needs known"},
        {R"({"ducks":{"group":"Master"}})", "must be a list"},
    };
    for (const Bad& b : bad) {
        auto r = AudioMixer::fromJson(b.json, "mixer.json");
        ASSERT_FALSE(r.ok()) << b.json;
        EXPECT_NE(r.error().find(b.message), std::string::npos) << r.error();
        // The second argument of fromJson is a label for errors; each message must carry it, so
        // that a reader knows which file to mend.
        EXPECT_NE(r.error().find("mixer.json"), std::string::npos);
    }
}

TEST_F(AudioTest, ShippedMixerHasTheGroupsAndSnapshotsTheGameNames) {
    // The path is built from the source directory given at compile time, so the test does not
    // depend on the working directory.
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/audio/mixer.json");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto mixer = AudioMixer::fromJson(text, "assets/audio/mixer.json");
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    for (const char* g : {"UI", "DEFAULT", "DUCK1", "DUCK2", "DUCK3", "Music"})
        EXPECT_NE(mixer->findGroup(g), AudioMixer::kNoGroup) << g;
    for (const char* s : {"MusicWithEffects", "MusicWithNoEffects", "EffectsWithNoMusic"})
        EXPECT_TRUE(mixer->hasSnapshot(s)) << s;
    // The zero duration lets the volumes be read straight away. effectiveVolume includes the
    // parents, so the check holds whether a group is silenced itself or through its parent.
    ASSERT_TRUE(mixer->transitionTo("MusicWithNoEffects", 0.0f));
    EXPECT_EQ(mixer->effectiveVolume(mixer->findGroup("DEFAULT")), 0.0f);
    EXPECT_EQ(mixer->effectiveVolume(mixer->findGroup("Music")), 1.0f);
}

// --- playback

TEST_F(AudioTest, OneShotsOverlapAndPlayRestartsOnlyTheMainClip) {
    SoundEmitter e(system.get());
    e.settings().clip = music;
    // Each one-shot gets a voice of its own, while the second play() replaces the voice of the
    // first. The 0.5 passed here scales this one-shot only, as the gain recorded for it shows.
    e.playOneShot(hit, 0.5f);
    e.playOneShot(hit, 1.0f);
    e.play();
    e.play();
    EXPECT_EQ(device->soundingVoices().size(), 3u) << "two one-shots and one main clip";
    EXPECT_FLOAT_EQ(device->plays()[0].gain, 0.5f);
    system->update(0.6f);  // the one-shots are 0.5 s long
    EXPECT_EQ(device->soundingVoices().size(), 1u);
    EXPECT_TRUE(e.isPlaying());
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(device->soundingVoices().empty());
}

TEST_F(AudioTest, PauseHoldsTheClockAndIsNotPlaying) {
    SoundEmitter e(system.get());
    e.settings().clip = hit;
    e.play();
    e.pause();
    EXPECT_FALSE(e.isPlaying());
    // Five seconds is ten times the clip's length, so the clip would have ended here if paused
    // time counted.
    system->update(5.0f);
    e.unPause();
    EXPECT_TRUE(e.isPlaying()) << "paused time does not count";
    system->update(0.6f);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndPitchIsRecorded) {
    SoundEmitter e(system.get());
    e.settings().clip = hit;
    e.settings().loop = true;
    e.settings().pitch = 1.25f;
    e.play();
    // Ten seconds is many times the half-second clip, so only looping can keep it playing. The
    // raised pitch would make it end sooner still.
    system->update(10.0f);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(device->plays().back().loop);
    EXPECT_FLOAT_EQ(device->plays().back().pitch, 1.25f);
}

// A lower number means a more important sound. With all eight voices at 128, a ninth at 128 is
// refused, while one at 100 takes the voice of the emitter that started first. The count stays at
// eight, since a voice is replaced and not added.
TEST_F(AudioTest, FullDeviceGivesWayOnlyToMoreImportantSounds) {
    // Holding the emitters by pointer keeps each at a fixed address while the vector grows.
    std::vector<std::unique_ptr<SoundEmitter>> pool;
    for (int i = 0; i < 8; ++i) {
        pool.push_back(std::make_unique<SoundEmitter>(system.get()));
        pool.back()->settings().priority = 128;
        pool.back()->settings().clip = music;
        pool.back()->play();
    }
    ASSERT_EQ(system->activeVoiceCount(), 8);
    SoundEmitter same(system.get());
    same.settings().priority = 128;
    same.playOneShot(hit);
    EXPECT_FALSE(same.isPlaying()) << "equal priority is dropped";
    SoundEmitter important(system.get());
    important.settings().priority = 100;
    important.playOneShot(hit);
    EXPECT_TRUE(important.isPlaying());
    EXPECT_FALSE(pool[0]->isPlaying()) << "the oldest of the least important gave way";
    EXPECT_TRUE(pool[1]->isPlaying());
    EXPECT_EQ(system->activeVoiceCount(), 8);
}

TEST_F(AudioTest, EmitterOutlivingItsSystemGoesSilent) {
    auto e = std::make_unique<SoundEmitter>(system.get());
    e->settings().clip = music;
    e->play();
    // This destroys the device too, so the fixture's device pointer must not be used from here on;
    // the checks ask only the emitter.
    system.reset();
    EXPECT_FALSE(e->isPlaying());
    e->play();  // no crash, nothing to play on
    EXPECT_FLOAT_EQ(e->gain(), 0.0f);
}

TEST_F(AudioTest, UnavailableDeviceRunsSilent) {
    // The false argument makes the device unavailable. Playing then starts no voice, and update()
    // must still be callable.
    AudioSystem silent(std::make_unique<HeadlessAudioDevice>(8, false));
    SoundEmitter e(&silent);
    e.settings().clip = hit;
    e.play();
    EXPECT_FALSE(e.isPlaying());
    silent.update(0.1f);
}

// --- files

class SoundFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Tests within one process share the name, one after another, since each removes the directory
    // when it ends.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ardenfall_sound_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string p = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
};

// Builds a 16-bit PCM file in memory: a 44-byte header followed by silence. One sample frame takes
// channels * 2 bytes, so the length in seconds is dataBytes / (rate * channels * 2).
std::vector<uint8_t> wav(uint32_t rate, uint16_t channels, uint32_t dataBytes, bool truncate = false) {
    std::vector<uint8_t> b;
    // WAV numbers are stored low byte first. Shifting the value gives that order on any host,
    // which copying its memory would not.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // The RIFF size leaves out the first eight bytes of the file: 44 - 8 = 36, plus the data.
    tag("RIFF"); put32(36 + dataBytes); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(channels); put32(rate); put32(rate * channels * 2); put16(uint16_t(channels * 2)); put16(16);
    tag("data"); put32(dataBytes);
    b.resize(b.size() + (truncate ? dataBytes / 2 : dataBytes));
    return b;
}

TEST_F(SoundFileTest, WavHeaderGivesLengthAndName) {
    HeadlessAudioDevice device;
    // At 2 bytes a frame, 22050 bytes hold 11025 frames, which is 0.5 s at 22050 Hz. The clip is
    // named after the file without its directory and extension.
    auto clip = device.loadClip(write("Arrow_3.wav", wav(22050, 1, 22050)));  // 0.5 s mono 16-bit
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ((*clip)->name, "Arrow_3");
    EXPECT_NEAR((*clip)->length, 0.5f, 1e-4f);
    EXPECT_EQ((*clip)->frequency, 22050);
}

TEST_F(SoundFileTest, MissingCorruptAndForeignFilesFailByName) {
    HeadlessAudioDevice device;
    // The files are written while this table is initialised, so they exist before the loop starts.
    // The text file named .ogg is refused for its content: the extension does not decide the
    // format. Files with the right opening bytes but a broken remainder are reported as corrupt
    // instead.
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir / "nope.wav").string(), "not found"},
        {write("empty.wav", {}), "empty"},
        {write("text.ogg", {'h', 'e', 'l', 'l', 'o', ' ', 'w'}), "not WAV, OGG or MP3"},
        {write("noformat.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0}), "before the format"},
        {write("notwave.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}), "corrupt"},
        {write("badogg.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0}), "corrupt"},
        {write("badmp3.mp3", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 1, 2, 3}), "corrupt"},
    };
    for (const Case& c : cases) {
        auto clip = device.loadClip(c.path);
        ASSERT_FALSE(clip.ok()) << c.path;
        EXPECT_NE(clip.error().find(c.path), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find(c.message), std::string::npos) << clip.error();
    }
}

TEST_F(SoundFileTest, SystemLogsAFailedPathOnceAndKeepsGoing) {
    AudioSystem system(std::make_unique<HeadlessAudioDevice>());
    // A path that has failed must give an error on every later call as well, not an empty clip.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(system.loadClip((dir / "missing.mp3").string()).ok());
}

TEST_F(SoundFileTest, OggStreamsGiveTheirLengthFromTheLastPage) {
    // Builds one Ogg page: the marker, a version and a flag byte, then the granule position as
    // eight bytes, low byte first. The rest of the 27-byte header stays zero, checksum and segment
    // count included, so the parser must get its result without them.
    auto page = [](std::vector<uint8_t> body, uint64_t granule) {
        std::vector<uint8_t> p{'O', 'g', 'g', 'S', 0, 0};
        for (int i = 0; i < 8; ++i) p.push_back(uint8_t(granule >> (8 * i)));
        p.resize(27, 0);
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    // The Vorbis identification header holds the channel count, 2, and then the rate, low byte
    // first: 0x22, 0x56 is 0x5622 = 22050. The granule of the last page counts samples, so 44100 /
    // 22050 gives 2 s.
    std::vector<uint8_t> vorbis = page({0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x22, 0x56, 0, 0}, 0);
    auto last = page({}, 44100);  // 2 s at 22050 Hz
    vorbis.insert(vorbis.end(), last.begin(), last.end());
    auto v = inspectSoundBytes(vorbis, "a.ogg");
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(v->frequency, 22050);
    EXPECT_NEAR(v->length, 2.0f, 1e-4f);

    // Opus granules count at 48 kHz whatever rate the header names, so 24000 is 0.5 s. The two
    // bytes after the channel count are the pre-skip; they are zero, so nothing comes off the
    // length.
    std::vector<uint8_t> opus = page({'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2, 0, 0, 0x80, 0xbb, 0, 0, 0, 0, 0}, 0);
    auto end = page({}, 24000);  // granules at 48 kHz
    opus.insert(opus.end(), end.begin(), end.end());
    auto o = inspectSoundBytes(opus, "b.ogg");
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->channels, 2);
    EXPECT_NEAR(o->length, 0.5f, 1e-4f);
}

TEST_F(SoundFileTest, Mp3FrameGivesAnEstimatedLength) {
    std::vector<uint8_t> mp3{0xff, 0xfb, 0x90, 0x64};  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
    // At 128 kbit/s a second takes 128000 / 8 = 16000 bytes. Only one frame header is present and
    // the rest is zero, so the length has to come from the size and bit rate, not from counting
    // frames.
    mp3.resize(16000, 0);
    auto info = inspectSoundBytes(mp3, "theme.mp3");
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->format, SoundFormat::Mp3);
    EXPECT_NEAR(info->length, 1.0f, 0.01f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(AudioTest, LouderGroupDucksAnotherWhileItSounds) {
    AudioMixer& m = system->mixer();
    int deaths = m.addGroup("DUCK1");
    int footsteps = m.addGroup("DUCK3");
    // The first group is lowered while the second sounds: down to half volume, over 0.1 s, and
    // back over 0.4 s once the second falls silent.
    m.addDuck(footsteps, deaths, 0.5f, 0.1f, 0.4f);

    SoundEmitter steps(system.get());
    steps.settings().outputGroup = footsteps;
    steps.settings().clip = music;
    steps.settings().loop = true;
    steps.play();
    VoiceId v = device->plays().back().voice;
    system->update(0.05f);
    EXPECT_FLOAT_EQ(device->voice(v)->gain, 1.0f) << "nothing ducks it yet";

    SoundEmitter death(system.get());
    death.settings().outputGroup = deaths;
    // The death lasts 0.5 s. The first three steps take 0.3 s of it, and the fourth passes its
    // end.
    death.playOneShot(HeadlessAudioDevice::makeClip("death", 0.5f));
    struct Step {
        float dt;
        float gain;
    } steps_[] = {{0.05f, 0.75f}, {0.05f, 0.5f}, {0.2f, 0.5f},  // attack, then held while the death sounds
                  {0.3f, 0.5f},                                     // the death ends during this update
                  {0.2f, 0.75f}, {0.2f, 1.0f}};                     // release
    // The steps build on each other, so their order matters. In the attack, 0.05 s of 0.1 s covers
    // half of the drop from 1 to 0.5, giving 0.75. The update in which the death ends still holds
    // 0.5, and the release starts with the next one: 0.2 s of 0.4 s brings it back to 0.75.
    for (const Step& s : steps_) {
        system->update(s.dt);
        EXPECT_NEAR(device->voice(v)->gain, s.gain, 1e-4f) << "after " << device->clock() << " s";
    }
}

}  // namespace
}  // namespace engine
