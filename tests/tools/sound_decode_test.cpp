// The clips the build renders must load in the game: the engine's header check on every backend
// and, where the SDL backend is built, SDL_mixer's decoder (on its dummy output, no sound card).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_file.h"

#ifdef ARDENFALL_TEST_SDL_AUDIO
#include "engine/sdl/sdl_audio_device.h"
#endif

namespace {

using nlohmann::json;

#ifdef ARDENFALL_RENDERED_SOUNDS
const std::string kRendered = ARDENFALL_RENDERED_SOUNDS;
#else
const std::string kRendered;
#endif

json RenderedIndex() {
  std::ifstream in(kRendered + "/clips.json");
  return json::parse(in, nullptr, false);
}

TEST(SoundDecode, EngineReadsEveryRenderedClip) {
  if (kRendered.empty()) GTEST_SKIP() << "sounds not rendered in this build";
  json index = RenderedIndex();
  ASSERT_TRUE(index.is_array() && !index.empty());
  for (const auto& e : index) {
    std::string path = kRendered + "/" + e["file"].get<std::string>();
    auto info = engine::inspectSoundFile(path);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->format, engine::SoundFormat::Wav);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frequency, e["sample_rate"].get<int>());
    double seconds = e["samples"].get<double>() / e["sample_rate"].get<double>();
    EXPECT_NEAR(info->length, seconds, 1e-3) << path;
    // The sound player groups clips by the file's name, so that must be the clip's name.
    EXPECT_EQ(engine::clipNameOf(path), e["name"].get<std::string>());
  }
}

#ifdef ARDENFALL_TEST_SDL_AUDIO
TEST(SoundDecode, SdlMixerDecodesEveryRenderedClip) {
  if (kRendered.empty()) GTEST_SKIP() << "sounds not rendered in this build";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::SdlAudioDevice device(8);
  if (!device.available()) GTEST_SKIP() << "SDL audio could not open even its dummy output";
  for (const auto& e : RenderedIndex()) {
    std::string path = kRendered + "/" + e["file"].get<std::string>();
    auto clip = device.loadClip(path);
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_TRUE(clip.value()->samples) << path;
    double seconds = e["samples"].get<double>() / e["sample_rate"].get<double>();
    EXPECT_NEAR(clip.value()->length, seconds, 0.01) << path;
  }
}
#endif

}  // namespace
