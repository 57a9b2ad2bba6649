#pragma once
// Lockstep tests run their own binary a second time and compare what it prints with what
// they got here. The second process's work is a test only in that process: it is
// registered when ARDENFALL_SECOND_PROCESS names it, so a plain run (and ctest's listing)
// never sees it, and no case shows up as always skipped.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ardenfall::testing_support {

inline constexpr const char* kSecondProcessEnv = "ARDENFALL_SECOND_PROCESS";
inline constexpr const char* kSecondProcessSuite = "SecondProcess";

// Registers `body` as the test SecondProcess.<name> when this process was started as that
// second process. Call it from a namespace-scope initialiser; returns whether it registered.
inline bool RegisterSecondProcess(const char* name, std::function<void()> body) {
    const char* wanted = std::getenv(kSecondProcessEnv);
    if (!wanted || std::string(wanted) != name) return false;
    class Run : public ::testing::Test {
    public:
        explicit Run(std::function<void()> b) : body_(std::move(b)) {}
        void TestBody() override { body_(); }

    private:
        std::function<void()> body_;
    };
    ::testing::RegisterTest(kSecondProcessSuite, name, nullptr, nullptr, __FILE__, __LINE__,
                            [body = std::move(body)]() -> ::testing::Test* { return new Run(body); });
    return true;
}

// Runs this test binary again as the second process `name` (only that case) and returns
// what it printed on standard output; *status gets its exit status.
inline std::string RunSecondProcess(const char* name, int* status) {
    const std::string cmd = std::string(kSecondProcessEnv) + "=" + name + " /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=" + kSecondProcessSuite + "." + name + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buf[1 << 16];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    *status = pclose(pipe);
    // A second process that ran no case (a name registered nowhere) must not pass.
    if (*status == 0 && out.find("[       OK ] " + std::string(kSecondProcessSuite) + "." + name) == std::string::npos)
        *status = -2;
    return out;
}

}  // namespace ardenfall::testing_support
