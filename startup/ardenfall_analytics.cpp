/*
 * Appends game events to a local file as JSON lines. The overloads that take an Event turn it into
 * its name and end in the overload that takes a string, which does the writing. Settings are
 * static and start switched off, so nothing is written until Configure supplies a file and enables
 * reporting. After a failed write, later events are dropped until Configure is called again.
 */
#include "startup/ardenfall_analytics.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/owner_only.h"

namespace ardenfall {

namespace {

// Entries must stay in the order of the Event enumerators, because Name uses the enum value as the
// index: GameWin is the sixth enumerator, value 5, and kNames[5] is "GameWin". A new event needs
// its name at the same position and a larger array size; with too few names the array still
// compiles and ends in null pointers.
constexpr std::array<const char*, 50> kNames = {
    "GameStart", "GameStartCampaign", "GameStartEndlessGhouls", "GameStartTournament", "GameStartMission",
    "GameWin", "GameLose", "InitiatePurchase", "CompletePurchase", "PlayMenuSagaButton", "PlayMenuCampaignButton",
    "PlayMenuEndlessGhoulsButton", "PlayMenuTournamentButton", "CampaignLevelFinish", "CampaignFinish",
    "MissionLevelFinish", "LoadScene", "OpenShop", "OpenGemShop", "OpenItemShop", "OpenSkinShop", "OpenChestShop",
    "StarsAward", "TournamentStart", "TournamentSkipWait", "TournamentWin", "TournamentUnlock",
    "TournamentUnlockAll", "TournamentSelectAvatar", "TournamentGiveUp", "TournamentContinue", "ChestOpen",
    "ChestReceive", "ItemBuy", "SkinPurchase", "SkinEquip", "EndlessGhoulsNightsSurvived", "TutorialStep",
    "GiveGems", "GameModeMenuOpen", "GameModeMenuOpenAfterBackButton", "GameModeAreYouSureNotCampaignOpen",
    "FirstGameModeDifficultySelected", "SkipIntro", "WatchAd", "ShareHighlight", "GameModeLockedMessage",
    "ItemShopChaosButton", "ItemShopOrderButton", "TransactionPending"};

}  // namespace

const char* ArdenfallAnalytics::Name(Event e) {
    // The cast to an unsigned type makes one comparison enough: 50 and above fail it, and a
    // negative value wraps to a huge index and also gives "Unknown".
    auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

void ArdenfallAnalytics::Configure(std::string file, bool enabled) {
    file_ = std::move(file);
    enabled_ = enabled;
    // Clearing both flags gives the new file a fresh start: earlier write failures are forgotten,
    // and creation is tried again on the next event.
    failed_ = false;
    madeFile_ = false;
}

void ArdenfallAnalytics::Init() { _hasInit = true; }

ArdenfallAnalytics::EventData ArdenfallAnalytics::SimpleSingleVariableMapping(const std::string& key,
                                                                                nlohmann::json value) {
    return EventData{{key, std::move(value)}};
}

void ArdenfallAnalytics::ReportEvent(Event e) { ReportEvent(std::string(Name(e)), EventData{}); }

void ArdenfallAnalytics::ReportEvent(Event e, const EventData& eventData) { ReportEvent(std::string(Name(e)), eventData); }

// The text ends up under a fixed key, so a detail of "easy" is written as
// "data":{"detail":"easy"}.
void ArdenfallAnalytics::ReportEventWithDetail(Event e, const std::string& detail) {
    ReportEvent(e, SimpleSingleVariableMapping("detail", detail));
}

void ArdenfallAnalytics::ReportEvent(const std::string& customEventName, const EventData& eventData) {
    if (!enabled_ || file_.empty() || failed_) return;
    nlohmann::json line = {{"event", customEventName},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()},
                           {"data", nlohmann::json::object()}};
    for (const auto& [key, value] : eventData) line["data"][key] = value;
    // The events are the player's: their file is the owner's alone.
    if (!madeFile_) {
        // Set before the attempt, so creation is tried once per configuration whatever its
        // outcome. It has to come before the stream is opened, because an appending ofstream would
        // itself create a missing file, with default permissions.
        madeFile_ = true;
        const std::filesystem::path file(file_);
        if (file.has_parent_path()) (void)platform::createOwnerOnlyFolders(file.parent_path());
        (void)platform::createOwnerOnlyFile(file);
    }
    std::ofstream out(file_, std::ios::app);
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped.
    // The replace handler substitutes invalid UTF-8, where the default handler would throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
        // One line, then events are dropped: reporting must never stop the game.
        failed_ = true;
        engine::logger("analytics")->warn("analytics file {} cannot be written; events are dropped", file_);
    }
}

namespace {
const engine::ResetRegistrar resetEntry("ArdenfallAnalytics", &ArdenfallAnalytics::Reset);
}  // namespace

// Leaves reporting off with no file name, so events are dropped until Configure runs again.
void ArdenfallAnalytics::Reset() {
    _hasInit = false;
    enabled_ = false;
    failed_ = false;
    madeFile_ = false;
    file_.clear();
}

}  // namespace ardenfall
