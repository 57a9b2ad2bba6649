// The relay program as scripts/play starts it: the account from a game settings file, the
// port it prints, clients of that account admitted and others refused, a clean end on SIGTERM.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/online/relay/relay_fixture.h"

namespace ardenfall::relay_test {
namespace {

#ifdef ARDENFALL_RELAY_SERVER
TEST(RelayProgram, ServesTheAccountOfTheGameSettingsFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("relay-program-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string secret = freshSecret();
    const fs::path settings = dir / "settings.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child process can read it.
    std::ofstream(settings) << R"({"multiplayer":{"relayAddress":"127.0.0.1:1","appId":"ardenfall-test",)"
                            << R"("clientId":"client-test","clientSecret":")" << secret << R"("}})";
    ::chmod(settings.c_str(), 0600);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(ARDENFALL_RELAY_SERVER, ARDENFALL_RELAY_SERVER, "--settings", settings.c_str(), "--port", "0",
                static_cast<char*>(nullptr));
        // Reached only if the program could not be started. `_Exit` ends the child without running
        // the test program's exit handlers a second time.
        std::_Exit(127);
    }
    ::close(out[1]);
    // Reads one byte at a time up to the line's end. If the child dies first, the read sees the
    // end of the pipe, since the parent has closed its own write end.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    ASSERT_EQ(line.rfind("relay server listening on 127.0.0.1:", 0), 0u) << line;
    // Port 0 lets the system choose, so the real port is what follows the last colon: a line
    // ending in ":40123" gives 40123.
    const int port = std::stoi(line.substr(line.rfind(':') + 1));
    EXPECT_EQ(Player(port, secret, "u").init(), 0);
    EXPECT_EQ(Player(port, freshSecret(), "v").init(), service_code::kBadCredentials);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program killed by the signal itself would fail `WIFEXITED`, so this asks for a handled
    // SIGTERM and exit code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace ardenfall::relay_test
