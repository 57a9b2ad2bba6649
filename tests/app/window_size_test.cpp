// The game window's size from one start to the next: --width/--height when given, else the
// size the player last left the window at, else the display's; what is kept for the next
// start, and the game itself opening at each (on SDL's dummy video driver, whose display is
// 1024 x 768, seen in the size of its screenshot).
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/root/window_size.h"
#include "platform/prefs/preferences_store.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using platform_test::TempDir;

// Runs each row against one preferences store, with 0 x 0 as the start size meaning that neither
// source gave a usable one and the display decides.
TEST(WindowSize, GivenElseSavedElseTheDisplays) {
    TempDir dir;
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(dir / "prefs.db"));
    struct Case {
        const char* name;
        WindowSize given;
        WindowSize saved;  // 0 x 0: none
        WindowSize start;
    };
    // A size counts only as a whole pair: 900 x 0 is passed over for the saved 1500 x 800, not
    // mixed into 900 x 800. A saved 100000 x 3 is dropped and gives 0 x 0.
    for (const Case& c : {Case{"nothing", {}, {}, {}}, Case{"saved", {}, {1500, 800}, {1500, 800}},
                          Case{"given over saved", {1024, 600}, {1500, 800}, {1024, 600}},
                          Case{"nonsense saved", {}, {100000, 3}, {}}, Case{"half given", {900, 0}, {1500, 800}, {1500, 800}}}) {
        SCOPED_TRACE(c.name);
        // The rows share the store, so without this a size saved by one row could answer for a
        // later one that saves none.
        prefs.deleteAll();
        // A row with no saved size leaves the keys absent instead of storing zeros.
        if (c.saved.width) {
            prefs.setInt(kWindowWidthKey, c.saved.width);
            prefs.setInt(kWindowHeightKey, c.saved.height);
        }
        const WindowSize start = StartWindowSize(c.given, &prefs);
        EXPECT_EQ(start.width, c.start.width);
        EXPECT_EQ(start.height, c.start.height);
    }
    EXPECT_EQ(StartWindowSize({}, nullptr).width, 0) << "no preferences: the display's";
}

TEST(WindowSize, TheSizeThePlayerLeavesIsKeptButNotOneTheCommandLineSet) {
    // The inner scope ends the first store before the file is opened again, so the values checked
    // below come from disk and not from memory.
    TempDir dir;
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(dir / "prefs.db"));
        RememberWindowSize(prefs, {}, {1700, 950});
    }
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(dir / "prefs.db"));
    EXPECT_EQ(prefs.getInt(kWindowWidthKey), 1700) << "saved for the next start";
    EXPECT_EQ(prefs.getInt(kWindowHeightKey), 950);
    // Neither call may replace 1700 x 950: the first leaves the window at the size it was given,
    // the second reports an empty size.
    RememberWindowSize(prefs, {800, 600}, {800, 600});
    RememberWindowSize(prefs, {}, {0, 0});
    EXPECT_EQ(prefs.getInt(kWindowWidthKey), 1700);
    EXPECT_EQ(prefs.getInt(kWindowHeightKey), 950);
}

// Width and height of a PNG file, from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    // PNG stores numbers with the high byte first: the bytes 0, 0, 4, 0 give 4 << 8 = 1024. The
    // width starts at byte 16 and the height at byte 20.
    const auto at = [&](int i) {
        return static_cast<int>((std::uint32_t(header[i]) << 24) | (std::uint32_t(header[i + 1]) << 16) |
                                (std::uint32_t(header[i + 2]) << 8) | std::uint32_t(header[i + 3]));
    };
    return {at(16), at(20)};
}

TEST(WindowSize, TheGameOpensAtTheGivenTheSavedOrTheDisplaysSize) {
    TempDir dir;
    const std::filesystem::path data = dir / "game";
    const auto runGame = [&](const std::string& args) {
        const std::filesystem::path shot = dir / "shot.png";
        // Every run writes the same path, so a leftover picture would hide a run that made none;
        // with it gone, PngSize returns 0 x 0.
        std::filesystem::remove(shot);
        const std::string command = "env HOME='" + (dir / "home").string() + "' XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    ARDENFALL_APP + "' --software --frames 2 --data-dir '" + data.string() +
                                    "' --screenshot '" + shot.string() + "' " + args + " >/dev/null 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        // EXPECT, since ASSERT returns without a value and cannot be used in a lambda that returns
        // one.
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return PngSize(shot);
    };
    EXPECT_EQ(runGame(""), (std::pair{1024, 768})) << "the display's size, not 1280 x 720";
    EXPECT_EQ(runGame("--width 800 --height 600"), (std::pair{800, 600}));
    // The data directory is shared by all runs, so a kept 800 x 600 would show up here.
    EXPECT_EQ(runGame(""), (std::pair{1024, 768})) << "a size the command line set is not kept";
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(data / "prefs.db"));
        prefs.setInt(kWindowWidthKey, 960);
        prefs.setInt(kWindowHeightKey, 540);
        ASSERT_TRUE(prefs.save().ok());
    }
    EXPECT_EQ(runGame(""), (std::pair{960, 540})) << "the size the window was left at";
}

}  // namespace
}  // namespace ardenfall
