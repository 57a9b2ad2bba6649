// The game's one command line: window and settings options together, --help and
// --print-settings answering without a window, broken settings refused with a message
// naming the file and the key and a failing exit code, and the game itself started in a
// window of SDL's dummy video driver with each kind of settings file.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/temp_dir.h"

namespace {

using platform_test::TempDir;

struct Outcome {
    int exitCode = -1;  // -1: did not exit (killed by a signal)
    int signal = 0;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

class CommandLine : public testing::Test {
protected:
    // Runs the game with a home and config folder of its own, so no settings file of the
    // machine is read. `env` (NAME=VALUE ...) goes before the program.
    Outcome run(const std::string& args, const std::string& env = "") {
        const std::string command = "env HOME=" + shellQuoted((dir / "home").string()) +
                                    " XDG_CONFIG_HOME=" + shellQuoted((dir / "config").string()) +
                                    " XDG_DATA_HOME=" + shellQuoted((dir / "data").string()) + " " + env + " " +
                                    shellQuoted(ARDENFALL_APP) + " " + args +
                                    " >" + shellQuoted((dir / "out").string()) +
                                    " 2>" + shellQuoted((dir / "err").string()) + " </dev/null";
        Outcome result;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (status != -1 && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        // A shell that forks for the command reports a crash as 128 + the signal.
        if (result.exitCode > 128) result.signal = result.exitCode - 128;
        result.out = readFile(dir / "out");
        result.err = readFile(dir / "err");
        return result;
    }
    std::string writeSettings(const std::string& text, const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    std::string writeSettings(const std::string& text) { return writeSettings(text, dir / "settings.json"); }
    // Where the game looks when no --settings is given.
    std::filesystem::path defaultSettingsFile() const { return dir / "config" / "ardenfall" / "settings.json"; }

    TempDir dir;
};

TEST_F(CommandLine, HelpListsTheWindowAndTheSettingsOptions) {
    const Outcome r = run("--help");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* flag : {"--width", "--fps", "--showcase", "--level", "--scene", "--watch", "--settings", "--set", "--print-settings", "--data-dir"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag << " missing from\n" << r.out;
}

TEST_F(CommandLine, PrintSettingsShowsTheFileAndFlagsTogetherWithoutSecrets) {
    const std::string secret = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
    const std::string file = writeSettings(R"({"limits":{"maxFrameCommandBytes":4096},
                                               "multiplayer":{"clientSecret":")" + secret + R"("}})");
    const Outcome r = run("--width 800 --settings " + shellQuoted(file) + " --set limits.maxLoadoutBytes=9000 --print-settings");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"maxFrameCommandBytes\": 4096"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"maxLoadoutBytes\": 9000"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(secret), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
}

TEST_F(CommandLine, BrokenSettingsAndFlagsFailWithAMessage) {
    struct Case {
        std::string settings;  // "" = no file
        std::string args;
        std::vector<std::string> inMessage;
    };
    const std::string assets = (dir / "no-assets").string();
    for (const Case& c : {Case{R"({"limits":{"maxFrameCommandBytes":"many"}})", "", {"settings.json", "limits.maxFrameCommandBytes"}},
                          Case{R"({"limits":{"maxLoadoutBytes":0}})", "", {"settings.json", "limits.maxLoadoutBytes"}},
                          Case{R"({"limits":)", "", {"settings.json", "malformed JSON"}},
                          Case{"", "--width 10", {"--width"}},
                          Case{"", "--set limits.nothing=1", {"limits.nothing", "no such setting"}},
                          // Applied after parsing, still before any window opens.
                          Case{"", "--assets " + shellQuoted(assets), {"paths.assetsDir", assets}}}) {
        std::string args = c.args;
        if (!c.settings.empty()) args += " --settings " + shellQuoted(writeSettings(c.settings));
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing from\n" << r.err;
    }
}

// The game started for a few frames on SDL's dummy video driver (no display needed; its
// off-screen driver loads EGL, whose libraries leak on unload) with the settings file in
// each state a player may leave it in.
struct StartCase {
    const char* name;
    enum Place { kNoFile, kConfigFolder, kNamedByFlag } place;
    std::string settings;
    std::filesystem::perms mode;
    int exitCode;
    std::vector<std::string> shown;     // in the game's output
    std::vector<std::string> notShown;  // never in it
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

const std::string kSecret = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
constexpr std::filesystem::perms kOwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
constexpr std::filesystem::perms kEveryoneReads =
    kOwnerOnly | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
const char* const kReadableWarning = "holds a secret and is readable by others";
const std::string kWithSecret = R"({"multiplayer":{"clientSecret":")" + kSecret + R"("}})";

class GameStart : public CommandLine, public testing::WithParamInterface<StartCase> {};

TEST_P(GameStart, StartsOrRefusesAsTheSettingsFileSays) {
    const StartCase& c = GetParam();
    std::string args = "--software --frames 3";
    std::string file = defaultSettingsFile().string();
    if (c.place == StartCase::kNamedByFlag) {
        file = writeSettings(c.settings, dir / "elsewhere" / "my settings.json");
        args += " --settings " + shellQuoted(file);
    } else if (c.place == StartCase::kConfigFolder) {
        writeSettings(c.settings, defaultSettingsFile());
    }
    if (c.place != StartCase::kNoFile) std::filesystem::permissions(file, c.mode);

    const Outcome r = run(args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    const std::string output = r.out + r.err;
    EXPECT_EQ(r.signal, 0) << "the game crashed\n" << output;
    EXPECT_EQ(r.exitCode, c.exitCode) << output;
    for (std::string part : c.shown) {
        if (part == "FILE") part = file;
        EXPECT_NE(output.find(part), std::string::npos) << part << " missing from\n" << output;
    }
    for (const std::string& part : c.notShown)
        EXPECT_EQ(output.find(part), std::string::npos) << part << " in\n" << output;
}

// --level plays a named level straight after the start-up; a name with no level behind it
// is said plainly and the game stays in the main menu instead of starting a battle.
TEST_F(CommandLine, LevelOpensTheNamedBattleOrSaysThereIsNone) {
    struct Case {
        const char* level;
        bool battle;
    };
    for (const Case& c : {Case{"OpenField", true}, Case{"NoSuchLevel", false}}) {
        const Outcome r = run(std::string("--software --fps 0 --frames 90 --level ") + c.level,
                              "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        const std::string output = r.out + r.err;
        EXPECT_EQ(r.signal, 0) << "the game crashed\n" << output;
        EXPECT_EQ(r.exitCode, 0) << output;
        const bool refused = output.find(std::string("no level named \"") + c.level + "\"") != std::string::npos;
        EXPECT_EQ(refused, !c.battle) << output;
        EXPECT_EQ(output.find("no level to play"), std::string::npos) << output;
    }
}

// --scene opens a named screen straight after the start-up; a screen still to come opens as
// its stand-in, and a name with no screen behind it is said plainly.
TEST_F(CommandLine, SceneOpensTheNamedScreenOrSaysThereIsNone) {
    struct Case {
        const char* scene;
        const char* said;
    };
    for (const Case& c : {Case{"GameGuide", "opening the scene GameGuide asked for at launch"},
                          Case{"Armory", "opening the scene Armory asked for at launch"},
                          Case{"Map", "opening the scene Map asked for at launch"},
                          Case{"TowerMap", "opening the scene TowerMap asked for at launch"},
                          Case{"Tournament", "opening the scene Tournament asked for at launch"},
                          Case{"Leaderboards", "scene Leaderboards is still to come; loading its stand-in"},
                          Case{"NoSuchScene", "no scene named \"NoSuchScene\" to open"}}) {
        SCOPED_TRACE(c.scene);
        const Outcome r = run(std::string("--software --fps 0 --frames 150 --scene ") + c.scene,
                              "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        const std::string output = r.out + r.err;
        EXPECT_EQ(r.signal, 0) << "the game crashed\n" << output;
        EXPECT_EQ(r.exitCode, 0) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
    for (const char* other : {"--level OpenField", "--watch", "--match", "--showcase"}) {
        const Outcome both = run(std::string("--scene GameGuide ") + other);
        EXPECT_NE(both.exitCode, 0) << "a scene and " << other << " at once are refused";
    }
}

// --watch opens a battle (OpenField when no level is named) that the computer plays on both
// sides, with nobody at the controls.
TEST_F(CommandLine, WatchLetsTheComputerPlayBothSides) {
    for (const char* level : {"", " --level OpenField"}) {
        const Outcome r = run(std::string("--software --fps 0 --frames 120 --watch") + level,
                              "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        const std::string output = r.out + r.err;
        EXPECT_EQ(r.signal, 0) << "the game crashed\n" << output;
        EXPECT_EQ(r.exitCode, 0) << output;
        EXPECT_NE(output.find("the computer plays both sides"), std::string::npos) << output;
    }
}

// The lines "<frame> <hash>" of a hash log.
std::vector<std::string> hashLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(CommandLine, HeadlessMatchWithAScriptRepeatsFrameByFrameInASecondProcess) {
    const std::string script = writeSettings(
        "# a miner, a sword fighter, then attack\n"
        "5 {\"HandType\":0,\"UnitType\":0}\n"
        "60 {\"HandType\":0,\"UnitType\":1}\n"
        "\n"
        "400 {\"HandType\":3,\"State\":2}\n",
        dir / "script.txt");
    std::vector<std::string> logs[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const Outcome r = run("--headless --match --logic-frames 600 --log-level warn --script " + shellQuoted(script) +
                              " --hash-log " + shellQuoted((dir / ("hash" + n)).string()) + " --data-dir " +
                              shellQuoted((dir / ("data" + n)).string()));
        const std::string output = r.out + r.err;
        EXPECT_EQ(r.signal, 0) << "the game crashed\n" << output;
        ASSERT_EQ(r.exitCode, 0) << output;
        EXPECT_EQ(output.find("dropped"), std::string::npos) << "a scripted command was refused\n" << output;
        logs[i] = hashLines(dir / ("hash" + n));
    }
    ASSERT_EQ(logs[0].size(), 600u) << "the run stops at the logic frame asked for";
    EXPECT_EQ(logs[0].front().substr(0, 2), "1 ");
    for (std::size_t i = 0; i < logs[0].size(); ++i) ASSERT_EQ(logs[0][i], logs[1][i]) << "line " << i + 1;
}

TEST_F(CommandLine, HeadlessRefusesAScriptItCannotRead) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {Case{"abc {}\n", "line 1: a logic frame from 1 comes first"},
                          Case{"# fine\n7 {\"HandType\":3}\n0 {}\n", "line 3: a logic frame from 1 comes first"},
                          Case{"9 [1,2]\n", "line 1: the command is not a JSON object"},
                          Case{"9 {\"HandType\":\n", "line 1: the command is not a JSON object"}}) {
        const std::string script = writeSettings(c.text, dir / "bad.txt");
        const Outcome r = run("--headless --match --logic-frames 10 --script " + shellQuoted(script));
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    const Outcome missing = run("--headless --frames 10 --script " + shellQuoted((dir / "none.txt").string()));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

// --online plays a match rule set through a relay that answers; anything else is said and refused.
TEST_F(CommandLine, OnlineRefusesWhatItCannotPlay) {
    struct Case {
        const char* args;
        int exitCode;  // 0: refused by the command line, whatever its code
        const char* says;
    };
    for (const Case& c : {Case{"--level OpenField", 2, "--online plays match/MatchNormalLevel or match/MatchLevel"},
                          Case{"--set multiplayer.relayAddress=127.0.0.1:1", 1, "refused the session"},
                          Case{"--match", 0, ""}, Case{"--watch", 0, ""}}) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(std::string("--headless --online --frames 20000 ") + c.args);
        EXPECT_EQ(r.signal, 0) << r.out << r.err;
        if (c.exitCode == 0) {
            EXPECT_NE(r.exitCode, 0) << "two starts at once are refused";
            continue;
        }
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, GameStart,
    testing::Values(
        StartCase{"NoFile", StartCase::kNoFile, "", kOwnerOnly, 0, {}, {"settings file"}},
        StartCase{"EmptyInTheConfigFolder", StartCase::kConfigFolder, "{}", kEveryoneReads, 0, {}, {"settings file"}},
        StartCase{"EmptyNamedByFlag", StartCase::kNamedByFlag, "{}", kEveryoneReads, 0, {}, {"settings file"}},
        StartCase{"SecretReadableByOthers", StartCase::kNamedByFlag, kWithSecret, kEveryoneReads, 0,
                  {"FILE", kReadableWarning}, {kSecret}},
        StartCase{"SecretForTheOwnerOnly", StartCase::kConfigFolder, kWithSecret, kOwnerOnly, 0, {},
                  {kReadableWarning, kSecret}},
        StartCase{"Malformed", StartCase::kConfigFolder, R"({"limits":{)", kOwnerOnly, 2, {"FILE", "malformed JSON"},
                  {}}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
