#pragma once
// The stand-alone archer lesson: the player's only unit is one archer, kept selected for
// direct control, and a single enemy swordsman stands still to its right. The player draws and
// releases the bow by swiping until the swordsman is dead; the lesson then congratulates the
// player and leaves for the armory. It never wins or loses a battle of its own. After 10 s of
// shooting a skip button shows.
//
// The level template gives neither side gold or starting units: the lesson makes its own two.
#include <string>

#include "battle/control/level.h"
#include "engine/core/ref.h"

namespace ardenfall {

class Unit;

class RodurivuTutorial : public Level {
public:
    using State = void (RodurivuTutorial::*)();

    static constexpr const char* kLeavesFor = "Armory";
    // Where the swordsman stands, right of the midpoint between the statues.
    static constexpr float kEnemyDistance = 7.0f;
    static constexpr float kSkipAfterSeconds = 10.0f;

    RodurivuTutorial() = default;
    RodurivuTutorial(const RodurivuTutorial& other) : Level(other) {}

    static void registerComponents();

    void start() override;
    void fixedUpdate() override;
    void FrameStep() override;
    // After the interface's own frame, which shows the steered unit's release button again.
    void lateUpdate() override;
    void UpdateWinCondition() override {}
    bool IsUnitBuildHudEnabled() const override { return false; }

    void SkipTutorial();
    void CompleteTutorial();
    // One run of the current step, then its clock goes on by `seconds`.
    void Tick(float seconds);
    std::string StepName() const;
    bool HasLeft() const { return left_; }

    float _timeInState = 0.0f;
    State _state = nullptr;
    engine::Ref<Unit> _rodurivu;
    engine::Ref<Unit> _enemy1;

private:
    void Begin();
    void ShowEnemy();
    void WaitABitWhileReadingInstructions();
    void WaitABitBeforeShowingHand();
    void WaitUntilEnemyIsKilled();
    void Finish();

    void Enter(State next);
    void Show(const std::string& text);
    void ShowSkip(bool shown);

    bool skipBound_ = false;
    bool left_ = false;
};

}  // namespace ardenfall
