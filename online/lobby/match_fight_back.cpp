/*
 * Turns one stored or received replay into a running battle and draws its row in the lobby list.
 * Bind finds the widgets and wires the buttons, Fill sets the texts and replayId, and the button
 * actions then look the record up in FightBack::store by that id. A local play and a received chat
 * message meet in Play, which hands the record to FightBackMatchLevel, loads the level and asks
 * for the scene. Sharing runs Compress and Message on the way out; Read undoes both and checks
 * each layer before it opens the next.
 */
#include "online/lobby/match_fight_back.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/level_loader.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"
#include "platform/compress/text_compression.h"
#include "platform/utf8.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall::lobby {

namespace {

auto Logger() { return engine::logger("online"); }

void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

void SetText(engine::ui::Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

// Minutes are not folded into hours and negative lengths count as zero: 125 gives "2:05", 3600
// gives "60:00", -5 gives "0:00".
std::string Duration(std::int32_t seconds) {
    const std::int32_t s = std::max(seconds, 0);
    std::string secs = std::to_string(s % 60);
    if (secs.size() < 2) secs.insert(0, "0");
    return std::to_string(s / 60) + ":" + secs;
}

// "2026-12-30T22:48:39Z" shown as "2026-12-30 22:48".
std::string Moment(const std::string& fightTime) {
    // Sixteen characters reach to the end of the minutes. Anything shorter is shown as it stands,
    // which also keeps the write to index 10 inside the string.
    if (fightTime.size() < 16) return fightTime;
    std::string shown = fightTime.substr(0, 16);
    shown[10] = ' ';
    return shown;
}

// Plays a record that has been read and checked.
bool Play(FightBack record) {
    // Looked up before anything shared is touched, so a record without a level is refused with the
    // match state unchanged.
    const std::string level = FightBackMatchLevel::LevelFor(record.levelMode);
    if (level.empty()) {
        Logger()->warn("the replay {} is of rule set {}, which has no replay level", record.id, record.levelMode);
        return false;
    }
    MatchManager::instance().Reply(true);
    MatchConfig::instance().levelMode = static_cast<LevelMode>(record.levelMode);
    // The record is moved from here on; its id and levelMode have to be read above this line.
    FightBackMatchLevel::fightBack = std::move(record);
    if (!LevelLoader::SetLevelToLoad(level, nullptr)) {
        // The record was parked for a level that did not load, so it is taken back instead of
        // waiting there for the next one.
        FightBackMatchLevel::fightBack.reset();
        Logger()->warn("the replay level {} does not load", level);
        return false;
    }
    MatchFightBack::lastLevel = level;
    // Calling an empty std::function throws, so an uninstalled hook is turned into a logged
    // failure.
    if (!MatchFightBack::loadScene) {
        Logger()->warn("no way to open the battle for the replay");
        return false;
    }
    return MatchFightBack::loadScene("Game");
}

}  // namespace

// A missing widget leaves its pointer null and adds its path to the result; the rest is still
// bound, and Show and SetText skip nulls. The click handlers capture this, so the entry must keep
// its address while the buttons live, and a second Bind on the same widgets would make each click
// act twice.
std::vector<std::string> MatchFightBack::Bind(engine::ui::Widget& entryRoot) {
    root = &entryRoot;
    std::vector<std::string> lacking;
    auto text = [&](const char* path, engine::ui::Text*& into) {
        into = entryRoot.findAs<engine::ui::Text>(path);
        if (!into) lacking.emplace_back(path);
    };
    auto button = [&](const char* path, engine::ui::Button*& into) {
        into = entryRoot.findAs<engine::ui::Button>(path);
        if (!into) lacking.emplace_back(path);
    };
    text("Time", time);
    text("Id", id);
    text("GameTime", gameTime);
    text("Player1", username1);
    text("Player2", username2);
    text("Res", res);
    isVersion = entryRoot.find("Outdated");
    if (!isVersion) lacking.emplace_back("Outdated");
    button("Play", backButton);
    button("Share", shareButton);
    button("Delete", deleteButton);
    if (backButton) backButton->onClick.push_back([this] { StartFight(); });
    if (shareButton) shareButton->onClick.push_back([this] { ShareFight(); });
    if (deleteButton) deleteButton->onClick.push_back([this] { DeleteData(); });
    return lacking;
}

void MatchFightBack::Fill(const FightBackList& entry) {
    // The three button actions find their record through this id alone, so Fill has to run before
    // a click can do anything useful.
    replayId = entry.id;
    SetText(time, Moment(entry.fightTime));
    SetText(id, entry.id);
    SetText(gameTime, Duration(entry.gameTime));
    const std::string self = "(\u81ea\u5df1)";
    SetText(username1, entry.p1name + (entry.teamid == 1 ? self : ""));
    SetText(username2, entry.p2name + (entry.teamid == 1 ? "" : self));
    // to_string already writes the minus sign, so only gains need one: 25 shows "+25", -10 shows
    // "-10" and 0 shows "0".
    SetText(res, (entry.res > 0 ? "+" : "") + std::to_string(entry.res));
    const bool current = entry.IsCurrent();
    Show(isVersion, !current);
    Show(backButton, current);
    Show(shareButton, current);
}

// Reads the record afresh from the store on each click. The entry keeps only the id, so a record
// that has gone or no longer reads is found here and logged with its reason.
bool MatchFightBack::StartFight() {
    if (!FightBack::store) return false;
    FightBackRead read = ReadStoredFightBack(*FightBack::store, replayId);
    if (!read.record) {
        Logger()->warn("the replay {} does not play: {}", replayId, read.problem);
        return false;
    }
    return Play(std::move(*read.record));
}

void MatchFightBack::DeleteData() {
    // The index is one static list shared by all entries, so it is loaded before the search and
    // saved whole after the erase.
    FightBackList::LoadData();
    auto& list = FightBackList::fightBacks;
    const auto it = std::find_if(list.begin(), list.end(), [this](const FightBackList& e) { return e.id == replayId; });
    // An id that is not in the index ends the call here: no key is deleted, nothing is saved and
    // the row stays visible.
    if (it == list.end()) return;
    list.erase(it);
    if (FightBack::store) FightBack::store->deleteKey("FightBack" + replayId);
    // The record and the index leave in the same commit.
    FightBackList::SaveData();
    deleted = true;
    Show(root, false);
}

bool MatchFightBack::ShareFight() {
    if (!FightBack::store || !FightBack::store->hasKey("FightBack" + replayId)) return false;
    const std::string compressed = FightBackShare::Compress(FightBack::store->getString("FightBack" + replayId));
    // Without a chatPartner hook the recipient is the empty string, the same as on the world chat.
    const std::string message = FightBackShare::Message(compressed, chatPartner ? chatPartner() : std::string());
    // Measured on the finished JSON, since Read applies the same limit to the whole message;
    // exactly 1,048,576 bytes still passes on both sides.
    if (message.size() > FightBackShare::kMaxMessageBytes) {
        Logger()->warn("the replay {} is too large to share ({} bytes)", replayId, message.size());
        return false;
    }
    if (!sendChat) {
        Logger()->warn("no chat to share the replay {} in", replayId);
        return false;
    }
    return sendChat(message);
}

// --- the shared message

std::string FightBackShare::Compress(std::string_view recordText) { return platform::compressToText(recordText); }

std::string FightBackShare::Message(const std::string& compressed, const std::string& toUserId) {
    const MatchData& profile = MatchData::Instance();
    // An ordered_json keeps the keys in the order written here, where a plain json object would
    // sort them by name.
    nlohmann::ordered_json message = {
        {"userHead", profile.userHead},
        {"userFrame", profile.userFrame},
        {"userName", profile.name},
        {"userID", profile.userId},
        {"allTimes", profile.fightTimes},
        {"winTimes", profile.winTimes},
        {"winRepeatedly", profile.winRepeatedly},
        {"fightScore", profile.score},
        {"toUserID", toUserId},
        {"msg", {{"type", "fightBack"}, {"info", compressed}}},
    };
    return message.dump();
}

FightBackRead FightBackShare::Read(std::string_view message) {
    FightBackRead refused;
    // Measured before anything is parsed or inflated: a bomb costs nothing to refuse.
    if (message.size() > kMaxMessageBytes) {
        refused.problem = "the shared replay is " + std::to_string(message.size()) + " bytes, more than a message may carry";
        return refused;
    }
    // With exceptions off, broken text gives a discarded value, which is_object turns down. The
    // contains test must come before the lookup, because reading a missing key of a const json is
    // undefined.
    const auto tree = nlohmann::json::parse(message, nullptr, false);
    const nlohmann::json* msg = tree.is_object() && tree.contains("msg") ? &tree["msg"] : nullptr;
    if (!msg || !msg->is_object() || msg->value("type", "") != "fightBack" || !msg->contains("info") ||
        !(*msg)["info"].is_string()) {
        refused.problem = "the message carries no replay";
        return refused;
    }
    auto gzip = platform::base64Decode((*msg)["info"].get<std::string>());
    // A gzip stream has a header of at least ten bytes and a trailer of eight. The check also
    // makes it valid to step back four bytes from the end below.
    if (!gzip.ok() || gzip->size() < 18) {
        refused.problem = "the shared replay is not a compressed record";
        return refused;
    }
    // gzip ends with the inflated size (mod 2^32): an honest large record is refused without
    // inflating a byte; a forged size is still stopped at the cap while inflating.
    const auto* tail = reinterpret_cast<const unsigned char*>(gzip->data() + gzip->size() - 4);
    // The size is stored low byte first: 00 00 80 00 is 8,388,608, just the cap, and passes. The
    // top byte is cast before its shift so that it cannot run into the sign bit of an int.
    const std::uint32_t declared = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (static_cast<std::uint32_t>(tail[3]) << 24);
    if (declared > kMaxRecordBytes) {
        refused.problem = "the shared replay would inflate to " + std::to_string(declared) + " bytes";
        return refused;
    }
    auto text = platform::gzipDecompress(*gzip, kMaxRecordBytes);
    if (!text.ok() || !platform::isValidUtf8(*text)) {
        refused.problem = "the shared replay does not open: " + (text.ok() ? std::string("not UTF-8") : text.error());
        return refused;
    }
    FightBackLimits limits;
    // The reader gets the cap used for inflating, so both steps agree on how long a record may be.
    limits.maxTextBytes = kMaxRecordBytes;
    return ReadFightBack(text.value(), limits);
}

bool FightBackShare::PlayReceived(std::string_view message) {
    FightBackRead read = Read(message);
    if (!read.record) {
        Logger()->warn("a shared replay was refused: {}", read.problem);
        return false;
    }
    return Play(std::move(*read.record));
}

// The copy is reversed before the stable sort, so entries with equal times come out with the later
// index first: A then B at the same minute gives B, A. A time that does not parse counts as 0 and
// falls behind all positive times.
std::vector<FightBackList> NewestFirst(const std::vector<FightBackList>& entries) {
    std::vector<FightBackList> sorted(entries.rbegin(), entries.rend());
    std::stable_sort(sorted.begin(), sorted.end(), [](const FightBackList& a, const FightBackList& b) {
        return ParseFightTime(a.fightTime).value_or(0) > ParseFightTime(b.fightTime).value_or(0);
    });
    return sorted;
}

}  // namespace ardenfall::lobby
