#pragma once
// The game's achievements: a fixed table of 49, each with a gem reward, and the player's
// state of each (locked, unlocked with its reward waiting, claimed), saved under
// "achievements". Battle rules, campaign, tournament and the modes unlock them through
// Unlock; an unlock is kept and queued for the popup.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/ui/fwd.h"
#include "engine/ui/image.h"
#include "progress/campaign_data.h"

namespace ardenfall {

class AchievementsData {
public:
    enum class AchievementType : std::int32_t {
        FINISH_NORMAL = 0,
        FINISH_HARD = 1,
        FINISH_INSANE = 2,
        FIRST_KILL_AS_ZAZEVOVARO = 3,
        FIRST_KILL_AS_ARCHER = 4,
        FIRST_KILL_AS_RARUZEZE = 5,
        FIRST_KILL_AS_DORURURU = 6,
        FIRST_KILL_AS_GIANT = 7,
        DAMAGE_FROM_BEHIND = 8,
        THROW_A_SPEAR = 9,
        SWORD_JUMP = 10,
        DROP_OFF_GOLD = 11,
        MAX_POPULATION = 12,
        EIGHT_MINERS = 13,
        PHALANX = 14,
        ARCHER_CLAN = 15,
        FULL_MINER = 16,
        FULL_RODURIVU = 17,
        FULL_ZAZEVOVARO = 18,
        FULL_RARUZEZE = 19,
        FULL_DORURURU = 20,
        FULL_STATUE = 21,
        FULL_GIANT = 22,
        DONT_NEED_NO_UPGRADES = 23,
        WIN_NORMAL_CROWN = 24,
        WIN_HARD_CROWN = 25,
        WIN_INSANE_CROWN = 26,
        UNLOCK_ALL_AVATARS = 27,
        UNLOCK_RODURIVU_AVATAR = 28,
        UNLOCK_RARUZEZE_AVATAR = 29,
        UNLOCK_DORURURU_AVATAR = 30,
        UNLOCK_GIANT_AVATAR = 31,
        ENDLESS_DEAD_1_DAY = 32,
        ENDLESS_DEAD_5_DAY = 33,
        ENDLESS_DEAD_10_DAY = 34,
        ENDLESS_DEAD_20_DAY = 35,
        ENDLESS_DEAD_KILL_100 = 36,
        ENDLESS_DEAD_KILL_1000 = 37,
        ENDLESS_DEAD_KILL_TUL_WITH_USER = 38,
        ENDLESS_DEAD_BARRICADE = 39,
        ENDLESS_DEAD_DERAROV_LIVES = 40,
        FINISH_NORMAL_100 = 41,
        FINISH_HARD_100 = 42,
        FINISH_INSANE_100 = 43,
        FINISH_SAGA_5 = 44,
        FINISH_SAGA_20 = 45,
        FINISH_SAGA_50 = 46,
        FINISH_SAGA_100 = 47,
        FINISH_SAGA_200 = 48,
    };

    struct Achievement {
        AchievementType type = AchievementType::FINISH_NORMAL;
        std::string name;         // English title
        std::string description;  // English description
        std::string googlePlayId;
        std::int32_t gems = 0;
    };

    // The saved states have been read.
    static inline bool isLoaded = false;
    // Unlocked achievements by type name, in order of first unlock: true = reward waiting,
    // false = claimed. A locked one has no entry.
    static inline std::vector<std::pair<std::string, bool>> achievementsUnlocked;
    // The table by type name.
    static inline std::map<std::string, Achievement, std::less<>> achievements;

    static constexpr const char* kIconLabel = "achievementsicon";
    // The icons, once held; null until then. A failed fetch holds an empty list, so the
    // popup never waits for good.
    static inline std::shared_ptr<const std::vector<engine::ui::ShapeSprite>> achievementsp;

    static std::string_view TypeName(AchievementType type);
    static void InitAchievementDescriptions();
    // Fills the table and reads the saved states. A saved record that does not read is kept
    // aside under "achievements_broken" and the states start empty. Also starts fetching the
    // icons when none are held or on their way; nobody waits for them.
    static void Load();
    // The type's icon; null while none are held or when none has the type's name.
    static const engine::ui::ShapeSprite* GetAchievementSp(AchievementType type);
    // Shows `icon` in `image` (as a shape drawn over it) instead of its plain rect.
    static void SetIcon(engine::ui::Image& image, const engine::ui::ShapeSprite& icon);
    static void Save();
    // Once ever: the achievement becomes unlocked with its reward waiting, is saved and
    // queued for the popup.
    static void Unlock(AchievementType type);
    // Pays a waiting reward once: the claimed state and the gems land in one commit, so a
    // crash leaves either both or neither. Returns whether gems were paid.
    static bool Claim(std::string_view name);
    // 0 locked, 1 reward waiting, 2 claimed.
    static std::int32_t GetStateType(std::string_view name);
    static std::int32_t GetUnClaimedNum();
    // The Achievements screen's filters: 2 shows the rewards waiting, 1 the rewards of 100
    // gems or more, any other value every card. A name the table lacks gets no card.
    static bool IsShownByFilter(std::string_view name, std::int32_t filter);
    static bool HaveFinishedCampaignMode(CampaignData::DIFFICULTY difficulty);
    static bool HaveUnlockedCampaignModeOfCommon(CampaignData::DIFFICULTY difficulty);

    // Empty states, not loaded, no icons held (between tests).
    static void Reset();

private:
    friend class AchievementPopup;
    static void LoadIcons();
    static engine::Task<> FetchIcons(std::uint32_t generation);
    static inline bool iconsLoading_ = false;
    // Tells a fetch started before a Reset that its result is stale.
    static inline std::uint32_t iconGeneration_ = 0;
};

// The one popup that announces unlocks, kept across scenes and hidden between messages.
// Each message stays up 7 s of real time: it is this device's interface, so neither the
// engine's time scale nor an online match's clock (which may stop or end) holds it up.
class AchievementPopup : public engine::Component {
public:
    static constexpr float kShowSeconds = 7.0f;
    static constexpr const char* kTemplate = "Assets/Resources_moved/AchievementPopup";

    engine::ui::Text* description = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Image* achievementImage = nullptr;
    // What the popup shows now (also without widgets).
    std::string shownName;
    std::string shownTitle;
    std::string shownDescription;

    static inline AchievementPopup* instance = nullptr;
    // Unlocked achievements still to show, first in first out, without duplicates.
    static inline std::vector<std::string> AchievementsToShow;

    // Queues the name unless it already waits, then shows what it can.
    static void AddShowAchievement(const std::string& name);
    // Creates the popup when there is none, or, when it is hidden and the icons are held,
    // shows the next waiting name.
    static void ShowAchievement();
    // Takes the first waiting name and shows it, with its icon if it has one, for kShowSeconds.
    void SetShowedAchievement();
    // Hides the popup and shows the next waiting name, if any.
    void FinishShowingAchievement();
    bool IsShowing() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();

private:
    friend class AchievementsData;
    float hideAt_ = 0.0f;  // real seconds since start-up
    static inline bool creating_ = false;
};

// The badge with the number of rewards waiting; it hides itself when there are none.
class ShowAchievementNum : public engine::Component {
public:
    engine::ui::Text* numtext = nullptr;
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
