// The game's one command line: window and settings options together, --help and
// --print-settings answering without a window, and broken settings refused with a
// message naming the file and the key and a failing exit code.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/temp_dir.h"

namespace {

using platform_test::TempDir;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

class CommandLine : public testing::Test {
protected:
    // Runs the game with a config folder of its own, so no settings file of the machine
    // is read.
    Outcome run(const std::string& args) {
        const std::string command = "env XDG_CONFIG_HOME=" + quoted((dir / "config").string()) +
                                    " XDG_DATA_HOME=" + quoted((dir / "data").string()) + " " +
                                    quoted(ARDENFALL_APP) + " " + args + " >" + quoted((dir / "out").string()) +
                                    " 2>" + quoted((dir / "err").string()) + " </dev/null";
        Outcome result;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = readFile(dir / "out");
        result.err = readFile(dir / "err");
        return result;
    }
    std::string writeSettings(const std::string& text) {
        const auto file = dir / "settings.json";
        std::ofstream(file) << text;
        return file.string();
    }

    TempDir dir;
};

TEST_F(CommandLine, HelpListsTheWindowAndTheSettingsOptions) {
    const Outcome r = run("--help");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* flag : {"--width", "--fps", "--showcase", "--settings", "--set", "--print-settings", "--data-dir"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag << " missing from\n" << r.out;
}

TEST_F(CommandLine, PrintSettingsShowsTheFileAndFlagsTogetherWithoutSecrets) {
    const std::string secret = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
    const std::string file = writeSettings(R"({"limits":{"maxFrameCommandBytes":4096},
                                               "multiplayer":{"clientSecret":")" + secret + R"("}})");
    const Outcome r = run("--width 800 --settings " + quoted(file) + " --set limits.maxLoadoutBytes=9000 --print-settings");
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
                          Case{"", "--assets " + quoted(assets), {"paths.assetsDir", assets}}}) {
        std::string args = c.args;
        if (!c.settings.empty()) args += " --settings " + quoted(writeSettings(c.settings));
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing from\n" << r.err;
    }
}

}  // namespace
