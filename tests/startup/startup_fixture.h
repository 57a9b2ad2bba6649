#pragma once
// A world running the real start-up over a small content folder staged by the real build
// step: the game's own scenes, start-up templates and texts, a few unit and effect
// templates, and labelled sound clips. Headless sound and rendering, so cameras and
// sources exist.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include "engine/audio/audio_system.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "platform/catalog/catalog_builder.h"
#include "platform/log/log_setup.h"
#include "startup/aa.h"
#include "startup/game_start.h"

namespace ardenfall::testing_support {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline const char* kSources = R"({
 "id": "ardenfall",
 "folders": [
  {"folder": "scenes", "kind": "scene", "address": "Assets/_Scenes/", "bundle": "scenes"},
  {"folder": "templates", "kind": "template", "address": "Assets/Resources_moved/", "bundle": "base"},
  {"folder": "templates/units", "kind": "template", "address": "Assets/Resources_moved/units/", "labels": ["units1"], "bundle": "units"},
  {"folder": "templates/effects", "kind": "template", "address": "Assets/Resources_moved/effects/", "labels": ["effects"], "bundle": "effects"},
  {"folder": "texts", "kind": "text", "address": "Assets/Resources_moved/texts/", "bundle": "base"}
 ],
 "labels": {},
 "sounds": {"address": "Assets/Sounds/", "bundle": "sounds_assets_assets_", "musicBundle": "music_assets_assets"}
})";

// A tiny valid PCM wave file.
inline std::string waveBytes() {
    std::string data(200, '\0');
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + std::uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(16000) + u16(2) + u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
}

class StartupContent {
public:
    StartupContent() {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("ardenfall-startup-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(root_);
    }
    ~StartupContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

    // The game's scenes, start-up templates and texts plus test units, effects and clips.
    void writeAssets(const std::string& dir, int version = 1) {
        const fs::path a = root_ / dir;
        const fs::path repo = fs::path(ARDENFALL_SOURCE_DIR) / "assets";
        fs::create_directories(a);
        fs::copy(repo / "scenes", a / "scenes", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(repo / "templates", a / "templates", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(repo / "texts", a / "texts", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        writeFile(a / "catalog/sources.json", kSources);
        writeFile(a / "templates/units/Archer.template", R"({"name": "Archer"})");
        writeFile(a / "templates/effects/Spark.template", R"({"name": "Spark", "v": )" + std::to_string(version) + "}");
        writeFile(a / "templates/HealthBarCanvas.template", R"({"name": "HealthBarCanvas"})");
        writeFile(a / "templates/Mine.template", R"({"name": "Mine"})");
        const fs::path s = a / "sounds";
        for (const char* clip : {"click_1.wav", "click_2.wav", "hit_sword_1.wav", "death.wav"})
            writeFile(s / clip, waveBytes());
        writeFile(s / "EnteringTheStronghold.mp3", waveBytes());
        writeFile(s / "clips.json", R"([
          {"file": "click_1.wav", "label": "preload"}, {"file": "click_2.wav", "label": "preload"},
          {"file": "hit_sword_1.wav", "label": "sounds1"}, {"file": "death.wav", "label": "sounds2"},
          {"file": "EnteringTheStronghold.mp3", "address": "Assets/Resources_moved/music/EnteringTheStronghold.mp3",
           "bundle": "music_assets_assets"}])");
    }

    void stage(const std::string& dir, const std::string& out) {
        platform::CatalogBuildInput input{(root_ / dir).string(), (root_ / dir / "catalog/sources.json").string(),
                                          (root_ / dir / "sounds").string()};
        auto catalog = platform::buildCatalog(input);
        ASSERT_TRUE(catalog) << catalog.error();
        auto staged = platform::stageContent(*catalog, input, (root_ / out).string());
        ASSERT_TRUE(staged) << staged.error();
    }

private:
    fs::path root_;
};

// Every log line of every logger while it lives (the default set-up afterwards).
class CapturedLog {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string logger, text;
    };
    CapturedLog() : sink_(std::make_shared<Sink>()) {
        platform::LogSettings quiet;
        quiet.console = false;
        quiet.level = "debug";
        EXPECT_TRUE(platform::configureLogging(quiet, {sink_}).ok());
    }
    ~CapturedLog() { EXPECT_TRUE(platform::configureLogging(platform::LogSettings{}).ok()); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // "[logger] text" of each line at `level` or above, one per line.
    std::string atLeast(spdlog::level::level_enum level) const {
        std::lock_guard lock(sink_->linesMutex);
        std::string out;
        for (const Line& line : sink_->lines)
            if (line.level >= level) out += "[" + line.logger + "] " + line.text + "\n";
        return out;
    }

private:
    struct Sink final : spdlog::sinks::base_sink<std::mutex> {
        std::mutex linesMutex;
        std::vector<Line> lines;
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(linesMutex);
            lines.push_back({msg.level, std::string(msg.logger_name.data(), msg.logger_name.size()),
                             std::string(msg.payload.data(), msg.payload.size())});
        }
        void flush_() override {}
    };
    std::shared_ptr<Sink> sink_;
};

// One game start in a fresh world.
class StartupWorld {
public:
    explicit StartupWorld(const StartupContent& content, std::string server = {}, std::string shipped = "shipped") {
        engine::ResetAll();
        world.makeCurrent();
        engine::AudioSystem::setCurrent(&audio);
        world.addFrameHooks(&audio);
        render = std::make_unique<engine::RenderSystem>(world, device, font);
        options.contentDir = (content.root() / shipped).string();
        options.cacheDir = (content.root() / "cache").string();
        options.dataDir = (content.root() / "data").string();
        options.contentServer = std::move(server);
    }
    ~StartupWorld() {
        // Let every load in flight land, so no awaiting step is left hanging at teardown.
        runUntil([] {
            for (const auto& [key, handle] : AA::caches())
                if (!handle->isDone()) return false;
            return true;
        }, 2000);
        for (int i = 0; i < 5; ++i) frame();
        session.reset();
        world.removeFrameHooks(&audio);
        engine::AudioSystem::setCurrent(nullptr);
        engine::ResetAll();
    }
    void start() { session = startGame(world, options); }
    // One frame; a little real time passes so worker completions can arrive.
    void frame(float dt = 1.0f / 60.0f) {
        world.step(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Frames until `done` (checked before each) or `maxFrames`; true when done.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // The same with `wait` of real time before each frame, for checks of how many frames a
    // load on the catalog's threads takes: a loaded machine must not make it look slow.
    bool runUntilPatiently(const std::function<bool()>& done, int maxFrames, std::chrono::milliseconds wait) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(wait);
            frame();
        }
        return done();
    }
    std::string activeScene() { return world.scenes().activeScene().name(); }

    engine::World world;
    engine::AudioSystem audio{std::make_unique<engine::HeadlessAudioDevice>()};
    engine::HeadlessRenderDevice device{320, 180};
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> render;
    GameStartOptions options;
    std::unique_ptr<GameSession> session;
};

}  // namespace ardenfall::testing_support
