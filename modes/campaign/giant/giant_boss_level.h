#pragma once
// The campaign's giant boss: an ordinary battle until the enemy statue is nearly down, then
// the statue breaks, the enemy army falls and, after a staged 14.8 s, a giant boss steps out
// from behind the enemy wall. Killing it starts the closing scene: a lone spear fighter runs
// up to the stunned giant, is grabbed and lifted, the player's taps push the slowed scene on,
// the screen fades and the victory follows.
//
// The level template's enemy statue carries, among its children, an animator with a
// "BreakApart" trigger, the statue's own picture (hidden at the break), a particle system,
// a skeletal figure (the depth of the closing scene) and hidden GIANT units.
#include <cstdint>
#include <string>

#include "battle/control/level.h"
#include "engine/core/ref.h"

namespace ardenfall {

class Unit;

class GiantBossLevel : public Level {
public:
    using State = void (GiantBossLevel::*)();

    // The statue breaks below this share of its most health.
    static constexpr float kBreakShare = 0.05f;
    // Address of the fade overlay the closing scene ends under.
    static constexpr const char* kFadeAddress = "Assets/FadeOutIn";
    // The tap prompt's text.
    static constexpr const char* kTapTerm = "giant_tap_to_push_on";

    GiantBossLevel() = default;
    GiantBossLevel(const GiantBossLevel& other) : Level(other), giantBossMusic(other.giantBossMusic) {}

    static void registerComponents();

    void FrameStep() override;
    void UpdateWinCondition() override;
    void UpdateSpawnGroups() override;
    bool ShouldUnitCheer(const Unit* unit) const override;
    bool ShouldUnitStandStill(const Unit* unit) const override;
    void FindTargetsToHit(float damage);
    void HitTarget(Unit* targetHit, float damage);

    // The staged arrival (delayed calls after the break).
    void ExplosionParticleEffect();
    void SwitchGiantWithAnimatedUnit();
    void HitUnits() { FindTargetsToHit(20.0f); }
    void backgroundParticleChange();
    void SpawnGiant();
    void EnableGiantRenderer();
    void StartAudioEndSequence();

    // The current step's name ("" when none).
    std::string StepName() const;

    bool hasSpawnedSuperGiant = false;
    bool isGiantAlive = false;
    // Weak: both may be gone by the next frame.
    engine::Ref<Unit> giant;
    engine::Ref<Unit> raruzeze;
    bool hasStartedWinSequence = false;
    float timeOfStateChange = 0.0f;
    bool isCameraLookingAtRaruzeze = false;
    // The giant phase's music (a clip path).
    std::string giantBossMusic;
    State state = nullptr;
    std::int32_t endSequenceAudio = 0;
    float lastScreenTapTime = 0.0f;
    bool screenTapped = false;
    float totalTaps = 0.0f;
    // Overlays the closing scene created (its load is started once, so at most one).
    std::int32_t fadeOverlaysCreated = 0;

private:
    void EndSequenceBegin();
    void MoveCameraToFocusOnGiant();
    void SpawnRaruzeze();
    void RunRaruzezeTowardsGiant();
    void StopAndStartTheGrab();
    void WaitForAnimationToPlayOut();
    void FadeOut();
    void Finish();

    void Enter(State next, bool stamp);
    float Now() const;
    float Elapsed() const { return Now() - timeOfStateChange; }
    void BreakStatue();
    void KillEnemyArmy();
    void MoveCameraToward(float x);
    void ShowTapPrompt(bool shown);

    bool fadeLoadStarted_ = false;
};

}  // namespace ardenfall
