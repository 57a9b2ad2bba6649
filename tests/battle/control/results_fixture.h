/*
 * Stands in for the subsystems a finished battle talks to and builds a small battle that can be
 * brought to its end. The recording classes answer queries from public fields that a test can set
 * beforehand, and write what they are told into fields and lists it reads afterwards. ResultPorts
 * puts one of each behind the global ports for as long as it lives. ResultBattle builds the teams'
 * statues, the level and the HUD inside a UnitBattle and hands them to its controller. The two are
 * independent, so a test that wants to see what a battle reports needs both, with the ports in
 * place before the result is produced.
 */
#pragma once
// Battles that end: recording stand-ins for everything a result hands its outcome to
// (progress, modes, the online profile, the social requests, the publisher and the menus),
// and an offline battle with both statues, a level of a chosen game type and the shipped
// result screens.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/control/win_menu.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "services/publisher_port.h"
#include "tests/battle/control/level_fixture.h"

namespace ardenfall::testing_support {

// Setters write to the same fields the getters read, so a value stored by the code under test is
// what it reads back later. Calls that have no value to keep leave a word in `calls` instead.
class RecordingProgress : public ProgressPort {
public:
    bool campaign = true;
    bool campaignFinished = false;
    Difficulty difficulty = Difficulty::NORMAL;
    std::int32_t mapLevel = 3, campaignLevel = 3, upgradePoints = 0, gems = 0, towerFinished = 0;
    std::int32_t bestProgress = 5, levelStars = 2, tournamentWinStars = 9, tournamentLevelStars = 4;
    float completion = 0.5f;
    bool finishedMode = false;
    std::map<UnitType, std::int32_t> unlock;
    std::map<std::string, std::int32_t> prefs;
    // One list for several methods, so the order between them can be checked too, for example that
    // "Save" comes after "NextLevel".
    std::vector<std::string> calls;
    std::vector<std::int32_t> starsAwarded, gemsGiven;
    std::vector<GameType> gemTypes;
    std::vector<std::int32_t> gemLevels;
    float campaignTime = 0.0f, campaignTotal = 0.0f;
    // What GenerateGems answers whatever it is asked. It reaches `gems` only if the caller passes
    // it on to GiveGems.
    std::int32_t generated = 17;

