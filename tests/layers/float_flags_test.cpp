// Peers on different processors must round every float step of a match alike: the build turns off
// fused multiply-add and fast math for every compile of the tree (cmake/Ardenfall.cmake).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The "command" (or joined "arguments") of each entry of compile_commands.json, with the file it
// compiles. The file is written by CMake; a light scan is enough for its flat layout.
struct CompileCommand {
    std::string file;
    std::string command;
};

std::string JsonString(const std::string& text, std::size_t& at) {
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        out += text[at];
    }
    ++at;
    return out;
}

std::vector<CompileCommand> ReadCompileCommands(const std::string& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<CompileCommand> out;
    CompileCommand current;
    std::string key;
    bool inArguments = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            std::string value = JsonString(text, at);
            std::size_t next = text.find_first_not_of(" \t\r\n", at);
            if (next != std::string::npos && text[next] == ':') {
                key = value;
            } else if (inArguments) {
                current.command += value + " ";
            } else if (key == "command") {
                current.command = value;
            } else if (key == "file") {
                current.file = value;
            }
        } else if (c == '[' && key == "arguments") {
            inArguments = true;
            ++at;
        } else if (c == ']') {
            inArguments = false;
            ++at;
        } else if (c == '}') {
            if (!current.file.empty()) out.push_back(current);
            current = {};
            ++at;
        } else {
            ++at;
        }
    }
    return out;
}

bool HasWord(const std::string& command, const std::string& word) {
    for (std::size_t at = command.find(word); at != std::string::npos; at = command.find(word, at + 1)) {
        const bool startOk = at == 0 || command[at - 1] == ' ';
        const std::size_t end = at + word.size();
        const bool endOk = end == command.size() || command[end] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// The last -ffp-contract= of a command wins; it must say off.
std::string LastFpContract(const std::string& command) {
    const std::string flag = "-ffp-contract=";
    std::size_t at = command.rfind(flag);
    if (at == std::string::npos) return "";
    std::size_t end = command.find(' ', at);
    return command.substr(at + flag.size(), end == std::string::npos ? std::string::npos : end - at - flag.size());
}

TEST(FloatFlags, EveryCompileOfTheTreeKeepsFloatStepsUnfusedAndExact) {
    const std::string path = std::string(ARDENFALL_BUILD_DIR) + "/compile_commands.json";
    const std::vector<CompileCommand> commands = ReadCompileCommands(path);
    ASSERT_GT(commands.size(), 100u) << "no compile commands read from " << path;
    const char* const kFastMath[] = {"-ffast-math", "-Ofast", "-funsafe-math-optimizations",
                                     "-fassociative-math", "-freciprocal-math", "-ffinite-math-only"};
    std::vector<std::string> offenders;
    for (const CompileCommand& c : commands) {
        bool bad = LastFpContract(c.command) != "off" || !HasWord(c.command, "-fno-fast-math");
        for (const char* flag : kFastMath) bad = bad || HasWord(c.command, flag);
        if (bad) offenders.push_back(c.file);
    }
    std::string named;
    for (std::size_t i = 0; i < offenders.size() && i < 10; ++i) named += "\n  " + offenders[i];
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " of " << commands.size()
                                   << " compiles may fuse or use fast math, among them:" << named;
    // The battle's own files are among them.
    int battle = 0;
    for (const CompileCommand& c : commands) battle += c.file.find("/battle/core/") != std::string::npos;
    EXPECT_GT(battle, 20);
}

// The same flags reach this file: even where the processor has FMA and the function may use it,
// a*b+c rounds twice.
__attribute__((target("fma"), noinline)) float MulAddOnFmaTarget(float a, float b, float c) { return a * b + c; }

TEST(FloatFlags, AMultiplyAddRoundsTwiceEvenWhereTheProcessorCouldFuseIt) {
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no FMA";
#endif
    // (1 + 2^-12)^2 - 1 is 2^-11 + 2^-24: one rounding keeps the 2^-24, two lose it.
    volatile float a = 1.0f + 0x1p-12f;
    volatile float b = 1.0f + 0x1p-12f;
    volatile float c = -1.0f;
    const float twoRoundings = static_cast<float>(static_cast<float>(a * b) + c);
    const float fused = std::fma(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
    ASSERT_NE(twoRoundings, fused) << "the chosen values do not tell the two apart";
    EXPECT_EQ(MulAddOnFmaTarget(a, b, c), twoRoundings);
}

}  // namespace
