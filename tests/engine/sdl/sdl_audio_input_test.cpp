// The SDL sound and input backends without a window: the "dummy" audio driver mixes into
// nothing, and input is fed SDL events built here.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input.h"

namespace engine {
namespace {

// Runs the SDL audio device and the SDL input translator with no window and no sound hardware. The
// audio tests write small files into a directory of their own and pick a driver through
// SDL_AUDIODRIVER, which has to happen before the device is built. The input tests hand made-up
// SDL events to SdlInput, which passes them on to an Input, and a new frame has to begin before
// their effect is read. Screen is shared state, so the input fixture sets its size and resets it
// afterwards.
std::string writeWav(const std::filesystem::path& path, float seconds) {
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Truncating to whole samples before doubling keeps the byte count even for 16-bit samples:
    // 2.0 s gives 44100 samples and 88200 bytes.
    uint32_t data = uint32_t(22050 * seconds) * 2;
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make the 36.
    tag("RIFF"); put32(36 + data); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(22050); put32(44100); put16(2); put16(16);
    tag("data"); put32(data);
    b.resize(b.size() + data);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path.string();
}

class SdlAudioTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ardenfall_sdl_audio_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // The environment outlives the fixture, so a driver left set here would also apply to
        // later tests in this process.
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudioTest, PlaysPausesAndStopsOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem system(std::make_unique<SdlAudioDevice>(4));
    ASSERT_TRUE(system.device().available());
    auto clip = system.loadClip(writeWav(dir / "Hit_1.wav", 2.0f));
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ((*clip)->name, "Hit_1");
    EXPECT_NEAR((*clip)->length, 2.0f, 0.01f);

    SoundEmitter e(&system);
    e.settings().clip = *clip;
    e.play();
    EXPECT_TRUE(e.isPlaying());
    e.pause();
    EXPECT_FALSE(e.isPlaying());
    e.unPause();
    EXPECT_TRUE(e.isPlaying());
    e.stop();
    EXPECT_FALSE(e.isPlaying());

    // More one-shots than voices: the device never hands out more than it has.
    for (int i = 0; i < 6; ++i) e.playOneShot(*clip);
    // Six shots compete for four voices; the count is bounded from above, not fixed.
    EXPECT_LE(system.activeVoiceCount(), 4);
}

TEST_F(SdlAudioTest, BadFilesFailByNameAndDecodeErrorsToo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    auto missing = device.loadClip((dir / "none.ogg").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none.ogg"), std::string::npos);
    std::ofstream(dir / "junk.wav") << "RIFF\x10\0\0\0WAVEfmt \x02\0\0\0xx";
    auto junk = device.loadClip((dir / "junk.wav").string());
    ASSERT_FALSE(junk.ok());
    EXPECT_NE(junk.error().find("junk.wav"), std::string::npos);
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem system(std::make_unique<SdlAudioDevice>());
    EXPECT_FALSE(system.device().available());
    auto clip = system.loadClip(writeWav(dir / "quiet.wav", 0.5f));
    ASSERT_TRUE(clip.ok()) << "files are still checked: " << clip.error();
    SoundEmitter e(&system);
    e.settings().clip = *clip;
    e.play();
    EXPECT_FALSE(e.isPlaying());
    system.update(0.1f);
    EXPECT_FALSE(system.loadClip((dir / "gone.mp3").string()).ok());
}

// --- input

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        Screen::State s;
        s.width = 1600;
        s.height = 900;
        s.pixelDensity = 2.0f;  // window of 800 x 450 points
        Screen::update(s);
    }
    ~SdlInputTest() override { Screen::update(Screen::State{}); }
    Input input;
    SdlInput sdl{input};
    float now = 0.0f;
    void frame() { input.beginFrame(now += 0.016f); }
};

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeysAndRepeatsAreIgnored) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_w, Key::W}, {SDLK_SPACE, Key::Space}, {SDLK_1, Key::Alpha1}, {SDLK_ESCAPE, Key::Escape},
                 {SDLK_AC_BACK, Key::Escape}, {SDLK_F11, Key::F11}, {SDLK_q, Key::Q}, {SDLK_CAPSLOCK, Key::Unknown}};
    // Escape and the Back key share one engine key, and a key without a counterpart, here Caps
    // Lock, comes out as Unknown.
    for (const Case& c : cases) EXPECT_EQ(SdlInput::keyOf(c.sdl), c.key) << c.sdl;

    sdl.handle(key(SDL_KEYDOWN, SDLK_g));
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::G));
    // A held key keeps sending key-down events with repeat set; counting them would report new
    // presses without a release between.
    sdl.handle(key(SDL_KEYDOWN, SDLK_g, 1));
    frame();
    EXPECT_FALSE(input.getKeyDown(Key::G));
    EXPECT_TRUE(input.getKey(Key::G));
}

TEST_F(SdlInputTest, MouseBecomesBottomLeftPixelsAndTouchMadeMouseIsDropped) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    sdl.handle(move);
    frame();
    // Points are scaled by the density, then y is flipped: x = 100 * 2 = 200 and y = 900 - 50 * 2
    // = 800.
    EXPECT_EQ(input.mousePosition(), (Vec2{200.0f, 800.0f}));

    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id; letting them through would
    // count one tap as both a touch and a click.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    sdl.handle(fake);
    frame();
    EXPECT_FALSE(input.getMouseButton(0));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    sdl.handle(finger);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Finger coordinates are fractions of the window from the top left, so the density plays no
    // part: 0.25 * 1600 = 400 and (1 - 0.25) * 900 = 675.
    EXPECT_EQ(input.getTouch(0).position, (Vec2{400.0f, 675.0f}));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfHeldKeys) {
    sdl.handle(key(SDL_KEYDOWN, SDLK_d));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is sent for D here, so the release has to come from the focus event, or the key
    // would stay held.
    sdl.handle(focus);
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::D));
}

}  // namespace
}  // namespace engine
