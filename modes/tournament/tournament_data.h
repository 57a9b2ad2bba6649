#pragma once
// The tournament: a sixteen-entrant single-elimination ladder of the player against fifteen
// computer personalities, four rounds deep. All of its state is one per process (static);
// the instance is the data asset "TournamentData" (avatars, levels, the personalities).
// The record "tournament" keeps crowns, avatar, the ladder and the wait between tournaments.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ai/personality.h"
#include "battle/core/battle_hooks.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/ui/image.h"

namespace ardenfall {

class TournamentData : public engine::Component {
public:
    enum class STATE : std::int32_t { WAITING = 0, READY_TO_START = 1, IN_PROGRESS = 2, WIN_LOSS = 3 };
    enum class AvatarType : std::int32_t { NONE = 0, MINER = 1, ZAZEVOVARO = 2, RODURIVU = 3, RARUZEZE = 4, DORURURU = 5, GIANT = 6 };

    struct AvatarData {
        std::int32_t crownsRequired = 0;  // total crowns needed
        std::string name;
        std::string description;
    };
    struct LevelData {
        std::string levelTitle;
        std::string levelName;  // played as "tournament/" + levelName
        std::int32_t upgradePoints = 0;  // 0: the round starts without the armory
        std::string levelDescription;
    };

    static constexpr const char* kKey = "tournament";
    static constexpr const char* kAssetAddress = "TournamentData";
    static constexpr const char* kPersonalitiesLabel = "personalities";
    static constexpr std::int64_t SECONDS_TO_WAIT = 10800;
    static constexpr std::int32_t kLadderLevels = 5;
    static constexpr std::int32_t kFirstRoundTier = 4;

    // --- the data asset's own fields
    std::vector<AvatarData> avatars;
    std::vector<LevelData> levels;
    // By type; the personalities live on their templates (held in `personalityTemplates`).
    std::map<Personality::Type, Personality*> personalities;
    std::vector<std::shared_ptr<const engine::Template>> personalityTemplates;

    static void registerComponents();

    // --- the process's state
    static inline std::int32_t crownsNormal = 0;
    static inline std::int32_t crownsHard = 0;
    static inline std::int32_t crownsInsane = 0;
    static inline std::string avatar = "Miner";
    // 4 first round, 3 quarter-finals, 2 semi-finals, 1 final, 0 or less won; never below -1.
    static inline std::int32_t tier = 5;
    static inline std::int32_t NUM_ROUNDS = 5;
    static inline bool isLoaded = false;
    static inline bool hasStarted = false;
    static inline std::int64_t lastTournamentFinishTime = 0;
    static inline bool shouldShowWinLoss = false;
    static inline Difficulty difficulty = Difficulty::NORMAL;
    // Level k holds 2^k entrants; entries 2j, 2j+1 meet and the winner is entry j of level k-1.
    static inline std::vector<std::vector<Personality::Type>> tournamentTree;
    // The level name of each round, by tier.
    static inline std::vector<std::string> roundLevels;
    // The loaded data asset (owned by `dataTemplate`); null until it arrives.
    static inline TournamentData* data = nullptr;
    static inline std::vector<engine::ui::ShapeSprite> PersonSp, CharSp, TransparentSp;
    static inline bool isloaded = false;  // the sprite sets were asked for
    static inline bool isInited = false;  // the data asset and personalities were asked for
    static inline bool dataLoaded = false;
    static inline bool personalitiesLoaded = false;

    // --- seams (tests install their own; unset, the real ones)
    // Whole seconds since 1970 UTC.
    static inline std::function<std::int64_t()> clock;
    // The engine's random source for ladder draws: an int in [0, bound) and a fraction in [0, 1).
    static inline std::function<std::int32_t(std::int32_t bound)> randomInt;
    static inline std::function<float()> randomValue;
    // Where the data asset and the personality templates come from; unset, the asset loader.
    static inline std::function<std::shared_ptr<const engine::Template>(const std::string& address)> dataSource;
    static inline std::function<std::vector<std::shared_ptr<const engine::Template>>(const std::string& label)>
        personalitySource;

