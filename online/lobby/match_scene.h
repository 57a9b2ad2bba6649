#pragma once
// The online lobby: the player's statistics, rank badge and score bar, the online team's
// cards and statue, random matchmaking with its waiting panel and timeouts, and the way to
// the battle, the armory and the main menu. Battles end by coming back here, where the score
// bar counts toward the new ladder score point by point.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "online/lobby/lobby_rules.h"

namespace engine::ui {
class Widget;
class Text;
class Image;
class Button;
}  // namespace engine::ui

namespace ardenfall {

class MatchScene : public engine::Component {
public:
    static constexpr const char* kScene = "MatchScene";
    // The widget paths the lobby binds, checked against the scene file by a test.
    struct Widgets {
        static constexpr const char* fightTimesText = "Stats/FightTimes";
        static constexpr const char* winPosiText = "Stats/WinPercent";
        static constexpr const char* winReplyText = "Stats/WinStreak";
        static constexpr const char* scoreText = "Stats/Score";
        static constexpr const char* nameText = "Stats/Name";
        static constexpr const char* rankBadge = "Rank/Badge";  // + 0..5
        static constexpr const char* star = "Rank/Star";        // + 0..4
        static constexpr const char* scoreProgress = "Rank/Bar/Fill";
        static constexpr const char* scoreProgressText = "Rank/Bar/Text";
        static constexpr const char* unitPanel = "Team/Units";
        static constexpr const char* statue = "Team/Statue";
        static constexpr const char* statueKind = "Team/Statue/Kind";  // + position
        static constexpr const char* crown = "Team/Statue/Crown";      // + statue income level
        static constexpr const char* sash = "Team/Statue/Sash";
        static constexpr const char* lastStatue = "Team/LastStatue";
        static constexpr const char* nextStatue = "Team/NextStatue";
        static constexpr const char* matchButton = "MatchButton";
        static constexpr const char* armoryButton = "ArmoryButton";
        static constexpr const char* backButton = "BackButton";
        static constexpr const char* dropdown = "LevelMode";
        static constexpr const char* dropdownLabel = "LevelMode/Label";
        // One a side or two a side.
        static constexpr const char* teamSize = "TeamSize";
        static constexpr const char* teamSizeLabel = "TeamSize/Label";
        static constexpr const char* waitPannel = "WaitPanel";
        static constexpr const char* waitText = "WaitPanel/WaitText";
        static constexpr const char* cancelButton = "WaitPanel/CancelButton";
        static constexpr const char* newVersiontip = "NewVersionTip";
        static constexpr const char* tip = "Tip";
        // Panels the rank reward, achievement, replay and spell displays build into.
        static constexpr const char* rewardPanel = "Cards/RewardPanel";
        static constexpr const char* achievementPanel = "Cards/AchievementPanel";
        static constexpr const char* fightbackPanel = "Cards/FightBackPanel";
        static constexpr const char* spellSlots = "Cards/SpellSlots";
    };
    static constexpr int kRankImages = 6;
    static constexpr int kStars = 5;
    static constexpr int kCrowns = 4;
    static constexpr int kStatueKinds = 3;

    // Frames of the display schedule.
    static constexpr int kUnitsFrame = 10;
    static constexpr int kRewardFrame = 15;
    static constexpr int kFightbackFrame = 25;
    static constexpr int kScoreAnimationFrame = 60;

    // A display another part of the lobby builds into its panel when its frame comes:
    // "reward" (frame 15), "achievement" (with the rewards), "fightback" (frame 25) and
    // "spells" (frame 10). Registered once by the part that owns the display.
    using PanelBuilder = std::function<void(MatchScene&, engine::ui::Widget& panel)>;
    static void AddPanelBuilder(const std::string& display, PanelBuilder build);
    // Chooses the match spells before a random match; unset keeps the profile's choice.
    static inline std::function<void()> chooseSpellsBeforeMatch;

    // --- scene data
    bool isDebug = false;  // the developer flag: matched rooms start frame sync directly

    // --- runtime
    bool isMatching = false;
    float matchTime = 0.0f;
    float cancelTime = 0.0f;
    bool isStartWait = false;
    float waitTime = 0.0f;
    int frameid = 0;
    // A replay to share to the chat at the next lobby start; "" when none.
    static inline std::string fightBackId;
    // The lobby on screen, for the private-room panel and tests.
    static inline MatchScene* instance = nullptr;

    // --- actions of the scene's controls
    void Match();
    void CancelMatch();
    void ToArmory();
    void BackToMainMenuButton();
    void ShowAdv();
    void NextLevelMode();
    // Random matching one a side, or two a side (four players).
    void ToggleTeamSize();
    bool twoASide = false;
    void NextStatue() { SetStatue(1); }
    void LastStatue() { SetStatue(-1); }

    void GoGame(bool loopBack);
    void SetRankImage(std::int32_t score);
    void CreateUnits();
    void CreateStatue(std::int32_t unused);
    void SetStatue(std::int32_t step);
    // One step of the bar toward the ladder score (or its first drawing with step 0).
    void ShowScoreProgress(bool firstDrawing);
    void ShowTip(const std::string& text);

    // What the lobby shows, for tests and the screenshots.
    std::string WidgetText(const char* path) const;
    bool WidgetShown(const char* path) const;
    engine::ui::Widget* Root() const { return root_; }
    std::int32_t ShownScore() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();

private:
    engine::ui::Widget* Find(const std::string& path) const;
    void SetShown(const std::string& path, bool shown);
    void SetText(const std::string& path, const std::string& text);
    void Bind(const char* path, void (MatchScene::*action)());
    void ShowStatistics();
    void ShowLevelMode();
    void ShowTeamSize();
    void UpdateMatching(float dt);
    void AskAgainWhileWaiting(float now);
    void RunPanelBuilders(const std::string& display, const char* panel);
    void Leave(const std::string& scene);

    engine::ui::Widget* root_ = nullptr;
    std::vector<engine::ui::Widget*> cards_;
    bool leaving_ = false;
    float lastAskTime_ = 0.0f;
    static constexpr float kAskAgainSeconds = 1.5f;
    float initRetryAt_ = 0.0f;
    static constexpr float kInitRetrySeconds = 3.0f;
};

}  // namespace ardenfall
