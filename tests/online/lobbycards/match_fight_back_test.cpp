// The replay list: newest first, older protocol versions marked without play or share, play
// into the replay level of the record's rule set, delete, and the shared chat message, read
// back on the other side or refused when it is too large, inflates too far or is foreign.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/level_loader.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/game_mode_type.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/lobby/match_fight_back.h"
#include "online/match_config.h"
#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"
#include "platform/compress/text_compression.h"
#include "services/qv_callback.h"
#include "tests/online/lobbycards/replay_list_fixture.h"

namespace lobby_cards_test {
namespace {

TEST_F(ReplayList, TheNewestReplayComesFirstWithItsTexts) {
    // Kept out of time order, at minutes 0, 60 and 30, so neither the order of insertion nor its
    // reverse gives the expected list.
    Keep("first", LevelMode::TOWER, 0, -8);
    Keep("third", LevelMode::TOWER, 60);
    Keep("second", LevelMode::NORMAL, 30);
    MatchCardsPanel& panel = Panel();
    std::vector<std::string> ids;
    for (auto& row : panel.replays) {
        EXPECT_TRUE(row->Bind(*row->root).empty());
        ids.push_back(row->replayId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"third", "second", "first"}));
    MatchFightBack& row = *RowOf(panel, "third");
    // 60 minutes after the fixture's start time.
    EXPECT_EQ(row.time->text, "2027-01-01 01:00");
    EXPECT_EQ(row.gameTime->text, "2:30");
    // A gain is written with its plus sign, a loss with its minus, as in the -8 of the first
    // replay.
    EXPECT_EQ(row.res->text, "+12");
    EXPECT_EQ(RowOf(panel, "first")->res->text, "-8");
    EXPECT_TRUE(row.backButton->active && row.shareButton->active && !row.isVersion->active);
}

TEST_F(ReplayList, AnOlderVersionsEntryIsMarkedAndCannotBePlayedOrShared) {
    Keep("now", LevelMode::TOWER, 1);
    // Only the list entry is written, with no record stored under its id, so the row has a line to
    // show but nothing to play.
    FightBackList old;
    old.id = "old";
    old.version = QvCallback::onlineVesion - 1;
    old.fightTime = FormatFightTime(kStart);
    FightBackList::Append(old);
    FightBackList::SaveData();
    // Forgetting the list in memory makes the panel read the entry back from the store.
    FightBackList::Forget();
    MatchCardsPanel& panel = Panel();
    MatchFightBack* outdated = RowOf(panel, "old");
    ASSERT_NE(outdated, nullptr);
    EXPECT_TRUE(outdated->isVersion->active);
    EXPECT_FALSE(outdated->backButton->active);
    EXPECT_FALSE(outdated->shareButton->active);
    // Hiding the buttons is not enough: the methods behind them must refuse a direct call too.
    EXPECT_FALSE(outdated->ShareFight()) << "its record is gone with its version";
    EXPECT_FALSE(outdated->StartFight());
    EXPECT_TRUE(scenes.empty());
}

TEST_F(ReplayList, PlayLoadsTheReplayLevelOfTheRecordsRuleSet) {
    const struct {
        LevelMode mode;
        const char* level;
    } cases[] = {{LevelMode::NORMAL, "fightBack/FightBackNormalMatchLevel"},
                 {LevelMode::TOWER, "fightBack/FightBackMatchLevel"}};
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The id is made before minute is raised, so the replays are r0 at minute 1 and r1 at
        // minute 2.
        const std::string id = std::string("r") + std::to_string(minute);
        Keep(id, c.mode, ++minute);
        MatchFightBack* row = RowOf(Panel(), id);
        // Cleared once the panel is built, so only what StartFight asks for is compared, without
        // leftovers from the case before.
        asked.clear();
        scenes.clear();
        ASSERT_TRUE(row->StartFight());
        // The loader is asked for the path with its levels/ prefix, while lastLevel keeps the name
        // without it.
        EXPECT_EQ(asked, std::vector<std::string>{std::string("levels/") + c.level});
        EXPECT_EQ(MatchFightBack::lastLevel, c.level);
        EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
        ASSERT_TRUE(FightBackMatchLevel::fightBack.has_value());
        EXPECT_EQ(FightBackMatchLevel::fightBack->id, id);
        // The rule set comes from the record, so the second case has to replace the one the first
        // left behind.
        EXPECT_EQ(MatchConfig::instance().levelMode, c.mode);
    }
}

TEST_F(ReplayList, AReplayWhoseLevelDoesNotLoadStartsNothing) {
    Keep("lost", LevelMode::TOWER, 1);
    // Every level now fails to load, whatever its path.
    LevelLoader::source = [](const std::string&) -> std::shared_ptr<const engine::Template> { return nullptr; };
    EXPECT_FALSE(RowOf(Panel(), "lost")->StartFight());
    EXPECT_TRUE(scenes.empty()) << "no battle opens on a level that is not there";
    EXPECT_FALSE(FightBackMatchLevel::fightBack.has_value()) << "nor is the record left for a later battle";
}

