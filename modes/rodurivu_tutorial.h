#pragma once
// The campaign's third level as the archer lesson: one enemy swordsman walks in, the player
// trains an archer, takes control of it, shoots the swordsman with the bow gesture and lets
// the archer go; then the battle goes on as a plain level against an enemy whose strategy
// is a tuning value.
//
// The level template needs a HUD with at least three build buttons (miner, swordsman,
// archer) when the classic build bar is used.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "battle/control/level.h"
#include "engine/core/ref.h"

namespace ardenfall {

class Unit;

class ZazevovaroLevelRodurivuTutorial : public Level {
public:
    using State = void (ZazevovaroLevelRodurivuTutorial::*)();
    enum class Strategy : std::int32_t { Standard = 0, LessMilitary = 1, NeverAttacks = 2, LessMilitaryAndNeverAttacks = 3 };

    // How far below the middle of the two statues the swordsman is sent.
    static constexpr float DistanceToLineUpDownBattlefield = 0.5f;
    // The slow-down never takes the game below this speed, so the steps still come.
    static constexpr float kSlowestTimeScale = 0.1f;

    ZazevovaroLevelRodurivuTutorial() = default;
    ZazevovaroLevelRodurivuTutorial(const ZazevovaroLevelRodurivuTutorial& other) : Level(other) {}

    static void registerComponents();

    // The member named exactly so; none for any other text.
    static std::optional<Strategy> StrategyNamed(std::string_view name);

    void start() override;
    void fixedUpdate() override;
    void FrameStep() override;
    // After the interface's own frame, which shows the steered unit's stick and the deselect
    // button: the lesson hides them again while its steps say so.
    void lateUpdate() override;

    bool CanActivateAchievements() const;
    bool IsUnitBuildHudEnabled() const override { return true; }
    bool ShouldEnemyAiBuildUnits() const override;
    bool EnemyAllowedToAttack() const override;

    void SetupLevel3Strategy();
    void MoveToCameraPosition(float pos, float lerpRate);
    void SkipTutorial();
    void CompleteTutorial();
    void ToggleStuffForTutorial(bool isInTutorial);
    // The text a step shows, in Chinese when the interface is.
    static std::string GetTransTip(const std::string& tip);

    // One run of the current step, then its clock goes on by `seconds`.
    void Tick(float seconds);
    std::string StepName() const;

    float _timeInState = 0.0f;
    State _state = nullptr;
    // Weak: either may be gone by the next step.
    engine::Ref<Unit> _rodurivu;
    engine::Ref<Unit> _enemy1;
    bool _shouldMoveToACameraPosition = false;
    float _cameraPosition = 0.0f;
    float _lerpRate = 0.0f;
    Strategy _strategy = Strategy::Standard;

    // Each friendly miner's bag size from before the shooting step, given back after it.
    std::map<Unit*, std::int32_t> minersBagBefore;

private:
    void Begin();
    void WaitABitBeforeShowingEnemyRunningIn();
    void ScrollAndShowZazevovaroBase();
    void LetsBuildAnRodurivu();
    void WaitWhileBuildingRodurivu();
    void FocusOnRodurivu();
    void SelectTheRodurivu();
    void WaitUntilEnemyIsKilled();
    void DeselectRodurivu();
    void Finish();
    void Finished();

    void Enter(State next);
    void Show(const std::string& tip);
    void HideMessage();
    void ShowSkip(bool shown);
    void SlowDown();
    // Whether the step that slows the game down may end now; ends it when so. Also run each
    // frame, so a slowed game leaves the step as soon as the player acts.
    bool LeaveSlowStepIfDone();
    void MoveEnemyZazevovaroToMiddleOfMap();
    void MoveEnemyZazevovaroToRodurivuFiringRange();
    void EmptyMinersBags();
    void RestoreMinersBags();
    void KeepRodurivuSelected();
    bool ArcherQueued() const;

    bool skipBound_ = false;
};

}  // namespace ardenfall