    // Independent of `campaign`, which starts true: a test for a tournament has to clear that one
    // as well, or both modes answer yes.
    bool tournament = false;
    bool IsInCampaignMode() const override { return campaign; }
    bool IsInTournamentMode() const override { return tournament; }
    bool noAdsOffer = false;
    std::vector<std::pair<std::string, std::int32_t>> purchases;
    bool CanShowNoAdvPay() const override { return noAdsOffer; }
    // Reports success without touching gems or points; the pair in `purchases` is the only trace.
    bool Purchase(const std::string& sku, std::int32_t pos) override {
        purchases.emplace_back(sku, pos);
        return true;
    }
    std::map<std::string, SkuOffer> skuOffers;
    std::vector<std::string> skuOffersBought;
    // A sku that was not listed gets a default SkuOffer. The lookup uses find because operator[]
    // would insert an entry and cannot be called in a const method.
    SkuOffer ShowSkuOffer(const std::string& sku) const override {
        const auto it = skuOffers.find(sku);
        return it == skuOffers.end() ? SkuOffer{} : it->second;
    }
    bool PurchaseSkuOffer(const std::string& sku) override {
        skuOffersBought.push_back(sku);
        return true;
    }
    std::int32_t CampaignMapLevelSelected() const override { return mapLevel; }
    std::int32_t CampaignLevel() const override { return campaignLevel; }
    bool IsCampaignFinished() const override { return campaignFinished; }
    void SaveCampaign() override { calls.push_back("Save"); }
    Difficulty CampaignDifficulty() const override { return difficulty; }
    // A unit with no entry reads as state 0, the same as one stored with 0.
    std::int32_t GetUnitUnlockedState(UnitType t) const override {
        auto it = unlock.find(t);
        return it == unlock.end() ? 0 : it->second;
    }
    void UpdateUnitUnlockedState(UnitType t, std::int32_t s) override { unlock[t] = s; }
    void CampaignNextLevel() override { calls.push_back("NextLevel"); }
    void AddCampaignTime(float s) override { campaignTime += s; }
    void AddCampaignTotalTime(float s) override { campaignTotal += s; }
    std::int32_t UpgradePoints() const override { return upgradePoints; }
    void AddUpgradePoints(std::int32_t p) override { upgradePoints += p; }
    float CompletionPercentage() const override { return completion; }
    bool HaveFinishedCampaignMode(Difficulty) const override { return finishedMode; }
    void ReportCampaignCompleteAnalyticsAndLeaderboards() override { calls.push_back("CampaignComplete"); }
    void SetHasRodurivuTutorial(bool) override { calls.push_back("RodurivuTutorial"); }
    std::int32_t TowerFinishedLevelnum() const override { return towerFinished; }
    void SetTowerFinishedLevelnum(std::int32_t l) override { towerFinished = l; }
    void UnlockSagaFinish(std::int32_t n) override { calls.push_back("SagaFinish" + std::to_string(n)); }
    void UpdateBattleFailState(std::int32_t s) override { calls.push_back("FailState" + std::to_string(s)); }
    std::int32_t BestCampaignProgressOverSaveFiles() const override { return bestProgress; }
    void SaveCurSlot(bool) override { calls.push_back("SaveCurSlot"); }
    // Keeps the game type and level of each request at the same index in two lists, and drops the
    // other arguments.
    std::int32_t GenerateGems(GameType type, std::int32_t levelId, std::int32_t, Difficulty, bool) override {
        gemTypes.push_back(type);
        gemLevels.push_back(levelId);
        return generated;
    }
    // Keeps both the running total and the single gifts: 17 and then 5 leave gems at 22 and
    // gemsGiven at {17, 5}.
    void GiveGems(std::int32_t amount, bool, const std::string&) override {
        gems += amount;
        gemsGiven.push_back(amount);
    }
    std::int32_t Gems() const override { return gems; }
    std::int32_t GetLevelRewardStar(std::int32_t, Difficulty, bool) const override { return levelStars; }
    void AwardStars(std::int32_t s) override { starsAwarded.push_back(s); }
    std::int32_t StarsForWinningTournament() const override { return tournamentWinStars; }
    std::int32_t StarsForTournamentLevel() const override { return tournamentLevelStars; }
    void LoadShop() override { calls.push_back("LoadShop"); }
    std::int32_t GetPreferenceInt(const std::string& key) const override {
        auto it = prefs.find(key);
        return it == prefs.end() ? 0 : it->second;
    }
    void SetPreferenceInt(const std::string& key, std::int32_t v) override { prefs[key] = v; }
    // The preference under `key` is the mark that the gift was made. The first call for a key
    // finds 0, gives the gems and stores 1; the second finds 1 and returns false with gems
    // unchanged. The mark lives in `prefs`, so a test can set it beforehand to play a gift already
    // received.
    bool GiveGemsOnce(const std::string& key, std::int32_t amount, bool animate, const std::string& name) override {
        if (GetPreferenceInt(key) != 0) return false;
        GiveGems(amount, animate, name);
        prefs[key] = 1;
        return true;
    }
};

// Missions, tournament, endless and tower answers share this one class, and their calls share one
// ordered list.
class RecordingModes : public ModesPort {
public:
    bool missions = true, missionData = true, rewardDue = true, tournamentWon = false;
    std::int32_t missionStars = 3, finishedMissions = 6, day = 4, killed = 120, killedBefore = 100, towerMax = 30;
    std::vector<std::string> calls;

