/*
 * Plays sounds through components on world objects and checks what the headless device recorded.
 * The fixture makes its audio system the current one and adds it to the world's frame hooks, so
 * each driver step moves the game and the sound together. Settings travel from component to mixer
 * to device. Tests read plays() for the values a sound started with and voice(id) for its values
 * now, so a change made after the start is checked after another driver step.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"

namespace engine {
namespace {

class AudioComponentsTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into the audio system, and is valid only as
    // long as that system lives. The system is made current before the listener component is
    // added.
    AudioComponentsTest() {
        auto d = std::make_unique<HeadlessAudioDevice>(16);
        device = d.get();
        audio = std::make_unique<AudioSystem>(std::move(d));
        AudioSystem::setCurrent(audio.get());
        world.addFrameHooks(audio.get());
        registerAudioComponents();
        Object& camera = world.createObject("Main Camera");
        camera.transform().setPosition({10, 0, -10});
        camera.addComponent<AudioListener>();
    }
    // Members are destroyed in reverse order, so the audio system goes before the world. Both the
    // hook and the global pointer must be cleared here, or they would point at a destroyed system.
    ~AudioComponentsTest() override {
        world.removeFrameHooks(audio.get());
        AudioSystem::setCurrent(nullptr);
    }

    World world;
    HeadlessAudioDevice* device;
    std::unique_ptr<AudioSystem> audio;
    HeadlessDriver driver{world};
    AudioClipPtr hit = HeadlessAudioDevice::makeClip("hit", 0.5f);
    AudioClipPtr theme = HeadlessAudioDevice::makeClip("theme", 100.0f);

    // Returns a fully positioned source whose gain falls in a straight line from 1 at distance 0
    // to 0 at 18. It has no clip yet. Depth does not count: tests place sources at z = 0 while the
    // listener is at z = -10, and still expect full gain.
    AudioSource& positioned(Vec3 at) {
        Object& o = world.createObject("AudioSource");
        o.transform().setPosition(at);
        auto& s = o.addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setSpatialBlend(1.0f);
        s.setRolloffMode(RolloffMode::Linear);
        s.setMinDistance(0.0f);
        s.setMaxDistance(18.0f);
        return s;
    }
};

TEST_F(AudioComponentsTest, SourceFollowsItsObjectAndTheListenerItsCamera) {
    driver.run(1);
    AudioSource& s = positioned({19, 0, -10});  // 9 units right of the listener
    s.playOneShot(hit);
    EXPECT_NEAR(device->plays().back().gain, 0.5f, 1e-5f);
    VoiceId v = device->plays().back().voice;
    // The source now sits on the listener, so the gain rises from 1 - 9 / 18 = 0.5 to 1. The voice
    // is already sounding, and the driver step carries the new position to it.
    s.gameObject().transform().setPosition({10, 0, -10});
    driver.run(1);
    EXPECT_NEAR(device->voice(v)->gain, 1.0f, 1e-5f);
    // From x = -8 the source at x = 10 is exactly 18 away, the maximum distance, so the gain
    // reaches 0.
    world.find("Main Camera")->transform().setPosition({-8, 0, -10});
    driver.run(1);
    EXPECT_NEAR(device->voice(v)->gain, 0.0f, 1e-5f);
}

TEST_F(AudioComponentsTest, PlayOnAwakeStartsOnEnableAndDisablingStops) {
    Object& o = world.createObject("MenuMusic");
    // While the object is inactive the new component is not enabled, which leaves time to set the
    // loop and the clip before playback starts.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.setLoop(true);
    s.setClip(theme);
    EXPECT_TRUE(device->plays().empty());
    o.setActive(true);
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_EQ(device->plays()[0].clip, "theme");
    EXPECT_TRUE(device->plays()[0].loop);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device->soundingVoices().empty());
}

TEST_F(AudioComponentsTest, TemplateFieldsSetGroupAndVolumes) {
    audio->setMixer(*AudioMixer::fromJson(R"({"groups":[{"name":"DEFAULT","volume":0.5}]})", "test"));
    AudioSource& s = positioned({10, 0, 0});
    FieldContext ctx;
    ctx.source = "test";
    ASSERT_TRUE(ComponentRegistry::setField(s, "outputAudioMixerGroup", "DEFAULT", ctx).ok());
    ASSERT_TRUE(ComponentRegistry::setField(s, "volume", 0.8, ctx).ok());
    ASSERT_TRUE(ComponentRegistry::setField(s, "rolloffMode", 1, ctx).ok());
    ASSERT_TRUE(ComponentRegistry::setField(s, "priority", 40, ctx).ok());
    // A string is refused for a boolean field; it is not converted.
    EXPECT_FALSE(ComponentRegistry::setField(s, "loop", "yes", ctx).ok());
    s.playOneShot(hit);
    // The group's 0.5 times the source's 0.8 gives 0.4. The source is level with the listener in x
    // and y, so roll-off takes nothing away.
    EXPECT_NEAR(device->plays().back().gain, 0.4f, 1e-5f);
    EXPECT_EQ(device->plays().back().priority, 40);
}

TEST_F(AudioComponentsTest, ListenerVolumeSilencesEverythingAtOnce) {
    AudioSource& s = positioned({10, 0, 0});
    s.setClip(theme);
    s.play();
    VoiceId v = device->plays().back().voice;
    AudioListener::setVolume(0.0f);
    driver.run(1);
    EXPECT_FLOAT_EQ(device->voice(v)->gain, 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "muted, not stopped";
    AudioListener::setVolume(1.0f);
    driver.run(1);
    EXPECT_FLOAT_EQ(device->voice(v)->gain, 1.0f);
}

TEST_F(AudioComponentsTest, SnapshotFadeRunsWhileTheGameIsPaused) {
    AudioMixer& mixer = *AudioMixer::current();
    int music = mixer.addGroup("Music");
    mixer.addSnapshot("EffectsWithNoMusic", {{music, 0.0f}});
    AudioSource& s = positioned({10, 0, 0});
    // With no spatial blend the distance drops out, and the gain below is the music group's volume
    // alone.
    s.setSpatialBlend(0.0f);
    s.setOutputGroup(music);
    s.setClip(theme);
    s.play();
    VoiceId v = device->plays().back().voice;
    // A time scale of zero stops game time, so the fade can only advance on real frame time.
    world.time().setTimeScale(0.0f);
    ASSERT_TRUE(mixer.transitionTo("EffectsWithNoMusic", 1.0f));
    // Thirty frames are half of the one-second fade. The tolerance of 0.02 is a little more than
    // one frame's share of it, 1 / 60. The next run has 31 frames, so that the total passes one
    // second despite rounding.
    driver.run(30, 1.0f / 60.0f);
    EXPECT_NEAR(device->voice(v)->gain, 0.5f, 0.02f);
    driver.run(31, 1.0f / 60.0f);
    EXPECT_NEAR(device->voice(v)->gain, 0.0f, 1e-6f);
}

TEST_F(AudioComponentsTest, MissingClipFileIsSilentAndDoesNotCrash) {
    AudioSource& s = positioned({10, 0, 0});
    s.setClipPath("assets/sounds/no_such_clip.ogg");
    s.play();
    // The second call covers playing again after the load has already failed.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device->plays().empty());
}

TEST_F(AudioComponentsTest, ClipAtPointCleansUpAfterItself) {
    size_t before = world.objectCount();
    AudioSource::playClipAtPoint(hit, {12, 0, 0}, 0.7f);
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_NEAR(device->plays()[0].gain, 0.7f * 0.5f, 1e-5f) << "positioned, default roll-off: min 1 / distance 2";
    // The sound is carried by one extra object in the world. The clip lasts 0.5 s, so the 60
    // frames below outlast it and the object must be gone by then.
    EXPECT_EQ(world.objectCount(), before + 1);
    driver.run(60, 1.0f / 60.0f);
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(AudioComponentsTest, CopiedSourceKeepsSettingsButNotVoices) {
    AudioSource& s = positioned({10, 0, 0});
    s.setClip(theme);
    s.setVolume(0.3f);
    s.play();
    // The copy is made while the original is sounding, so a shared voice would show up as playing.
    // The later play() needs no new clip, since the clip is among the copied settings, and it adds
    // a second voice beside the first.
    Object& copy = world.instantiate(s.gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FALSE(c->isPlaying());
    c->play();
    EXPECT_EQ(device->soundingVoices().size(), 2u);
}

}  // namespace
}  // namespace engine