TEST_F(ReplayList, DeleteRemovesTheRecordAndItsEntryOnce) {
    Keep("gone", LevelMode::TOWER, 1);
    Keep("kept", LevelMode::TOWER, 2);
    MatchCardsPanel& panel = Panel();
    MatchFightBack* row = RowOf(panel, "gone");
    for (auto& click : row->deleteButton->onClick) click();
    // The entry is hidden rather than destroyed, which is why row can still be used below.
    EXPECT_FALSE(row->root->active);
    // Turning by 0 stays on the same page but decides again which entries show, and a deleted one
    // must not count.
    panel.Turn(panel.replayPage, 0);
    EXPECT_FALSE(row->root->active) << "a page turn does not bring a deleted entry back";
    EXPECT_FALSE(plain->hasKey("FightBackgone"));
    // Watching starts after the first delete has been saved, so a commit seen here could only come
    // from the second.
    std::vector<std::string>& commits = WatchCommits();
    row->DeleteData();
    EXPECT_TRUE(commits.empty()) << "an id no longer listed changes nothing";
    Restart();
    // The store is a raw pointer, so it is set again from plain after the restart. With the list
    // forgotten as well, the new panel shows what was really saved.
    FightBack::store = plain.get();
    FightBackList::Forget();
    MatchCardsPanel& after = Panel();
    ASSERT_EQ(after.replays.size(), 1u);
    EXPECT_EQ(after.replays[0]->replayId, "kept");
}

TEST_F(ReplayList, AShareCarriesTheCompressedRecordToTheChatPartnerOrTheWorld) {
    const FightBack kept = Keep("shared", LevelMode::NORMAL, 1);
    MatchData::Instance().name = "Ash";
    // An empty partner addresses the share to the world, and toUserID is then empty as well.
    for (const std::string to : {"", "friend-7"}) {
        partner = to;
        sent.clear();
        ASSERT_TRUE(RowOf(Panel(), "shared")->ShareFight());
        ASSERT_EQ(sent.size(), 1u);
        const auto message = nlohmann::json::parse(sent[0]);
        EXPECT_EQ(message["toUserID"], to);
        EXPECT_EQ(message["userName"], "Ash");
        EXPECT_EQ(message["msg"]["type"], "fightBack");
        auto text = platform::decompressFromText(message["msg"]["info"].get<std::string>());
        ASSERT_TRUE(text.ok());
        // The record travels as the very text that is stored, so unpacking the message gives it
        // back unchanged.
        EXPECT_EQ(*text, plain->getString("FightBackshared"));
    }
    // The other side reads the message and plays it like a stored replay.
    const FightBackRead read = FightBackShare::Read(sent[0]);
    ASSERT_TRUE(read.record.has_value()) << read.problem;
    EXPECT_EQ(read.record->ToJson(), kept.ToJson());
    scenes.clear();
    EXPECT_TRUE(FightBackShare::PlayReceived(sent[0]));
    EXPECT_EQ(MatchFightBack::lastLevel, "fightBack/FightBackNormalMatchLevel");
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
}

TEST_F(ReplayList, AHostileOrForeignShareIsRefusedAndPlaysNothing) {
    FightBack foreign;
    foreign.id = "foreign";
    foreign.version = QvCallback::onlineVesion - 1;
    FightBack farFrames;
    farFrames.id = "far";
    nlohmann::json far = farFrames.ToJson();
    // One frame below the range and one far above it: the two keys that skippedKeys counts below.
    far["fightData"] = {{"frameid-5", {"x"}}, {"frameid99999999", {"y"}}};
    // A bomb whose trailer claims a small size: only the cap while inflating stops it.
    std::string forged = platform::gzipCompress(std::string(9u << 20, ' '));
    // A gzip stream ends with the unpacked size in four bytes, lowest first. These claim 100 bytes
    // for 9 MiB of spaces. The length is passed explicitly because the literal holds zero bytes,
    // at which a plain C string would end.
    forged.replace(forged.size() - 4, 4, std::string("\x64\0\0\0", 4));
    // The least a share needs to be read: its type and its packed record, without sender or
    // addressee.
    const auto wrap = [](const std::string& info) {
        return nlohmann::json{{"msg", {{"type", "fightBack"}, {"info", info}}}}.dump();
    };
    // Refusal is for the whole message. Only the last case is accepted, because a bad frame costs
    // that frame and not the replay. In the first case the payload alone fills the limit, so the
    // JSON around it takes the message over.
    const struct {
        const char* what;
        std::string message;
        bool refused;
    } cases[] = {
        {"larger than a message", wrap(std::string(FightBackShare::kMaxMessageBytes, 'A')), true},
        {"inflates past the cap", wrap(platform::compressToText(std::string(9u << 20, ' '))), true},
        {"inflates past the cap, size forged", wrap(platform::base64Encode(forged)), true},
        {"another version", wrap(FightBackShare::Compress(foreign.ToText())), true},
        {"not Base64 gzip", wrap("%%%"), true},
        {"no replay in it", nlohmann::json{{"msg", {{"type", "text"}, {"info", "hi"}}}}.dump(), true},
        {"not JSON", "{", true},
        {"frames out of range", wrap(FightBackShare::Compress(far.dump())), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FightBackRead read = FightBackShare::Read(c.message);
        EXPECT_EQ(!read.record.has_value(), c.refused) << read.problem;
        if (read.record) {
            EXPECT_EQ(read.skippedKeys, 2) << "frames out of range are dropped, never played";
            EXPECT_EQ(read.record->GetData(99999999), nullptr);
            // The accepted replay is only read here; the checks below are for refused messages.
            continue;
        }
        // A refusal has to give its reason, and PlayReceived must reach the same verdict from the
        // raw message without opening a scene.
        EXPECT_FALSE(read.problem.empty());
        scenes.clear();
        EXPECT_FALSE(FightBackShare::PlayReceived(c.message));
        EXPECT_TRUE(scenes.empty());
    }
}

}  // namespace
}  // namespace lobby_cards_test