    bool HasMissionsController() const override { return missions; }
    // The reward and stars are written into `r` even when missionData is false, so the return
    // value and the filled result can be varied separately.
    bool MissionLevelCompleted(SagaLevelResult& r) override {
        calls.push_back("LevelCompleted");
        r.shouldGiveLevelReward = rewardDue;
        r.stars = missionStars;
        return missionData;
    }
    std::int32_t MissionFinishedLevelnum() const override { return finishedMissions; }
    void TournamentProgressToNextRound() override { calls.push_back("NextRound"); }
    bool HasWonTournament() const override { return tournamentWon; }
    void FinishTournament() override { calls.push_back("FinishTournament"); }
    std::int32_t EndlessCurrentDay() const override { return day; }
    std::int32_t EndlessZombiesKilled() const override { return killed; }
    std::int32_t EndlessZombiesKilledBefore() const override { return killedBefore; }
    void FinishEndlessGhouls() override { calls.push_back("FinishEndless"); }
    // The day is part of the entry, so day 4 is logged as "NewEndless4".
    void StartNewEndlessGhoulsCampaign(std::int32_t d) override { calls.push_back("NewEndless" + std::to_string(d)); }
    std::int32_t TowerMaxLevelNum() const override { return towerMax; }
};

class RecordingOnline : public OnlinePort {
public:
    OnlineProfile profile;
    std::map<std::string, double> times;
    std::int32_t maxLevel = 0;
    UnitType armory = UnitType::MINER;  // not NONE: shows that a win wrote it
    std::vector<UnitType> addedToTeams;
    std::vector<std::pair<MatchTaskKind, std::int32_t>> tasks;
    std::map<std::string, std::int32_t> ladder;
    std::vector<std::string> calls;
    std::int32_t settled = 1234;
    bool canShare = true;

    // Hands out the member itself, so changes the battle makes through the pointer show directly
    // in `profile`, whether or not SaveProfile follows.
    OnlineProfile* Profile() override { return &profile; }
    void SaveProfile() override { calls.push_back("SaveProfile"); }
    // With no time stored it returns false and leaves `s` as the caller had it.
    bool GetBestTime(const std::string& k, double& s) const override {
        auto it = times.find(k);
        if (it == times.end()) return false;
        s = it->second;
        return true;
    }
    void SetBestTime(const std::string& k, double s) override { times[k] = s; }
    std::int32_t MaxLevel() const override { return maxLevel; }
    void SetMaxLevel(std::int32_t l) override { maxLevel = l; }
    void SetShouldShowInArmory(UnitType t) override { armory = t; }
    void AddUnitIntoTeamAtLast(UnitType t) override { addedToTeams.push_back(t); }
    void SaveUnitsTeam() override { calls.push_back("SaveUnitsTeam"); }
    void ReloadDeadEndless(std::int32_t p) override { calls.push_back("DeadEndless" + std::to_string(p)); }
    // A new kind starts from 0 in the map, so repeated achievements add up per kind.
    void AddLadderAchievement(const std::string& kind, std::int32_t n) override { ladder[kind] += n; }
    void SaveRank() override { calls.push_back("SaveRank"); }
    // A loss settles 100 lower than a win, 1134 against 1234 by default, so the number shown tells
    // which outcome was passed in. The other arguments have no effect.
    std::int32_t SettleAccounts(std::int32_t, std::int32_t, std::int32_t, bool won) const override {
        return won ? settled : settled - 100;
    }
    std::vector<std::pair<MatchTaskKind, std::int32_t>> MatchTasks(std::int32_t, LevelMode) const override {
        return tasks;
    }
    void StopSyncFrame() override { calls.push_back("StopSyncFrame"); }
    bool CanShareReplay() const override { return canShare; }
    std::vector<std::string> shared;
    void ShareReplay(const std::string& id) override { shared.push_back(id); }
};

class RecordingSocial : public SocialPort {
public:
    std::vector<std::pair<std::int32_t, nlohmann::json>> requests;
    // Keeps the request type with its own copy of the JSON, so later changes to the caller's
    // object do not alter the record. The string argument is not kept.
    void ChangeServerData(std::int32_t type, const std::string&, const nlohmann::json& data) override {
        requests.emplace_back(type, data);
    }
};

class RecordingPublisher : public PublisherPort {
public:
    struct Report {
        std::int32_t code;
        std::string remark;
    };
    std::vector<Report> reports;
    std::vector<std::pair<std::int32_t, bool>> battleStates;
    std::vector<CombinQv> combins;
    std::vector<std::int32_t> videos;
    std::int32_t logins = 1, retain = 1, fightBackTime = 0, advKind = 0, adTier = 0, bannerShowId = -1;
    bool canReport = true, advUser = true, noRewardAdv = false, onlyAfterCheck = true, recheck = false;
    int closes = 0, shareBanners = 0;
    std::vector<std::pair<std::string, std::string>> uploads;