    // --- loading
    // Starts init unless loaded, queues bLoad on the start-up object's frame actions and runs it once.
    static void Load();
    // Reads the record once the asset and the personalities are in; false until then.
    static bool bLoad();
    // Loads the data asset and the personality templates, once.
    static void init();
    // Everything at once, blocking (a round opened by its level name, before any menu loaded
    // the tournament); true once the record is read.
    static bool LoadNow();
    // Loads the three sprite sets, once.
    static void InitSpData();
    static const engine::ui::ShapeSprite* GetPersonSp(const std::string& name);
    static const engine::ui::ShapeSprite* GetCharSp(const std::string& name);
    static const engine::ui::ShapeSprite* GettransparentSp(const std::string& name);
    // Takes a data asset's template over (tests and the loader's callback).
    static void SetData(std::shared_ptr<const engine::Template> asset);
    static void SetPersonalities(const std::vector<std::shared_ptr<const engine::Template>>& templates);

    // --- the ladder
    // Why a ladder cannot be made from the data for `forDifficulty`; nullopt when it can.
    static std::optional<std::string> CannotGenerate(Difficulty forDifficulty);
    // hasStarted, difficulty, a new ladder. False (nothing changed, the reason in
    // `lastStartRefusal`) when the data falls short of a ladder.
    static bool StartTournament(Difficulty forDifficulty);
    static inline std::string lastStartRefusal;
    // A new ladder and round levels at tier 4, saved. False (the ladder unchanged) when the
    // data falls short.
    static bool GenerateTournament();
    static bool Reset() { return GenerateTournament(); }
    // Back in the round just lost.
    static void ContinueTournament();
    // ContinueTournament paid with `gems`: the spend and the continue land in one commit.
    // False (nothing spent) with fewer gems.
    static bool ContinueTournamentForGems(std::int32_t gems);
    static void ProgressToNextRound();
    static bool HasWonTournament() { return tier <= 0; }
    // Crowns, achievements and the finish time of a started tournament; always stops it.
    static void FinishTournament();
    // The player's opponent at ladder level tier + offset; null when there is none.
    static Personality* GetOpponent(std::int32_t offset);
    static Personality::Type GetOpponentType(std::int32_t offset);
    // The shape a stored ladder must have to be played: 5 levels of 2^k, the player on every level from `tier` down.
    static bool IsLadderPlayable(const std::vector<std::vector<Personality::Type>>& tree, std::int32_t atTier);
    // The first named personality of `wanted` tier in the pool, removed from it.
    static Personality* GetAndRemovePersonalityOfTier(std::vector<Personality*>& pool, Personality::Tier wanted);

    // --- state and the wait
    static STATE GetTournamentState();
    static std::int64_t SecondsToWait();
    static std::int32_t GemCostToSkip() { return static_cast<std::int32_t>(SecondsToWait() / 60); }
    static void SkipWaiting();
    // SkipWaiting paid with GemCostToSkip gems, in one commit. False (nothing spent) with fewer.
    static bool SkipWaitingForGems();
    static std::int64_t UnixTimeNow();
    // "3 h 0 min" for 10800 s: whole hours and minutes left.
    static std::string WaitText(std::int64_t seconds);
    // The round's localised name ("First Round" .. "Finished"); "" for any other tier.
    static std::string GetTournamentRound();
    // The round level of the current tier: its data entry when roundLevels names one; else
    // one drawn once, written into roundLevels and saved, so the shown and the played agree.
    static const LevelData* GetLevelOfRound();

    // --- crowns and avatars
    static std::int32_t TotalCrowns() { return crownsNormal + crownsHard + crownsInsane; }
    static AvatarType GetAvatarType();
    static const AvatarData* GetAvatarData(const std::string& name);
    static bool IsAvatarUnlocked(const std::string& name);
    static void SetAvatar(const std::string& name);

    // --- the record
    static void Save();
    static std::string ToJson();
    static Personality::Type personalityTypeFromString(const std::string& text);

    // What the main menu's start-up asked for.
    static bool SpDataRequested() { return isloaded; }
    static bool LoadRequested() { return loadRequested_; }
    // Forgets everything of this process (between tests).
    static void ResetSession();

private:
    static inline bool loadRequested_ = false;
    static inline std::shared_ptr<const engine::Template> dataTemplate_;
};

}  // namespace ardenfall
