#pragma once
// The one way screens and battles report analytics events. No analytics service is
// contacted: the sink appends each event as one JSON line to a local file in the data
// folder, and a setting turns even that off. Nothing leaves the machine.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace ardenfall {

class ArdenfallAnalytics {
public:
    enum class Event {
        GameStart, GameStartCampaign, GameStartEndlessGhouls, GameStartTournament, GameStartMission, GameWin,
        GameLose, InitiatePurchase, CompletePurchase, PlayMenuSagaButton, PlayMenuCampaignButton,
        PlayMenuEndlessGhoulsButton, PlayMenuTournamentButton, CampaignLevelFinish, CampaignFinish,
        MissionLevelFinish, LoadScene, OpenShop, OpenGemShop, OpenItemShop, OpenSkinShop, OpenChestShop,
        StarsAward, TournamentStart, TournamentSkipWait, TournamentWin, TournamentUnlock, TournamentUnlockAll,
        TournamentSelectAvatar, TournamentGiveUp, TournamentContinue, ChestOpen, ChestReceive, ItemBuy,
        SkinPurchase, SkinEquip, EndlessGhoulsNightsSurvived, TutorialStep, GiveGems, GameModeMenuOpen,
        GameModeMenuOpenAfterBackButton, GameModeAreYouSureNotCampaignOpen, FirstGameModeDifficultySelected,
        SkipIntro, WatchAd, ShareHighlight, GameModeLockedMessage, ItemShopChaosButton, ItemShopOrderButton,
        TransactionPending
    };
    using EventData = std::map<std::string, nlohmann::json>;

    // Where events go: `file` (one JSON object per line); `enabled` false writes nothing.
    static void Configure(std::string file, bool enabled);
    static void Init();
    static bool HasInit() { return _hasInit; }
    static void IdentifyUser() {}
    static EventData SimpleSingleVariableMapping(const std::string& key, nlohmann::json value);
    static void ReportEvent(Event e);
    static void ReportEvent(Event e, const EventData& eventData);
    static void ReportEventWithDetail(Event e, const std::string& detail);
    // The sink every report reaches.
    static void ReportEvent(const std::string& customEventName, const EventData& eventData);
    static const char* Name(Event e);
    static void Reset();

private:
    static inline bool _hasInit = false;
    static inline bool enabled_ = false;
    static inline bool failed_ = false;
    static inline bool madeFile_ = false;
    static inline std::string file_;
};

// Whether an automated play-through is running; this build has none.
class GameLoopTests {
public:
    static bool IsTesting() { return false; }
};

}  // namespace ardenfall