    // Only the code and remark are kept; a test cannot check the other arguments through
    // `reports`.
    void ReportData(std::int32_t code, bool, std::int32_t, bool, const std::string& remark) override {
        reports.push_back({code, remark});
    }
    void SaveBattleState(std::int32_t state, bool needadded) override { battleStates.emplace_back(state, needadded); }
    std::vector<bool> noadvMarks;
    void SetCanShowNoadv(bool value) override { noadvMarks.push_back(value); }
    std::int32_t LoginNums() const override { return logins; }
    bool IsUserOfCanReport() const override { return canReport; }
    bool IsAdvUser() const override { return advUser; }
    std::int32_t GetRetainDayNum() const override { return retain; }
    std::int32_t FightBackTime() const override { return fightBackTime; }
    // Keeps the first two strings and drops the last two.
    void Reportfightback(const std::string& data, const std::string& info, const std::string&,
                         const std::string&) override {
        uploads.emplace_back(data, info);
    }
    void ForceCloseHisQv(bool) override { ++closes; }
    bool IsSupportOnlyAfterCheckOfNoRewardAdv() const override { return onlyAfterCheck; }
    bool IsSupportNoRewardAdv() const override { return noRewardAdv; }
    bool IsInReCheckState() const override { return recheck; }
    bool reviewLayout = false;
    bool IsNeedReCheckUI() const override { return reviewLayout; }
    std::int32_t GetAdvCtrlType() const override { return adTier; }
    std::int32_t BannerShowId() const override { return bannerShowId; }
    std::int32_t AdvTypeForQvVideoInner() const override { return advKind; }
    void CreateCombinQv(const CombinQv& qv) override { combins.push_back(qv); }
    void CreateVideo(std::int32_t showId, std::int32_t, std::int32_t) override { videos.push_back(showId); }
    void ShowShareBanner() override { ++shareBanners; }
    // The codes of the event reports, in order.
    std::vector<std::int32_t> Codes() const {
        // Built anew on each call, so a list taken earlier does not grow with later reports.
        std::vector<std::int32_t> out;
        for (const auto& r : reports) out.push_back(r.code);
        return out;
    }
};

class RecordingFrontend : public FrontendPort {
public:
    std::vector<std::string> scenes;
    int overlays = 0, fades = 0;
    bool redirectToArmory = false;
    // Only notes the name: no scene is loaded, and the battle's world stays as it was for the
    // checks that follow.
    void LoadScene(const std::string& name) override { scenes.push_back(name); }
    void ShowLoadingOverlay() override { ++overlays; }
    void StartFadeOut() override { ++fades; }
    void SetShopReadyRedirectsToArmory(bool v) override { redirectToArmory = v; }
};

// Every port a result reaches, installed for the test's lifetime.
struct ResultPorts {
    RecordingProgress progress;
    RecordingModes modes;
    RecordingOnline online;
    RecordingSocial social;
    RecordingPublisher publisher;
    RecordingFrontend frontend;
    // The ports are given the addresses of the members above, so this object has to outlive every
    // use of them.
    ResultPorts() {
        InstallProgressPort(&progress);
        InstallModesPort(&modes);
        InstallOnlinePort(&online);
        InstallSocialPort(&social);
        InstallPublisherPort(&publisher);
        InstallFrontendPort(&frontend);
    }
    // Runs before the members are destroyed, so no port is left pointing at a dead recorder. It
    // installs null, not whatever was there before, so two of these with overlapping lifetimes
    // would not restore each other.
    ~ResultPorts() {
        InstallProgressPort(nullptr);
        InstallModesPort(nullptr);
        InstallOnlinePort(nullptr);
        InstallSocialPort(nullptr);
        InstallPublisherPort(nullptr);
        InstallFrontendPort(nullptr);
    }
};

// A level that plays as the given game type.
class TypedLevel : public Level {
public:
    // Read at each call, so a test may still change it after the battle is built.
    GameType type = GameType::CAMPAIGN;
    GameType GetGameType() const override { return type; }
};

// An offline battle of a game type: both statues, a typed level, the HUD with the shipped
// win and defeat screens, set up and startable.
class ResultBattle {
public:
    explicit ResultBattle(GameType type = GameType::CAMPAIGN, BattleMode mode = BattleMode::Offline) : battle(mode) {
        // Registration comes before the screens are instantiated further down, since Panel() looks
        // for a WinMenu component on the win screen.
        Level::registerComponents();
        WinMenu::registerComponents();
        engine::Object& root = battle.level->gameObject();
        TypedLevel& typed = root.addComponent<TypedLevel>();
        typed.levelType = Level::LEVEL_TYPE::STANDARD;
        // The team links are copied while the first level still exists; it is destroyed a few
        // lines below.
        typed.friendlyTeam = battle.level->friendlyTeam;
        typed.enemyTeam = battle.level->enemyTeam;
        typed.winMessage = "Well fought";
        typed.type = type;
        // The plain level goes at once, leaving the typed one as its replacement on the same
        // object. battle.level would dangle after this, so it is pointed at the new level straight
        // away.
        engine::Object::destroyImmediate(battle.level);
        battle.level = &typed;
        level = &typed;
        // The statues stand at equal distances on either side of x = 0, the friendly one on the
        // negative side.
        friendlyStatue = &MakeStatue("FriendlyStatue", -30.0f, *battle.friendly);
        enemyStatue = &MakeStatue("EnemyStatue", 30.0f, *battle.enemy);

        engine::Object& hudObject = battle.world.createObject("Hud");
        hud = &hudObject.addComponent<Hud>();
        hud->winScreen = Screen("hud/WinScreen");
        hud->defeatScreen = Screen("hud/DefeatScreen");
        hud->endlessGhoulsDefeatScreen = Screen("hud/EndlessGhoulsDefeatScreen");
        gc().hud = hud;
        // The flags are set by hand, after the teams, statues and HUD they vouch for are in place.
        gc().hasSetup = true;
        gc().canStart = true;
    }

