#pragma once
// The scripted first battle: it walks a new player one step at a time through building a
// miner, mining, deselecting, two swordsmen, the attack stance and scrolling the view, then
// leaves a plain battle with two late tips. A returning player may skip it.
//
// The level template needs a friendly side that can afford a miner (150 gold or more), at
// least one mine, and the HUD's build buttons with the miner first and the swordsman second.
#include <cstdint>
#include <functional>
#include <string>

#include "battle/control/level.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"

namespace engine::ui {
class Widget;
}

namespace ardenfall {

class Miner;
class Unit;

// Gives every button in the subtree (the root too) the click action: a lesson's skip look may
// hold more than one.
void BindSkipButtons(engine::ui::Widget& root, const std::function<void()>& action);

class Tutorial : public Level {
public:
    // A step: one private method, run once per fixed step while it is current.
    using State = void (Tutorial::*)();

    // The preference that says the player has met the statue step once.
    static constexpr const char* kSeenKey = "hasSeenTheTutorial";
    // The purse a miner costs; below it the skip button goes.
    static constexpr std::int32_t kMinerGold = 150;
    // Test-only: after the scripted part the computer takes the player's side, so a scripted
    // run reaches the statue's fall without someone playing it out; the late tips, which
    // wait on the player's losses, are left out then.
    static inline bool friendlyAiAfterFinish = false;

    Tutorial() = default;
    Tutorial(const Tutorial& other) : Level(other) {}

    static void registerComponents();

    void start() override;
    void fixedUpdate() override;
    void FrameStep() override;
    void LoadAi() override;

    // The action of the skip buttons.
    void SkipTutorial();
    // One run of the current step and the enemy's purse rule (what the fixed step does once
    // the battle controller is ready).
    void Tick();

    State state = nullptr;
    // Weak: the miner may be gone by the next step.
    engine::Ref<Unit> minerSelected;
    float stateChangeTime = 0.0f;
    std::int32_t originalAmountMinedPerHit = 0;

    // The current step's name ("" before the level starts).
    std::string StepName() const;
    // Whether the player is treated as a returning one (sees the skip button from the start).
    static bool IsReturningPlayer();

private:
    void Begin();
    void BuildMiner();
    void SelectMiner();
    void MineGold();
    void DeselectMiner();
    void BuildTwoZazevovaro();
    void Attack();
    void SwipeToMoveScreenAndLookAtEnemyCastle();
    void KillTheStatue();
    void WaitToShowTipForBuildingUnits();
    void HideBolsterArmyMessage();
    void TipDefend();
    void HideDefend();
    void PrepareToFinish();
    void Finish();
    void Finish2();

    void Enter(State next, bool stamp);
    float Now() const;
    float Elapsed() const { return Now() - stateChangeTime; }
    void Show(const std::string& term);
    void Hide();
    void PointAt(const engine::ui::Widget* widget, float distance, float timeToLive);
    void ShowSkipButton(bool shown);
    void EnableAllInteractions();
    void SetTogglesInteractable(bool attack, bool defend, bool garrison);
    void SetBuildButtonInteractable(int slot, bool interactable);
    void ResetBuildButtonColour(int slot);
    void BuildAtOnce(bool friendly, std::initializer_list<UnitType> kinds);
    void RestoreSelectedMiner();

    bool skipBound_ = false;
};

}  // namespace ardenfall
