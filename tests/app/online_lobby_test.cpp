// Players reach online battles through the lobby as a player would: each game process opens
// the lobby scene and a lobby script taps its buttons. Random matching in two windows (two
// Xvfb displays), a picture of every state; private rooms in headless processes, with the
// room code read off one player's output and typed into the other's panel.
#include <algorithm>

#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;

class OnlineLobby : public OnlineMatchFixture {
protected:
    // Starts player `name` in the lobby with its lobby script; `window` puts it on a display
    // of its own, else it runs headless with a hash log.
    void startLobbyPlayer(Child& child, const std::string& name, const std::string& script, bool window) {
        const fs::path p = dir.path() / name;
        fs::create_directories(p);
        std::ofstream(p / "lobby.txt") << script;
        const std::string display = window ? "xvfb-run -a -s '-screen 0 1280x720x24' " : "";
        const std::string mode = window ? "" : "--headless --hash-log " + quoted((p / "hash.txt").string()) + " ";
        child.start("env HOME=" + quoted((p / "home").string()) + " XDG_CONFIG_HOME=" + quoted((p / "config").string()) +
                    " XDG_DATA_HOME=" + quoted((p / "xdg").string()) + " " + display + quoted(ARDENFALL_APP) + " " +
                    mode + "--log-level info --settings " + quoted(settingsFile().string()) +
                    " --set multiplayer.relayAddress=127.0.0.1:" + std::to_string(port) + " --data-dir " +
                    quoted((p / "data").string()) + " --scene MatchScene --lobby-script " +
                    quoted((p / "lobby.txt").string()) + " >" + quoted((p / "out").string()) + " 2>" +
                    quoted((p / "err").string()) + " </dev/null");
    }
    fs::path file(const std::string& name, const std::string& leaf) const { return dir.path() / name / leaf; }
    // Waits until the player's output holds `text`; what follows it on its line.
    std::string awaitOutput(const std::string& name, const std::string& text, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        for (bool first = true; first || Clock::now() < end; first = false) {
            const std::string out = readFile(file(name, "out"));
            if (auto at = out.find(text); at != std::string::npos) {
                const auto eol = out.find('\n', at);
                if (eol != std::string::npos) return out.substr(at + text.size(), eol - at - text.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }
    static bool IsPng(const fs::path& picture) {
        const std::string bytes = readFile(picture);
        return bytes.size() > 1000 && bytes.compare(1, 3, "PNG") == 0;
    }
};

// Both tap Match, play, one gives up, the other leaves the win panel; both are back in the
// lobby, where the winner's score bar counts up to the new ladder score.
TEST_F(OnlineLobby, TwoWindowsMatchPlayAndComeBackThroughTheLobby) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "two windows paced at 60 frames a second through a battle: the optimised tree plays it";
#endif
    const char* states[] = {"1-lobby", "2-matching", "3-battle", "4-back", "5-counted"};
    const auto script = [&](const std::string& name, bool gives) {
        const auto shot = [&](const char* scene, int frames, const char* state) {
            return std::string(scene) + " " + std::to_string(frames) + " shot " + file(name, std::string(state) + ".png").string() + "\n";
        };
        return shot("MatchScene", 70, states[0]) + "MatchScene 75 tap MatchButton\n" + shot("MatchScene", 78, states[1]) +
               shot("Game", 200, states[2]) +
               (gives ? "Game 300 surrender\n" : "Game 250 tap Frame/Parchment/ContinueButton\n") +
               shot("MatchScene", 20, states[3]) + shot("MatchScene", 130, states[4]) + "MatchScene 131 quit\n";
    };
    Child a, b;
    startLobbyPlayer(a, "a", script("a", true), true);
    // xvfb-run picks a free display: the second looks once the first has taken one.
    ASSERT_FALSE(awaitOutput("a", "lobby script: picture", std::chrono::seconds(30)).empty()) << output("a");
    startLobbyPlayer(b, "b", script("b", false), true);
    const bool aEnded = a.wait(std::chrono::seconds(120));
    const bool bEnded = b.wait(std::chrono::seconds(60));
    ASSERT_TRUE(aEnded && bEnded) << "A:\n" << output("a") << "\nB:\n" << output("b");
    for (const char* name : {"a", "b"}) {
        const Child& c = std::string(name) == "a" ? a : b;
        EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << name << ":\n" << output(name);
        for (const char* state : states) EXPECT_TRUE(IsPng(file(name, std::string(state) + ".png"))) << name << " " << state;
        EXPECT_NE(output(name).find("lobby: matching"), std::string::npos) << output(name);
    }
    // One room, one side each.
    const auto teamOf = [&](const std::string& name) {
        const std::string out = output(name);
        const auto at = out.find("lobby: to the battle in room ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    const std::string battleA = teamOf("a"), battleB = teamOf("b");
    ASSERT_FALSE(battleA.empty() || battleB.empty()) << output("a") << output("b");
    EXPECT_EQ(battleA.substr(0, battleA.find(" as team")), battleB.substr(0, battleB.find(" as team")));
    EXPECT_NE(battleA.ends_with("team 1"), battleB.ends_with("team 1"));
    // The winner's bar counted to its new score; the pictures of the return differ as it moved.
    EXPECT_NE(output("b").find("lobby: the score bar reached 32"), std::string::npos) << output("b");
    EXPECT_NE(readFile(file("b", "4-back.png")), readFile(file("b", "5-counted.png")));
}

// The owner makes a room and picks the normal rules; a third player's wrong codes are
// refused until the lock-out; the guest types the shown code, joins, and both play the
// owner's rules and map in lockstep.
TEST_F(OnlineLobby, APrivateRoomStartsBothWithTheOwnersRulesAndAWrongCodeIsRefused) {
    const fs::path joined = dir.path() / "joined";
    const fs::path codeFile = dir.path() / "code";
    Child owner, guest, stranger;
    startLobbyPlayer(owner, "owner", "MatchScene 20 tap LevelMode\nMatchScene 30 tap RoomPanel/NoRoom/CreateButton\n"
                                     "MatchScene 31 wait " + joined.string() + "\nMatchScene 32 tap RoomPanel/InRoom/StartButton\n"
                                     "Game 1500 surrender\nMatchScene 30 quit\n", false);
    const std::string code = awaitOutput("owner", "online: private room code ", std::chrono::seconds(30));
    ASSERT_EQ(code.size(), 8u) << output("owner");
    std::string wrong = code;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    std::string strangerScript = "MatchScene 30 type RoomPanel/NoRoom/RoomCode/Input " + wrong + "\n";
    for (int i = 0; i < 11; ++i) strangerScript += "MatchScene 30 tap RoomPanel/NoRoom/JoinButton\nMatchScene 30 sleep 150\n";
    startLobbyPlayer(stranger, "stranger", strangerScript + "MatchScene 30 quit\n", false);
    std::ofstream(codeFile) << code << "\n";
    startLobbyPlayer(guest, "guest", "MatchScene 30 type RoomPanel/NoRoom/RoomCode/Input @" + codeFile.string() +
                                     "\nMatchScene 31 tap RoomPanel/NoRoom/JoinButton\n"
                                     "Game 30 tap Frame/Parchment/ContinueButton\nMatchScene 30 quit\n", false);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (readFile(file("guest", "out")).find("online: joined private room") == std::string::npos && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(readFile(file("guest", "out")).find("online: joined private room"), std::string::npos) << output("guest");
    std::ofstream(joined) << "yes\n";
    ASSERT_TRUE(owner.wait(std::chrono::seconds(90)) && guest.wait(std::chrono::seconds(30)) &&
                stranger.wait(std::chrono::seconds(30)))
        << "owner:\n" << output("owner") << "\nguest:\n" << output("guest") << "\nstranger:\n" << output("stranger");

    const std::string start = "online: private room match, ";
    const std::string ownerStart = awaitOutput("owner", start, std::chrono::seconds(0));
    const std::string guestStart = awaitOutput("guest", start, std::chrono::seconds(0));
    ASSERT_FALSE(ownerStart.empty()) << output("owner");
    EXPECT_EQ(ownerStart.substr(0, ownerStart.find(", as team")), "rule set 4, map 0") << "the normal rules, picked";
    EXPECT_EQ(guestStart.substr(0, guestStart.find(", as team")), ownerStart.substr(0, ownerStart.find(", as team")));
    EXPECT_NE(output("guest").find("match level match/MatchNormalLevel"), std::string::npos) << output("guest");
    const std::vector<std::string> hashOwner = lines(file("owner", "hash.txt"));
    const std::vector<std::string> hashGuest = lines(file("guest", "hash.txt"));
    ASSERT_GE(std::min(hashOwner.size(), hashGuest.size()), 200u);
    for (std::size_t i = 0; i < std::min(hashOwner.size(), hashGuest.size()); ++i)
        ASSERT_EQ(hashOwner[i], hashGuest[i]) << "logic frame " << i + 1;

    const std::string refused = output("stranger");
    std::size_t noRoom = 0;
    for (auto at = refused.find("No room has this code"); at != std::string::npos;
         at = refused.find("No room has this code", at + 1))
        ++noRoom;
    EXPECT_EQ(noRoom, 10u) << refused;
    EXPECT_NE(refused.find("Too many wrong codes"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("online: joined private room"), std::string::npos);
}

// Four players pick two a side in their lobbies and tap Match: one room, two a side, all four
// in lockstep.
TEST_F(OnlineLobby, FourPlayersMatchTwoASideThroughTheirLobbies) {
    const char* names[] = {"p1", "p2", "p3", "p4"};
    Child players[4];
    for (int i = 0; i < 4; ++i)
        startLobbyPlayer(players[i], names[i], "MatchScene 20 tap TeamSize\nMatchScene 30 tap MatchButton\nGame 1500 quit\n",
                         false);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(players[i].wait(std::chrono::seconds(90))) << output(names[i]);
    std::vector<std::string> rooms;
    int firstSide = 0;
    for (const char* name : names) {
        const std::string out = output(name);
        const auto at = out.find("lobby: to the battle in room ");
        ASSERT_NE(at, std::string::npos) << name << ":\n" << out;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        rooms.push_back(line.substr(0, line.find(" as team")));
        if (line.ends_with("team 1")) ++firstSide;
    }
    EXPECT_EQ(std::count(rooms.begin(), rooms.end(), rooms.front()), 4) << "one room";
    EXPECT_EQ(firstSide, 2) << "two a side";
    const std::vector<std::string> reference = lines(file("p1", "hash.txt"));
    for (const char* name : names) {
        const std::vector<std::string> hashes = lines(file(name, "hash.txt"));
        ASSERT_GE(hashes.size(), 100u) << name;
        for (std::size_t i = 0; i < std::min(hashes.size(), reference.size()); ++i)
            ASSERT_EQ(hashes[i], reference[i]) << name << " logic frame " << i + 1;
    }
}

}  // namespace

#endif