    GameController& gc() { return *battle.controller; }
    // Null when the win screen failed to load or carries no WinMenu, so callers have to check it.
    WinMenu* Panel() const { return hud->winScreen ? hud->winScreen->getComponent<WinMenu>() : nullptr; }
    // Takes a pointer to a WinMenu member, so one helper reads any of its widget fields. A missing
    // panel gives a text that fails the comparison readably instead of a null access.
    std::string PanelText(engine::ui::Widget* WinMenu::*part) const {
        WinMenu* p = Panel();
        return p ? WinMenu::GetText(p->*part) : std::string("<no panel>");
    }
    // Looks at the screen's own active flag, not its parents'. A null screen counts as not shown.
    bool Shown(engine::Object* screen) const { return screen && screen->activeSelf(); }

    // Declared first, so it is built before the pointers below are set. They point at objects in
    // its world and own nothing.
    UnitBattle battle;
    TypedLevel* level = nullptr;
    Hud* hud = nullptr;
    Statue* friendlyStatue = nullptr;
    Statue* enemyStatue = nullptr;

private:
    Statue& MakeStatue(const char* name, float x, Team& side) {
        engine::Object& o = battle.world.createObject(name);
        o.transform().setPosition({x, -3.5f, 0.0f});
        Statue& statue = o.addComponent<Statue>();
        // The maximum is set before the health, so the statue starts full at 1000 of 1000.
        statue.maxHealth = 1000.0f;
        statue.SetHealth(1000.0f);
        // The link goes both ways: the statue knows its team and the team finds its statue.
        statue.team = &side;
        side.statue = &statue;
        return statue;
    }
    engine::Object* Screen(const char* address) {
        auto tmpl = ShippedAt(address);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The test is marked as failed with the address, and the null returned is one that
        // Panel() and Shown() accept.
        EXPECT_TRUE(tmpl) << address;
        return tmpl ? &engine::Object::instantiate(*tmpl) : nullptr;
    }
};

}  // namespace ardenfall::testing_support
